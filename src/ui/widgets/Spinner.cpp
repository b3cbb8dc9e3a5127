/*
 * Connects a number field to a parameter: set_value shows a clamped number without a callback,
 * while the wheel and a right-click revert go on to send the change. The limits must be set before
 * set_id, which copies them into the parameter's range.
 */
#include "ui/widgets/Spinner.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <algorithm>

#include "model/Param.h"
#include "ui/widgets/Widget_Rules.h"

Spinner::Spinner(int x, int y, int w, int h, const char* label) : Fl_Spinner(x, y, w, h, label) {
  step(1);
}

void Spinner::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  PWid::range.min = static_cast<int>(minimum());
  PWid::range.max = static_cast<int>(maximum());
  connect_parameter_callback(this, this);
}

void Spinner::set_value(int v) {
  if (v == Param::absent) {
    // The field is the spinner's first child; blank it.
    if (children() > 0)
      if (auto* field = dynamic_cast<Fl_Input*>(child(0))) field->value("");
    return;
  }
  value(std::clamp(static_cast<double>(v), minimum(), maximum()));
}

int Spinner::get_value() { return static_cast<int>(value()); }

int Spinner::handle(int event) {
  // A release is accepted outside too, since the pointer may leave between press and release.
  if (Fl::event_inside(this) || event == FL_RELEASE) {
    if (take_right_button(event, false, [this] { revert_and_send(*this); })) return 1;
  }
  if (event == FL_MOUSEWHEEL) {
    const int n = wheel_notches(this);
    if (n == 0) return 0;
    const double before = value();
    value(std::clamp(before + n, minimum(), maximum()));
    // At the maximum a notch up is clamped away and nothing is sent.
    if (value() != before) do_callback();
    return 1;
  }
  return Fl_Spinner::handle(event);
}
