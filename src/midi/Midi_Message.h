#pragma once

#include <cstdint>

#include "app/Midi_Status.h"

// The few facts about MIDI bytes that the transport itself needs.
namespace Midi {

constexpr uint8_t sysex_start = Midi_Status::sysex_start;
constexpr uint8_t sysex_end = Midi_Status::sysex_end;
constexpr uint8_t universal_non_real_time = 0x7E;
// E-mu editor messages: F0 18 0F <device id> 55 <command> ...
constexpr uint8_t emu_manufacturer = 0x18;
constexpr uint8_t emu_family = 0x0F;
constexpr uint8_t emu_fixed = 0x55;
// The device's WAIT handshake, which the editor never needs to see.
constexpr uint8_t emu_wait = 0x7C;

constexpr bool is_channel_status(uint8_t status) {
  return !Midi_Status::is_data(status) && status < Midi_Status::system;
}

// Data bytes that follow a status byte (channel or system common).
constexpr int data_length(uint8_t status) {
  switch (status & Midi_Status::kind_mask) {
    case Midi_Status::program_change:
    case Midi_Status::channel_pressure:
      return 1;
    case Midi_Status::system:
      return status == Midi_Status::time_code || status == Midi_Status::song_select ? 1
             : status == Midi_Status::song_position                                 ? 2
                                                                                    : 0;
    default:
      return 2;
  }
}

}  // namespace Midi
