#pragma once

#include <FL/Fl_Button.H>

#include "model/PWid.h"

// An on/off parameter. Some are shown inverted: parameter value 0 is the
// button down (FX bypass, the arpeggiator and LFO "Sync" switches).
class Button : public Fl_Button, public PWid {
 public:
  Button(int x, int y, int w, int h, const char* label = nullptr);

  void set_id(int id, int layer) override;
  void set_value(int value) override;
  int get_value() override;
  int handle(int event) override;

  static bool inverted(int id);

 private:
  // Keeps the controls that depend on this switch in step.
  void tell_host(int v);
};
