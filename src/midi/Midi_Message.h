#pragma once

#include <cstdint>

// The few facts about MIDI bytes that the transport itself needs.
namespace Midi {

constexpr uint8_t sysex_start = 0xF0;
constexpr uint8_t sysex_end = 0xF7;
constexpr uint8_t universal_non_real_time = 0x7E;
// E-mu editor messages: F0 18 0F <device id> 55 <command> ...
constexpr uint8_t emu_manufacturer = 0x18;
constexpr uint8_t emu_family = 0x0F;
constexpr uint8_t emu_fixed = 0x55;
// The device's WAIT handshake, which the editor never needs to see.
constexpr uint8_t emu_wait = 0x7C;

constexpr bool is_channel_status(uint8_t status) { return status >= 0x80 && status < 0xF0; }

// Data bytes that follow a status byte (channel or system common).
constexpr int data_length(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 1;
    case 0xF0:
      return status == 0xF1 || status == 0xF3 ? 1 : status == 0xF2 ? 2 : 0;
    default:
      return 2;
  }
}

}  // namespace Midi
