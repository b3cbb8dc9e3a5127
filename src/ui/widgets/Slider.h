#pragma once

#include <FL/Fl_Slider.H>

#include "model/PWid.h"

// A vertical parameter slider, built with its highest value at the top.
// Bound to the layer volume (1410) it works in dB with a cubic travel:
// position = (dB + 96)^3, so the upper part of the travel is finer, and
// get_value() reports each dB once (-999 while the dB has not changed).
class Slider : public Fl_Slider, public PWid {
 public:
  static constexpr int db_min = -96;
  static constexpr int db_max = 10;

  Slider(int x, int y, int w, int h, const char* label = nullptr);

  void set_id(int id, int layer) override;
  void set_value(int value) override;
  int get_value() override;
  int handle(int event) override;

  // The value the slider shows (dB for the layer volume), without the
  // once-per-dB rule of get_value().
  int shown_value() const;
  // Exact integer cube root (84^3 gives 84).
  static int cube_root(long long position);

 protected:
  void draw() override;

 private:
  // The control's own answer to an event (handle() also tells the value
  // label).
  int respond(int event);
  bool is_volume() const;
  // A change by the user (keys, wheel, revert): moves and fires the callback
  // so that the edit is sent.
  void user_change(int value);
  void revert();
  bool no_value_ = false;
  int reported_db_ = db_min - 1;  // last dB given or reported
};
