#pragma once

#include <FL/Fl_Value_Output.H>

#include "model/PWid.h"

// A numeric output the user changes with the wheel (wrapping at the ends);
// bound to a patchcord amount, a double-click sets it to 0 and back.
class Value_Output : public Fl_Value_Output, public PWid {
 public:
  Value_Output(int x, int y, int w, int h, const char* label = nullptr);

  void set_id(int id, int layer) override;
  // A value from the model also forgets the amount a double-click put away
  // (another program is shown).
  void set_value(int value) override;
  int get_value() override;
  int handle(int event) override;
  int format(char* buffer) override;

 private:
  // The control's own answer to an event (handle() also tells the value
  // label).
  int respond(int event);
  void revert();
  bool no_value_ = false;
  int toggled_amount_ = 0;  // the amount a double-click set to 0
};
