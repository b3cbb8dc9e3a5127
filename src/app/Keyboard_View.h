#pragma once

#include "app/Screen_Views.h"

// What the core shows of the keyboard and the controls incoming channel events move: the pianos,
// wheels, sliders, footswitches and the key ranges. The window that shows it implements it; while
// none does, the core speaks to an instance that does nothing.
class Keyboard_View {
 public:
  virtual ~Keyboard_View() = default;

  // One range bar of the keyboard range display: mode 0 key, 1 velocity, 2
  // real time; rows 0-3 the layers, in key mode rows 4-7 the program and
  // master arpeggiators and the two links (their fades are 0).
  virtual void set_keyboard_range(int /*mode*/, int /*row*/, int /*low*/, int /*low_fade*/,
                                  int /*high*/, int /*high_fade*/) {}
  // The four layers' transposes for the keyboard range display.
  virtual void set_keyboard_transposes(int /*t1*/, int /*t2*/, int /*t3*/, int /*t4*/) {}
  // Incoming channel events move these controls on the screen only: nothing
  // is sent to the device from them.
  // A key-state change on the big piano and the three mini pianos: +1 device
  // note on, -1 device note off, +2 controller note on, -2 controller note on
  // with velocity 0, -3 controller note off.
  virtual void note_state(int /*key*/, int /*delta*/) {}
  // Every key of the four pianos shown released.
  virtual void release_all_keys() {}
  // The "Pitch" wheel, 0-16383 (8192 is the centre).
  virtual void set_pitch_wheel(int /*value*/) {}
  // The "Mod" wheel, 0-127.
  virtual void set_mod_wheel(int /*value*/) {}
  // The "Volume" and "Pan" controls of the selected channel, 0-127.
  virtual void set_channel_volume(int /*value*/) {}
  virtual void set_channel_pan(int /*value*/) {}
  // Controller slider 1-12 ("A" to "L") of the main tab, 0-127.
  virtual void set_controller_slider(int /*control*/, int /*value*/) {}
  // Footswitch button 1-3 of the "Keyboard & Ranges" window.
  virtual void set_footswitch(int /*number*/, bool /*on*/) {}
};

inline constexpr Screen_Part<Keyboard_View, &Screen_Views::keyboard_view> keyboard_view{};
