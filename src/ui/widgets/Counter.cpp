/*
 * Ties a stepping counter to a parameter and lets it appear blank when the parameter is absent.
 * The blank state is a flag beside the number, cleared by a new value or by the user's push, drag
 * or wheel turn.
 */
#include "ui/widgets/Counter.h"

#include <FL/Fl.H>

#include "model/Param.h"
#include "ui/widgets/Value_Label.h"
#include "ui/widgets/Widget_Rules.h"

Counter::Counter(int x, int y, int w, int h, const char* label) : Fl_Counter(x, y, w, h, label) {
  step(1);
}

void Counter::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  // The range comes from the counter's own limits, so those must be set before set_id.
  PWid::range.min = static_cast<int>(minimum());
  PWid::range.max = static_cast<int>(maximum());
  lstep(large_step);
  connect_parameter_callback(this, this);
}

void Counter::set_value(int v) {
  no_value_ = v == Param::absent;
  if (no_value_) {
    redraw();
    return;
  }
  value(clamp(static_cast<double>(v)));
  redraw();
  Value_Label::follow(this);
}

int Counter::get_value() { return static_cast<int>(value()); }

int Counter::format(char* buffer) {
  if (no_value_) {
    buffer[0] = 0;
    return 0;
  }
  return Fl_Counter::format(buffer);
}

int Counter::handle(int event) {
  const int taken = respond(event);
  // Called after respond so that the label sees the value the event produced.
  Value_Label::track(this, event);
  return taken;
}

int Counter::respond(int event) {
  if (take_right_button(event, false, [this] { revert_and_send(*this); })) return 1;
  if (event == FL_MOUSEWHEEL) {
    const int n = wheel_notches(this);
    if (n == 0) return 0;
    no_value_ = false;
    // value() reports whether the number changed, so turning the wheel at a limit fires no
    // callback.
    if (value(clamp(value() + n * step()))) do_callback();
    return 1;
  }
  if (event == FL_PUSH || event == FL_DRAG) no_value_ = false;
  return Fl_Counter::handle(event);
}
