#include "sim/Sim_Multisetup.h"

#include "sim/Sim_Codes.h"

namespace {
constexpr int first_slot_offset = 36;
constexpr int name_offset = 20;
}  // namespace

Sim_Multisetup::Sim_Multisetup() {
  int slots = 0;
  for (int i = 0; i < 7; ++i)
    if (i != 5 && i != 6) slots += k_sizes[i];
  slots += k_sizes[5] * k_sizes[6];
  // Two bytes per slot after the header, then a checksum byte and F7.
  bytes_.assign(first_slot_offset + 2 * slots + 2, 0);
  const uint8_t start[] = {sim_cmd::sysex_start, sim_cmd::emu_manufacturer, sim_cmd::emu_family, 0,
                           sim_cmd::emu_fixed,   sim_cmd::setup_dump};
  for (int i = 0; i < 6; ++i) bytes_[i] = start[i];
  for (int i = 0; i < 7; ++i) {
    bytes_[6 + 2 * i] = lo7(k_sizes[i]);
    bytes_[7 + 2 * i] = hi7(k_sizes[i]);
  }
  for (int i = 0; i < 16; ++i) bytes_[name_offset + i] = ' ';
  bytes_.back() = sim_cmd::sysex_end;
}

bool Sim_Multisetup::from_message(const std::vector<uint8_t>& message, Sim_Multisetup& out) {
  const Sim_Multisetup own;
  if (message.size() != own.bytes_.size() || message.back() != sim_cmd::sysex_end) return false;
  // Header through the block sizes must be the device's own; byte 3 is
  // whatever device id the sender used.
  for (int i = 0; i < 20; ++i)
    if (i != 3 && message[i] != own.bytes_[i]) return false;
  // The trailing checksum is not checked: the editor sends back the bytes it
  // was given, and the device recomputes it whenever it sends the dump.
  out.bytes_ = message;
  return true;
}

int Sim_Multisetup::k(int i) const { return read14_unsigned(&bytes_[6 + 2 * i]); }

int Sim_Multisetup::offset_of(int id, int channel) const {
  if (bytes_.empty()) return 0;
  if (id >= sim_param::setup_name_first && id <= sim_param::setup_name_last)
    return name_offset + id - sim_param::setup_name_first;
  if (id == sim_param::sysex_device_id) return number_offset;
  const bool long_form = length() >= 690;
  int slot = -1;
  if (id >= 257 && id <= 260) {
    slot = id - 257;
  } else if ((id >= 264 && id <= 269) || (id >= 271 && id <= 278)) {
    slot = id - 260;
  } else if (id == 385 || id == 386) {
    slot = k(0) + id - 385;
  } else if (id >= 391 && id <= 414) {
    if (id >= 411 && !long_form) return 0;
    slot = k(0) + id - 388;
  } else if (id >= 513 && id <= 528) {
    slot = k(0) + k(1) + id - 513;
  } else if (id >= 641 && id <= 661) {
    slot = k(0) + k(1) + k(2) + id - 641;
  } else if (id >= 139 && id <= 141) {
    slot = k(0) + k(1) + k(2) + id - 118;
  } else if ((id >= 130 && id <= 135) || id == 137 || id == 138) {
    if (channel < 0 || channel >= sim_size::channels) return 0;
    slot = k(0) + k(1) + k(2) + k(3) + k(4) + k(6) * channel + id - 130;
  }
  if (slot < 0) return 0;
  int offset = first_slot_offset + 2 * slot;
  if (offset <= 0 || offset + 1 >= length() - 2) return 0;
  return offset;
}

int Sim_Multisetup::get(int id, int channel) const {
  int at = offset_of(id, channel);
  if (at == 0) return absent;
  if ((id >= sim_param::setup_name_first && id <= sim_param::setup_name_last) ||
      id == sim_param::sysex_device_id)
    return bytes_[at];
  return read14(&bytes_[at]);
}

bool Sim_Multisetup::set(int id, int value, int channel) {
  int at = offset_of(id, channel);
  if (at == 0 || id == sim_param::sysex_device_id) return false;
  if (id >= sim_param::setup_name_first && id <= sim_param::setup_name_last) {
    bytes_[at] = static_cast<uint8_t>(value & 0x7F);
    return true;
  }
  bytes_[at] = lo7(value);
  bytes_[at + 1] = hi7(value);
  return true;
}

std::string Sim_Multisetup::name() const {
  return std::string(bytes_.begin() + name_offset, bytes_.begin() + name_offset + 16);
}

void Sim_Multisetup::set_name(const std::string& name) {
  for (int i = 0; i < 16; ++i)
    bytes_[name_offset + i] =
        static_cast<uint8_t>(i < static_cast<int>(name.size()) ? name[i] : ' ');
}

std::vector<uint8_t> Sim_Multisetup::message(int device_id) const {
  std::vector<uint8_t> out(bytes_);
  if (out.size() < 8) return out;
  out[3] = static_cast<uint8_t>(device_id & 0x7F);
  // The byte before F7 is a checksum over everything after the command, in
  // the same complement form as program packets; the editor does not read it.
  out[out.size() - 2] = 0;
  unsigned sum = 0;
  for (std::size_t i = 6; i + 2 < out.size(); ++i) sum += out[i];
  out[out.size() - 2] = static_cast<uint8_t>(~sum & 0x7F);
  return out;
}
