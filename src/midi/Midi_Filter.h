#pragma once

#include <cstdint>

#include "app/Midi_Status.h"

// Message filters of an input stream, as bit masks over message kinds: a set
// bit drops that kind. System messages F0-FF use bits 0-15 (bit = status -
// 0xF0), channel messages use bits 16 + (status >> 4), so 0x80 note off is
// bit 0x18 and 0xE0 pitch bend bit 0x1E.
namespace Midi_Filter {

constexpr uint32_t bit(uint8_t status) {
  return status >= Midi_Status::system ? 1u << (status - Midi_Status::system)
                                       : 1u << (0x10 + (status >> 4));
}
constexpr bool drops(uint32_t filter, uint8_t status) { return (filter & bit(status)) != 0; }

constexpr uint32_t sysex = 1u << 0x00;
constexpr uint32_t time_code = 1u << 0x01;
constexpr uint32_t song_position = 1u << 0x02;
constexpr uint32_t song_select = 1u << 0x03;
constexpr uint32_t tune = 1u << 0x06;
constexpr uint32_t clock = 1u << 0x08;
constexpr uint32_t tick = 1u << 0x09;
constexpr uint32_t play = (1u << 0x0A) | (1u << 0x0B) | (1u << 0x0C);
constexpr uint32_t undefined = 1u << 0x0D;
constexpr uint32_t active_sensing = 1u << 0x0E;
constexpr uint32_t reset = 1u << 0x0F;
// Real time, counted with SysEx as the classic MIDI libraries do.
constexpr uint32_t real_time = active_sensing | sysex | clock | play | undefined | reset | tick;
constexpr uint32_t system_common = time_code | song_position | song_select | tune;

// The synthesizer's input carries only SysEx to us.
constexpr uint32_t device_input = 0xFFFFFFFEu;
// The controller keyboard's input carries only channel messages.
constexpr uint32_t controller_input = real_time | system_common;
static_assert(controller_input == 0xFF4F, "controller filter");

// Nothing passes.
constexpr uint32_t nothing = 0xFFFFFFFFu;
// The synthesizer's input in normal work: SysEx, note off, note on, control
// change and pitch bend; no aftertouch, program change or other system
// messages.
constexpr uint32_t device_work = ~(sysex | bit(Midi_Status::note_off) | bit(Midi_Status::note_on) |
                                   bit(Midi_Status::control_change) | bit(Midi_Status::pitch_bend));

// Channel masks: bit n passes channel n.
constexpr uint16_t all_channels = 0xFFFF;
constexpr uint16_t channel(int n) { return static_cast<uint16_t>(1u << (n & 0x0F)); }

}  // namespace Midi_Filter
