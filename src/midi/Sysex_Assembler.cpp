#include "midi/Sysex_Assembler.h"

#include "app/Midi_Status.h"
#include "midi/Midi_Filter.h"
#include "midi/Midi_Message.h"

void Sysex_Assembler::feed(const uint8_t* data, std::size_t length, uint8_t device_id,
                           uint16_t channel_mask) {
  for (std::size_t i = 0; i < length; ++i) feed_byte(data[i], device_id, channel_mask);
}

void Sysex_Assembler::reset() {
  length_ = header_size;
  in_header_ = collecting_ = skipping_ = false;
  status_ = 0;
  running_status_ = 0;
}

void Sysex_Assembler::feed_byte(uint8_t byte, uint8_t device_id, uint16_t channel_mask) {
  if (byte >= Midi_Status::real_time_first) return;  // never ours, never disturbs anything

  if (Midi_Status::is_data(byte)) {
    if (status_ != 0) {
      message_byte(byte);
    } else if (in_header_) {
      header_byte(byte, device_id);
    } else if (collecting_) {
      store(byte);
    } else if (!skipping_ && running_status_ != 0) {
      start_message(running_status_, channel_mask);
      message_byte(byte);
    }
    return;
  }

  // A status byte ends any channel or system common message still short of
  // its data bytes.
  status_ = 0;

  if (byte == Midi::sysex_start) {
    running_status_ = 0;
    start_sysex();
    return;
  }
  if (byte == Midi::sysex_end) {
    if (collecting_) store(byte);  // completes (or, past the cap, abandons) the message
    in_header_ = skipping_ = false;
    // End of a system message: a channel message inside it leaves no running
    // status behind.
    running_status_ = 0;
    return;
  }

  // A channel message between SysEx packets: the SysEx message goes on after
  // it, whether it is being collected, still in its header, or skipped. Were
  // a skipped one to end here, the rest of its data bytes would be read as
  // running-status notes.
  start_message(byte, channel_mask);
}

void Sysex_Assembler::start_sysex() {
  // An F0 in the middle of a message abandons that message.
  collecting_ = false;
  skipping_ = false;
  length_ = header_size;
  if (Midi_Filter::drops(filter_, Midi::sysex_start)) {
    skipping_ = true;
    return;
  }
  buffer_[length_++] = Midi::sysex_start;
  in_header_ = true;
}

void Sysex_Assembler::header_byte(uint8_t byte, uint8_t device_id) {
  buffer_[length_++] = byte;
  std::size_t position = length_ - header_size - 1;  // 1 for the manufacturer byte
  bool accept = false;
  bool reject = false;
  switch (position) {
    case 1:
      accept = byte == Midi::universal_non_real_time;
      reject = !accept && byte != Midi::emu_manufacturer;
      break;
    case 2:
      reject = byte != Midi::emu_family;
      break;
    default:
      accept = byte == device_id;
      reject = !accept;
      break;
  }
  if (accept) {
    in_header_ = false;
    collecting_ = true;
  } else if (reject) {
    in_header_ = false;
    skipping_ = true;
    length_ = header_size;
  }
}

void Sysex_Assembler::store(uint8_t byte) {
  if (length_ >= buffer_size) {
    // Too long for any reply we know: abandon it and skip the rest.
    collecting_ = false;
    skipping_ = byte != Midi::sysex_end;
    length_ = header_size;
    return;
  }
  buffer_[length_++] = byte;
  if (byte == Midi::sysex_end) hand_over();
}

void Sysex_Assembler::hand_over() {
  collecting_ = false;
  std::size_t message_length = length_ - header_size;
  const uint8_t* message = buffer_ + header_size;
  bool wait = message_length > 5 && message[1] == Midi::emu_manufacturer &&
              message[4] == Midi::emu_fixed && message[5] == Midi::emu_wait;
  if (!wait) {
    buffer_[0] = Midi::sysex_start;
    buffer_[1] = static_cast<uint8_t>(message_length / 128);
    buffer_[2] = static_cast<uint8_t>(message_length % 128);
    sink_.sysex_entry(buffer_, length_);
  }
  length_ = header_size;
}

void Sysex_Assembler::start_message(uint8_t status, uint16_t channel_mask) {
  status_ = status;
  have_ = 0;
  needed_ = Midi::data_length(status);
  if (Midi::is_channel_status(status)) {
    keep_ = !Midi_Filter::drops(filter_, status) && (channel_mask & Midi_Filter::channel(status));
    running_status_ = status;
  } else {
    keep_ = false;  // system common: never forwarded nor queued
    running_status_ = 0;
  }
  if (needed_ == 0) status_ = 0;
}

void Sysex_Assembler::message_byte(uint8_t byte) {
  data_[have_++] = byte;
  if (have_ < needed_) return;
  if (keep_) sink_.channel_event(status_, data_[0], needed_ == 2 ? data_[1] : 0);
  status_ = 0;
}
