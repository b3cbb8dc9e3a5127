#pragma once

#include <FL/Fl_Counter.H>

#include "model/PWid.h"

// A counter with single and tens buttons.
class Counter : public Fl_Counter, public PWid {
 public:
  static constexpr int large_step = 10;

  Counter(int x, int y, int w, int h, const char* label = nullptr);

  void set_id(int id, int layer) override;
  void set_value(int value) override;
  int get_value() override;
  int handle(int event) override;
  int format(char* buffer) override;

 private:
  // The control's own answer to an event (handle() also tells the value
  // label).
  int respond(int event);
  bool no_value_ = false;
};
