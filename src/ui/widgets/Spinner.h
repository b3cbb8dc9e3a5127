#pragma once

#include <FL/Fl_Spinner.H>

#include "model/PWid.h"

// A number field with up and down buttons; Up and Down press them, the
// keyboard focus goes to the field.
class Spinner : public Fl_Spinner, public PWid {
 public:
  Spinner(int x, int y, int w, int h, const char* label = nullptr);

  void set_id(int id, int layer) override;
  void set_value(int value) override;
  int get_value() override;
  int handle(int event) override;

 private:
  // The control's own answer to an event (handle() also tells the value
  // label).
  int respond(int event);
  static void field_done(Fl_Widget* w, void* data);
  Fl_Callback* field_callback_ = nullptr;
  void* field_data_ = nullptr;
};
