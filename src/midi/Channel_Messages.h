#pragma once

#include <cstdint>

#include "app/Midi_Status.h"

// Channel voice messages as the input poll and the channel-mode commands use
// them: the status kinds (Midi_Status) and the controller numbers with a fixed
// meaning.
namespace Controller {
constexpr uint8_t bank_select = 0;
constexpr uint8_t bank_select_low = 32;
constexpr uint8_t modulation = 1;
constexpr uint8_t channel_volume = 7;
constexpr uint8_t pan = 10;
constexpr uint8_t all_sound_off = 120;
constexpr uint8_t reset_all_controllers = 121;
constexpr uint8_t all_notes_off = 123;
// A switch controller is on from this value up.
constexpr uint8_t switch_on = 64;
}  // namespace Controller

// Control indexes of the device object's controller map.
namespace Control {
constexpr int first_slider = 1;  // "A"
constexpr int last_slider = 12;  // "L"
constexpr int first_footswitch = 13;
constexpr int last_footswitch = 15;
}  // namespace Control

// Pitch-wheel position with the wheel at rest.
constexpr int pitch_wheel_centre = 8192;
