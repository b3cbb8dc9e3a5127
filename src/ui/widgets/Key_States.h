#pragma once

#include <FL/Enumerations.H>

#include <cstdint>

// The state of each key of the on-screen keyboards, shared by Piano and
// MiniPiano: 0 up, -1 just released (paint as up, then 0), 1 down (played
// from the device or the left button, or under the pointer), 2 latched with
// the right button or held on the controller keyboard, 3 both.
class Key_States {
 public:
  static constexpr int keys = 128;
  static constexpr int released = -1;
  static constexpr int up = 0;
  static constexpr int down = 1;
  static constexpr int latched = 2;
  static constexpr int both = 3;

  // Deltas of incoming notes.
  static constexpr int device_on = 1;
  static constexpr int device_off = -1;
  static constexpr int controller_on = 2;
  static constexpr int controller_zero_velocity = -2;
  static constexpr int controller_off = -3;

  // Applies an incoming note's delta; false when the key's state stays as
  // it was (nothing to repaint).
  bool apply(int key, int delta);

  int get(int key) const { return valid(key) ? state_[key] : up; }
  void set(int key, int state) {
    if (valid(key)) state_[key] = state;
  }
  // Every key released.
  void release_all();
  // After painting: a just released key is now simply up.
  void painted(int key) {
    if (valid(key) && state_[key] == released) state_[key] = up;
  }
  static bool valid(int key) { return key >= 0 && key < keys; }

  // The colour a key of base colour base is painted in for a state.
  static Fl_Color colour(int state, Fl_Color base);

 private:
  int32_t state_[keys] = {};
};

// Which keys of an octave are black, C first.
constexpr bool black_key[12] = {false, true,  false, true,  false, false,
                                true,  false, true,  false, true,  false};
