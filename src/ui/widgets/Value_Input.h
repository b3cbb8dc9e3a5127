#pragma once

#include <FL/Fl_Value_Input.H>

#include "model/PWid.h"

// A numeric entry. Bound to id 1 it is the value display: it shows, and lets
// the user edit, the value of the control touched last (its range follows
// that control); its set_value also writes the formatted value display.
// Enter takes what was typed; Enter and Escape (which drops it) give the
// keyboard back.
class Value_Input : public Fl_Value_Input, public PWid {
 public:
  Value_Input(int x, int y, int w, int h, const char* label = nullptr);

  void set_id(int id, int layer) override;
  void set_value(int value) override;
  int get_value() override;
  int handle(int event) override;

  // The range of the control the display edits.
  void set_range(int min, int max);
  // true ("&DR" down): changes are taken on release or Enter only; false:
  // every change is taken.
  void take_on_release(bool on);

 private:
  void revert();
  void keep_enter();
  void show_value_again();
  bool no_value_ = false;
};
