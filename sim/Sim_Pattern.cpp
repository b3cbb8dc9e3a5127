/*
 * Keeps one arpeggiator pattern as the raw 285 bytes of its dump and reads or writes fields at
 * fixed offsets. The layout closes exactly: 26 + 32 × 8 = 282 puts the ROM id straight after the
 * steps, with F7 at 284. No checksum is kept, so a setter has nothing to renew.
 */
#include "sim/Sim_Pattern.h"

#include "sim/Sim_Codes.h"

// Bytes 8–13 hold the step count in use and the pattern's own ROM id again;
// the device's editor protocol reads neither, and the editor keeps them as
// received. Bytes 282–283 are the ROM id the editor does read.

Sim_Pattern::Sim_Pattern() : bytes_(length, 0) {
  const uint8_t start[] = {sim_cmd::sysex_start, sim_cmd::emu_manufacturer, sim_cmd::emu_family, 0,
                           sim_cmd::emu_fixed,   sim_cmd::arp_pattern_dump};
  for (int i = 0; i < 6; ++i) bytes_[i] = start[i];
  bytes_[8] = sim_size::pattern_steps;
  for (int i = 0; i < sim_size::pattern_name; ++i) bytes_[name_offset + i] = ' ';
  // Only value 0 carries the end mark; velocity, duration and repeat stay 0.
  for (int n = 0; n < sim_size::pattern_steps; ++n) set_step(n, 0, step_end);
  bytes_.back() = sim_cmd::sysex_end;
}

// Only the length and the closing F7 are tested, so the caller must check the number and ROM id. A
// refused message leaves out untouched.
bool Sim_Pattern::from_message(const std::vector<uint8_t>& message, Sim_Pattern& out) {
  if (message.size() != static_cast<std::size_t>(length) || message.back() != sim_cmd::sysex_end)
    return false;
  out.bytes_ = message;
  return true;
}

std::vector<uint8_t> Sim_Pattern::message(int device_id) const {
  std::vector<uint8_t> out(bytes_);
  out[3] = static_cast<uint8_t>(device_id & 0x7F);
  return out;
}

int Sim_Pattern::number() const { return read14_unsigned(&bytes_[6]); }
void Sim_Pattern::set_number(int n) {
  bytes_[6] = lo7(n);
  bytes_[7] = hi7(n);
}

int Sim_Pattern::rom() const { return read14_unsigned(&bytes_[length - 3]); }
void Sim_Pattern::set_rom(int rom) {
  bytes_[length - 3] = lo7(rom);
  bytes_[length - 2] = hi7(rom);
  // The second copy of the ROM id, in bytes 10 and 11, changes together with the first.
  bytes_[10] = lo7(rom);
  bytes_[11] = hi7(rom);
}

std::string Sim_Pattern::name() const {
  return std::string(bytes_.begin() + name_offset,
                     bytes_.begin() + name_offset + sim_size::pattern_name);
}

void Sim_Pattern::set_name(const std::string& name) {
  for (int i = 0; i < sim_size::pattern_name; ++i)
    set_name_char(i, i < static_cast<int>(name.size()) ? name[i] : ' ');
}

void Sim_Pattern::set_name_char(int index, char c) {
  if (index < 0 || index >= sim_size::pattern_name) return;
  bytes_[name_offset + index] = static_cast<uint8_t>(c & 0x7F);
}

// Outside the valid steps and values this gives 0, which a stored value can also be.
int Sim_Pattern::step(int n, int value) const {
  if (n < 0 || n >= sim_size::pattern_steps || value < 0 || value >= step_values) return 0;
  return read14(&bytes_[steps_offset + 8 * n + 2 * value]);
}

// Out-of-range steps are ignored here because Sim_State::edit_pattern passes its step number on
// unchecked.
void Sim_Pattern::set_step(int n, int value, int v) {
  if (n < 0 || n >= sim_size::pattern_steps || value < 0 || value >= step_values) return;
  bytes_[steps_offset + 8 * n + 2 * value] = lo7(v);
  bytes_[steps_offset + 8 * n + 2 * value + 1] = hi7(v);
}
