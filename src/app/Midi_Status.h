#pragma once

#include <cstdint>

// The status bytes of MIDI, named on the lowest floor so that the transport,
// the dump images and files, the device object and the screen all take them
// from one place.
namespace Midi_Status {

// Set in every status byte, clear in every data byte.
constexpr uint8_t status_bit = 0x80;
constexpr bool is_data(uint8_t byte) { return (byte & status_bit) == 0; }

// Channel messages: the kind in the high nibble, the channel in the low one.
constexpr uint8_t note_off = 0x80;
constexpr uint8_t note_on = 0x90;
constexpr uint8_t poly_pressure = 0xA0;
constexpr uint8_t control_change = 0xB0;
constexpr uint8_t program_change = 0xC0;
constexpr uint8_t channel_pressure = 0xD0;
constexpr uint8_t pitch_bend = 0xE0;
constexpr uint8_t kind_mask = 0xF0;
constexpr uint8_t channel_mask = 0x0F;

// System messages F0-FF: common ones up to F7, real time from F8.
constexpr uint8_t system = 0xF0;
constexpr uint8_t sysex_start = 0xF0;
constexpr uint8_t time_code = 0xF1;
constexpr uint8_t song_position = 0xF2;
constexpr uint8_t song_select = 0xF3;
constexpr uint8_t sysex_end = 0xF7;
constexpr uint8_t real_time_first = 0xF8;

}  // namespace Midi_Status
