#include "sim/Sim_Device.h"

#include <algorithm>

#include "sim/Sim_Codes.h"

namespace {

using namespace sim_cmd;

// Data bytes after a channel status byte, by its high nibble 8…E.
std::size_t channel_data_bytes(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 1;
    default:
      return 2;
  }
}

// Data bytes after a system common status byte F1…F6.
std::size_t common_data_bytes(uint8_t status) {
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 1;
    case 0xF2:
      return 2;
    default:
      return 0;
  }
}

// A SysEx message of another manufacturer (a GS reset), for the fault switch.
const std::vector<uint8_t> foreign_message = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                              0x00, 0x7F, 0x00, 0x41, 0xF7};

// An open-loop program packet of at most this many bytes is the last one.
constexpr std::size_t last_packet_limit = 252;
// Resends of one refused packet before the device gives the download up.
constexpr int download_resends = 3;

}  // namespace

Sim_Device::Sim_Device(const Sim_Config& config) : state_(config), wire_(config.timing) {
  wire_.set_recording(config.keep_record);
  set_faults(config.faults);
}

void Sim_Device::set_faults(const Sim_Faults& faults) {
  faults_ = faults;
  drops_left_ = faults.drop_replies;
  naks_left_ = faults.nak_uploads;
  corrupted_once_ = false;
  skipped_once_ = false;
  drop_random_ = Sim_Random(faults.drop_seed);
}

// --- incoming stream ------------------------------------------------------

void Sim_Device::receive(const uint8_t* data, std::size_t length, double now) {
  act_time_ = now;
  for (std::size_t i = 0; i < length; ++i) {
    act_time_ = now;
    uint8_t b = data[i];
    if (b >= 0xF8) continue;  // real-time bytes may come anywhere and carry nothing here
    if (b == sysex_start) {
      in_sysex_ = true;
      sysex_overflow_ = false;
      running_status_ = 0;
      message_.assign(1, b);
      continue;
    }
    if (in_sysex_) {
      if (b == sysex_end) {
        in_sysex_ = false;
        message_.push_back(b);
        if (!sysex_overflow_) {
          act_time_ = wire_.arrive(message_.data(), message_.size(), now);
          dispatch(message_);
        }
        message_.clear();
        continue;
      }
      if (b < 0x80) {
        if (message_.size() >= static_cast<std::size_t>(sim_size::max_sysex))
          sysex_overflow_ = true;  // too long for the device: dropped at its end
        else
          message_.push_back(b);
        continue;
      }
      in_sysex_ = false;  // a status byte ends an unterminated SysEx message
      message_.clear();
    }
    if (b >= 0x80) {
      if (b == sysex_end) continue;
      message_.assign(1, b);
      if (b >= 0xF0) {
        running_status_ = 0;
        data_needed_ = common_data_bytes(b);
      } else {
        running_status_ = b;
        data_needed_ = channel_data_bytes(b);
      }
    } else {
      if (message_.empty()) {
        if (running_status_ == 0) continue;  // stray data byte
        message_.assign(1, running_status_);
        data_needed_ = channel_data_bytes(running_status_);
      }
      message_.push_back(b);
      if (data_needed_ > 0) --data_needed_;
    }
    if (data_needed_ == 0 && !message_.empty()) {
      act_time_ = wire_.arrive(message_.data(), message_.size(), now);
      if (message_[0] < 0xF0) channel_message(message_);
      message_.clear();
    }
  }
}

void Sim_Device::channel_message(const std::vector<uint8_t>& m) {
  const int channel = m[0] & 0x0F;
  switch (m[0] & 0xF0) {
    case control_change:
      state_.control_change(channel, m[1], m[2]);
      break;
    case program_change:
      state_.program_change(channel, m[1]);
      break;
    default:
      break;  // notes, bends and pressure play sounds the simulator does not make
  }
}

// --- dispatch -------------------------------------------------------------

void Sim_Device::dispatch(const std::vector<uint8_t>& m) {
  if (m.size() < 4) return;
  if (m[1] == universal_non_realtime || m[1] == universal_realtime) {
    dispatch_universal(m);
  } else if (m[1] == emu_manufacturer) {
    dispatch_emu(m);
  }
  // SysEx of other manufacturers is not for this device.
}

void Sim_Device::dispatch_universal(const std::vector<uint8_t>& m) {
  const bool for_me = m[2] == all_devices || m[2] == state_.device_id();
  if (!for_me || m.size() < 6) return;
  if (m[1] == universal_non_realtime && m[3] == general_information && m[4] == identity_request) {
    if (faults_.silent_to.count(inquiry_key)) return;
    send_inquiry_reply();
  } else if (m[1] == universal_realtime && m[3] == device_control && m[4] == master_volume &&
             m.size() >= 8) {
    state_.set_master_volume(read14_unsigned(&m[5]));
  }
}

void Sim_Device::dispatch_emu(const std::vector<uint8_t>& m) {
  // The device answers its own id; 7F addresses every device.
  if (m.size() < 7 || m[2] != emu_family || m[4] != emu_fixed) return;
  if (m[3] != state_.device_id() && m[3] != all_devices) return;
  const uint8_t command = m[5];
  if (faults_.silent_to.count(command)) return;
  if (command == name_request) hold_name_request();
  if (faults_.cancel.count(command)) {
    const double due = emit(emu(cancel, {}));
    if (command == name_request && due >= 0) name_answers_due_.push_back(due);
    return;
  }
  switch (command) {
    case sim_cmd::parameter_edit:
      apply_parameter_edit(m);
      break;
    case hardware_config_request:
      send_hardware_config();
      break;
    case name_request:
      send_name(m);
      break;
    case program_dump:
      upload_packet(m);
      break;
    case program_dump_request:
      start_download(m);
      break;
    case arp_pattern_request:
      send_pattern(m);
      break;
    case setup_dump_request:
      send_setup();
      break;
    case setup_dump:
      // The editor gives back the multisetup it found when it started
      // (after a synchronisation, or when it lets the device go).
      state_.take_setup_dump(m);
      break;
    case arp_pattern_dump:
      // The pattern editor's reset sends the user pattern as it was received.
      state_.take_pattern_dump(m);
      break;
    case sim_cmd::copy_program:
    case sim_cmd::copy_arp_settings:
    case sim_cmd::copy_arp_pattern:
    case sim_cmd::copy_setup:
      copy_command(m);
      break;
    case remote_control:
      // The audition triple (remote key down, play, key up) plays a phrase
      // on a real unit; the simulator only counts the presses.
      if (m.size() == 8 && m[6] == 0x10) ++auditions_;
      break;
    case sim_cmd::randomize:
    case randomize_seed:
      randomize_command(m);
      break;
    case ack:
      if (m.size() >= 9) download_ack(read14_unsigned(&m[6]));
      break;
    case nak:
      if (m.size() >= 9) download_nak(read14_unsigned(&m[6]));
      break;
    case eof:
      if (upload_.active && upload_.closed) finish_upload();
      break;
    case sim_cmd::cancel:
      download_.active = false;
      upload_.active = false;
      break;
    default:
      break;  // commands the device does not know are ignored
  }
}

// --- output ---------------------------------------------------------------

std::vector<uint8_t> Sim_Device::emu(uint8_t command, std::initializer_list<uint8_t> args) const {
  std::vector<uint8_t> out;
  out.reserve(7 + args.size());
  for (uint8_t b : {sysex_start, emu_manufacturer, emu_family,
                    static_cast<uint8_t>(state_.device_id()), emu_fixed, command})
    out.push_back(b);
  for (uint8_t b : args) out.push_back(b);
  out.push_back(sysex_end);
  return out;
}

void Sim_Device::reply_short(uint8_t command, int packet) {
  emit(emu(command, {lo7(packet), hi7(packet)}));
}

double Sim_Device::emit(std::vector<uint8_t> bytes, double packet_gap) {
  bool lose = false;
  if (drops_left_ > 0) {
    --drops_left_;
    lose = true;
  } else if (faults_.drop_share > 0) {
    lose = drop_random_.unit() < faults_.drop_share;
  }
  if (lose) {
    ++dropped_;
    dropped_messages_.push_back(std::move(bytes));
    return -1.0;
  }
  if (faults_.foreign_sysex) wire_.queue(foreign_message, act_time_, 0.0);
  if (faults_.wait_messages) wire_.queue(emu(wait, {}), act_time_, 0.0);
  if (faults_.realtime_bytes) {
    wire_.queue({0xF8}, act_time_, 0.0);
    bytes.insert(bytes.begin() + static_cast<long>(bytes.size() / 2), 0xF8);
  }
  return wire_.queue(std::move(bytes), act_time_, packet_gap);
}

void Sim_Device::hold_name_request() {
  while (!name_answers_due_.empty() && name_answers_due_.front() <= act_time_)
    name_answers_due_.pop_front();
  const int held = static_cast<int>(name_answers_due_.size()) + 1;
  most_names_held_ = std::max(most_names_held_, held);
}

std::size_t Sim_Device::poll(double now, const Sim_Output& out) { return wire_.poll(now, out); }

std::vector<std::vector<uint8_t>> Sim_Device::take(double now) {
  std::vector<std::vector<uint8_t>> out;
  poll(now, [&](const uint8_t* d, std::size_t n) { out.emplace_back(d, d + n); });
  return out;
}

std::vector<std::vector<uint8_t>> Sim_Device::received_messages() const {
  std::vector<std::vector<uint8_t>> out;
  for (const Sim_Record_Entry& e : record())
    if (e.direction == Sim_Record_Entry::received) out.push_back(e.bytes);
  return out;
}

std::vector<std::vector<uint8_t>> Sim_Device::sent_messages() const {
  std::vector<std::vector<uint8_t>> out;
  for (const Sim_Record_Entry& e : record())
    if (e.direction == Sim_Record_Entry::sent) out.push_back(e.bytes);
  return out;
}

// --- replies --------------------------------------------------------------

void Sim_Device::send_inquiry_reply() {
  const int id = faults_.inquiry_device_id >= 0 ? faults_.inquiry_device_id : state_.device_id();
  const int family = faults_.inquiry_family >= 0 ? faults_.inquiry_family : emu_family_code;
  const int member = state_.model().code;
  const std::string& r = state_.revision();
  emit({sysex_start, universal_non_realtime, static_cast<uint8_t>(id & 0x7F), general_information,
        identity_reply, emu_manufacturer, lo7(family), hi7(family), lo7(member), hi7(member),
        static_cast<uint8_t>(r[0] & 0x7F), static_cast<uint8_t>(r[1] & 0x7F),
        static_cast<uint8_t>(r[2] & 0x7F), static_cast<uint8_t>(r[3] & 0x7F), sysex_end});
}

void Sim_Device::send_hardware_config() {
  // Byte 6 counts the general fields that follow (user program count and ROM
  // count), byte 10 is reserved; the editor reads neither.
  const int users = state_.user_programs();
  std::vector<uint8_t> m = emu(
      hardware_config, {2, lo7(users), hi7(users), static_cast<uint8_t>(state_.roms().size()), 0});
  m.pop_back();
  for (int id : state_.roms()) {
    const Sim_Rom r = sim_rom_or_default(id);
    const int fields[] = {id, r.programs, r.instruments};
    for (int f : fields) {
      m.push_back(lo7(f));
      m.push_back(hi7(f));
    }
  }
  m.push_back(sysex_end);
  emit(std::move(m));
}

void Sim_Device::send_name(const std::vector<uint8_t>& m) {
  if (m.size() < 12) return;
  const int type = m[6];
  const int number = read14_unsigned(&m[7]);
  const int rom = read14_unsigned(&m[9]);
  std::string name;
  // An object the device does not have gets no answer.
  if (!state_.name(type, number, rom, name)) return;
  std::vector<uint8_t> out =
      emu(generic_name, {static_cast<uint8_t>(type), lo7(number), hi7(number), lo7(rom), hi7(rom)});
  out.pop_back();
  for (int i = 0; i < sim_size::name; ++i)
    out.push_back(static_cast<uint8_t>(i < static_cast<int>(name.size()) ? name[i] & 0x7F : ' '));
  out.push_back(sysex_end);
  const double due = emit(std::move(out));
  if (due >= 0) name_answers_due_.push_back(due);
}

void Sim_Device::send_pattern(const std::vector<uint8_t>& m) {
  if (m.size() < 11) return;
  Sim_Pattern a;
  if (!state_.pattern(read14_unsigned(&m[6]), read14_unsigned(&m[8]), a)) return;
  emit(a.message(state_.device_id()));
}

void Sim_Device::send_setup() { emit(state_.current_setup().message(state_.device_id())); }

void Sim_Device::apply_parameter_edit(const std::vector<uint8_t>& m) {
  const std::size_t pairs = m[6] / 2;
  if (m.size() < 8 + 4 * pairs) return;
  for (std::size_t i = 0; i < pairs; ++i) {
    const uint8_t* p = &m[7 + 4 * i];
    state_.edit(read14(p), read14(p + 2));
  }
}

// --- program dumps from the device ----------------------------------------

void Sim_Device::start_download(const std::vector<uint8_t>& m) {
  if (m.size() < 12) return;
  const bool closed = m[6] == data_closed;
  const int number = read14(&m[7]);
  const int rom = read14_unsigned(&m[9]);
  // 7F 7F asks for the edit buffer; any other number for that stored
  // program of the ROM in bytes 9–10. A program the device does not hold
  // (past the user bank, an unknown ROM) is refused with CANCEL, so the
  // editor need not wait for its reply timer.
  if (number != -1 && faults_.cancel_numbered_requests) {
    emit(emu(sim_cmd::cancel, {}));
    return;
  }
  Sim_Program image = number == -1 ? state_.edit_buffer() : state_.program(rom, number);
  if (image.empty()) {
    emit(emu(sim_cmd::cancel, {}));
    return;
  }
  if (number == -1) {
    image.set_number(-1);
    image.set_rom(state_.edit_rom());
  }
  if (faults_.oversized_dump) image.grow(2 * (sim_size::packet - sim_size::packet_overhead));
  download_ = Download{true, closed, image, -1, 0};
  if (closed) {
    send_download_packet(0);
    return;
  }
  for (int k = 0; k <= image.data_packets(); ++k) send_download_packet(k);
  download_.active = false;
}

void Sim_Device::send_download_packet(int k) {
  const bool closed = download_.closed;
  const uint8_t sub =
      k == 0 ? (closed ? header_closed : header_open) : (closed ? data_closed : data_open);
  std::vector<uint8_t> p = download_.image.packet(k, sub, state_.device_id());
  if (p.empty()) return;
  if (k > 0 && k == faults_.corrupt_packet && (faults_.corrupt_always || !corrupted_once_)) {
    corrupted_once_ = true;
    p[p.size() - 2] = static_cast<uint8_t>((p[p.size() - 2] + 1) & 0x7F);
  }
  if (k != download_.last_sent) download_.naks = 0;
  download_.last_sent = k;
  if (k > 0 && k == faults_.skip_packet && !skipped_once_) {
    skipped_once_ = true;
    return;
  }
  emit(std::move(p), state_.packet_delay_ms() / 1000.0);
}

void Sim_Device::download_ack(int k) {
  // Only the acknowledgement of the packet just sent moves the dump on.
  if (!download_.active || !download_.closed || k != download_.last_sent) return;
  if (k < download_.image.data_packets()) {
    send_download_packet(k + 1);
  } else {
    download_.active = false;
    emit(emu(eof, {}));
  }
}

void Sim_Device::download_nak(int k) {
  if (!download_.active || !download_.closed || k != download_.last_sent) return;
  // A packet refused after three resends ends the dump with CANCEL, so two
  // sides that disagree on a checksum do not trade packets for ever.
  if (download_.naks >= download_resends) {
    download_.active = false;
    emit(emu(sim_cmd::cancel, {}));
    return;
  }
  ++download_.naks;
  send_download_packet(k);
}

// --- program dumps to the device ------------------------------------------

void Sim_Device::upload_packet(const std::vector<uint8_t>& m) {
  const uint8_t sub = m[6];
  if (sub == header_closed || sub == header_open) {
    if (m.size() != static_cast<std::size_t>(sim_size::header)) return;
    // Only the edit buffer and the user programs take a dump; a header for
    // any other number is refused at once with CANCEL, before its packets.
    const int target = read14(&m[7]);
    if (target != -1 && (target < 0 || target >= state_.user_programs())) {
      upload_.active = false;
      emit(emu(sim_cmd::cancel, {}));
      return;
    }
    // A new header starts the upload again, whatever was in progress.
    upload_ = Upload{true, sub == header_closed, m, 0, 0};
    if (upload_.closed) reply_short(ack, 0);
    return;
  }
  if ((sub != data_closed && sub != data_open) || !upload_.active) return;
  if (m.size() < static_cast<std::size_t>(sim_size::packet_overhead)) return;
  const int k = read14_unsigned(&m[7]);
  if (upload_.closed) {
    const uint8_t sum = Sim_Program::checksum(&m[9], m.size() - sim_size::packet_overhead);
    if (naks_left_ > 0) {
      --naks_left_;
      reply_short(nak, k);
      return;
    }
    if (k == upload_.packets) {  // a resend of a packet already taken: its ACK was lost
      reply_short(ack, k);
      return;
    }
    if (sum != m[m.size() - 2] || k != upload_.packets + 1) {
      reply_short(nak, k);
      return;
    }
  }
  if (upload_.bytes.size() + m.size() > static_cast<std::size_t>(sim_size::largest_program)) {
    // More than any program of the family: the device refuses the upload.
    upload_.active = false;
    if (upload_.closed) emit(emu(sim_cmd::cancel, {}));
    return;
  }
  upload_.bytes.insert(upload_.bytes.end(), m.begin(), m.end());
  ++upload_.packets;
  if (m.size() > last_packet_limit) upload_.packet_size = static_cast<int>(m.size());
  if (upload_.closed) {
    reply_short(ack, k);
  } else if (m.size() <= last_packet_limit) {
    finish_upload();
  }
}

void Sim_Device::finish_upload() {
  upload_.active = false;
  int packet_size = upload_.packet_size > 0
                        ? upload_.packet_size
                        : static_cast<int>(upload_.bytes.size()) - sim_size::header;
  Sim_Program image;
  if (!Sim_Program::from_bytes(upload_.bytes.data(), upload_.bytes.size(), packet_size, image))
    return;
  const int number = image.number();
  if (number == -1) {
    state_.set_edit_buffer(image);
  } else if (!state_.store_user_program(number, image)) {
    return;
  }
  ++uploads_stored_;
  last_upload_target_ = number;
}

// --- copies and randomize -------------------------------------------------

void Sim_Device::copy_command(const std::vector<uint8_t>& m) {
  const uint8_t command = m[5];
  if (command == sim_cmd::copy_setup) {
    if (m.size() >= 11) state_.copy_setup(read14(&m[6]), read14(&m[8]));
    return;
  }
  if (m.size() < 13) return;
  const int source = read14_unsigned(&m[6]);
  const int target = read14_unsigned(&m[8]);
  const int rom = read14_unsigned(&m[10]);
  if (command == sim_cmd::copy_program) state_.copy_program(source, target, rom);
  if (command == sim_cmd::copy_arp_settings) state_.copy_arp_settings(source, target, rom);
  if (command == sim_cmd::copy_arp_pattern) state_.copy_arp_pattern(source, target, rom);
}

void Sim_Device::randomize_command(const std::vector<uint8_t>& m) {
  if (m[5] == randomize_seed) {
    if (m.size() >= 15) state_.set_random_seeds(read14_unsigned(&m[10]), read14_unsigned(&m[12]));
    return;
  }
  state_.randomize();
}
