/*
 * Shows a parameter as a number and turns the wheel, a right-click or a double-click into a new
 * value, reported through do_callback(). handle() lets respond() act first, so the value label
 * then reads the changed value. Values from the program enter by set_value(), which runs no
 * callback itself.
 */
#include "ui/widgets/Value_Output.h"

#include <FL/Fl.H>

#include "model/Param.h"
#include "ui/widgets/Value_Label.h"
#include "ui/widgets/Widget_Rules.h"

Value_Output::Value_Output(int x, int y, int w, int h, const char* label)
    : Fl_Value_Output(x, y, w, h, label) {
  step(1);
}

void Value_Output::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  // Copies the bounds as they stand now; later changes to them do not reach this range.
  PWid::range.min = static_cast<int>(minimum());
  PWid::range.max = static_cast<int>(maximum());
  connect_parameter_callback(this, this);
}

void Value_Output::set_value(int v) {
  toggled_amount_ = 0;
  no_value_ = v == Param::absent;
  if (no_value_) {
    redraw();
    return;
  }
  value(v);
  Value_Label::follow(this);
}

int Value_Output::get_value() { return static_cast<int>(value()); }

int Value_Output::format(char* buffer) {
  if (no_value_) {
    buffer[0] = 0;
    return 0;
  }
  return Fl_Value_Output::format(buffer);
}

void Value_Output::revert() {
  int v = 0;
  if (!revert_value(id, layer, &v)) return;
  set_value(v);
  do_callback();
}

int Value_Output::handle(int event) {
  const int taken = respond(event);
  Value_Label::track(this, event);
  return taken;
}

int Value_Output::respond(int event) {
  if (id != -1) {
    if (take_right_button(event, false, [this] { revert(); })) return 1;
  }
  if (event == FL_MOUSEWHEEL) {
    const int n = wheel_notches(this);
    if (n == 0) return 0;
    const int lo = static_cast<int>(minimum()), hi = static_cast<int>(maximum());
    // Overshoot is not carried over: with bounds 0 to 127, 126 plus 3 notches gives 0, not 1.
    int v = get_value() + n;
    if (v > hi) v = lo;
    if (v < lo) v = hi;
    no_value_ = false;
    if (value(v)) do_callback();
    return 1;
  }
  if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() &&
      is_cord_amount(id)) {
    const int v = get_value();
    if (v != 0) {
      toggled_amount_ = v;
      value(0);
    } else {
      // An amount of 40 goes to 0, then back to 40; with nothing put away it stays 0.
      value(toggled_amount_);
    }
    do_callback();
    return 1;
  }
  return Fl_Value_Output::handle(event);
}
