#pragma once

class Fl_Widget;
class PWid;

// Rules every parameter control shares: binding to the callback, the value
// to revert to, the right-button gestures, the wheel and the hover focus.

// The layer under which a control is registered: controls without layer
// (-2) live at layer 0.
int table_layer(int layer);

// Routes the control's toolkit callback to parameter_callback with its id
// as user data; a control whose label abbreviates its parameter's name gets
// the full name at the start of its tooltip (set the tooltip before binding).
void connect_parameter_callback(Fl_Widget* w, PWid* p);

// The value a right-click puts back: the master volume option's default for
// id 0, the unedited multisetup's value for the basic channel below 788, the
// program's revert copy otherwise. False when there is nothing to revert to.
bool revert_value(int id, int layer, int* value);

// What a right-button event means to a control.
enum class Right_Button {
  none,    // not a right-button event: the control handles it
  taken,   // consumed, nothing to do
  revert,  // consumed: revert now
};
// on_press: revert on the press (knobs) rather than on the release.
Right_Button right_button(int event, bool on_press);

// The right button's share of an event: true when the control must take the
// event as handled; a revert runs revert() first.
template <class Revert>
bool take_right_button(int event, bool on_press, Revert revert) {
  switch (right_button(event, on_press)) {
    case Right_Button::revert:
      revert();
      return true;
    case Right_Button::taken:
      return true;
    case Right_Button::none:
      break;
  }
  return false;
}

// The common revert: the value of the revert copies, shown, then sent
// through the control's own callback as a user change is.
template <class Control>
void revert_and_send(Control& c) {
  int v = 0;
  if (!revert_value(c.id, c.layer, &v)) return;
  c.set_value(v);
  c.do_callback();
}

// Shows p's value in the value display and the formatted value display and
// makes p the control the value display edits, without sending anything.
void show_touched(PWid* p, int value);

// The pointer entered an active control: it takes the keyboard focus, unless
// a text field has it (typing there must not turn into shortcuts).
void focus_on_hover(Fl_Widget* w);

// Notches of a wheel event over w, wheel up positive; 0 when the pointer is
// not over w.
int wheel_notches(Fl_Widget* w);

// A patchcord amount (program 933-966, layer 1923-1992, every third id).
bool is_cord_amount(int id);
