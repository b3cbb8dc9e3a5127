#include "ui/widgets/Spinner.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>

#include <algorithm>

#include "model/Param.h"
#include "ui/widgets/Text_Keys.h"
#include "ui/widgets/Value_Label.h"
#include "ui/widgets/Widget_Rules.h"

Spinner::Spinner(int x, int y, int w, int h, const char* label) : Fl_Spinner(x, y, w, h, label) {
  step(1);
  // The field takes Enter itself: its callback hears of every Enter, and
  // passes a changed number on to the spinner's own.
  if (children() > 0)
    if (auto* field = dynamic_cast<Fl_Input*>(child(0))) {
      field_callback_ = field->callback();
      field_data_ = field->user_data();
      field->when(field->when() | FL_WHEN_NOT_CHANGED);
      field->callback(field_done, this);
    }
}

void Spinner::field_done(Fl_Widget* w, void* data) {
  auto* self = static_cast<Spinner*>(data);
  auto* field = static_cast<Fl_Input*>(w);
  if (field->changed() && self->field_callback_) self->field_callback_(w, self->field_data_);
  const int key = Fl::event_key();
  if (Fl::event() == FL_KEYBOARD && (key == FL_Enter || key == FL_KP_Enter)) give_back_focus(self);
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
  Value_Label::follow(this);
}

int Spinner::get_value() { return static_cast<int>(value()); }

int Spinner::handle(int event) {
  const int taken = respond(event);
  Value_Label::track(this, event);
  return taken;
}

int Spinner::respond(int event) {
  if (Fl::event_inside(this) || event == FL_RELEASE) {
    if (take_right_button(event, false, [this] { revert_and_send(*this); })) return 1;
  }
  // Enter and Escape hand the keyboard back, as the other text fields do,
  // so the menus' single-key shortcuts work again. The field takes each
  // digit as it is typed; Escape shows the value it holds again.
  if (event == FL_KEYBOARD && Fl::focus() && Fl::focus()->parent() == this) {
    const int key = Fl::event_key();
    if (key == FL_Escape) value(value());
    if ((key == FL_Enter || key == FL_KP_Enter || key == FL_Escape) && give_back_focus(this))
      return 1;
  }
  if (event == FL_MOUSEWHEEL) {
    const int n = wheel_notches(this);
    if (n == 0) return 0;
    const double before = value();
    value(std::clamp(before + n, minimum(), maximum()));
    if (value() != before) do_callback();
    return 1;
  }
  return Fl_Spinner::handle(event);
}
