/*
 * The key tests read FLTK's current event, so they hold only while it is being handled; moving the
 * focus is left to widget_host.
 */
#include "ui/widgets/Text_Keys.h"

#include <FL/Fl.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Widget.H>

#include "ui/widgets/Widget_Host.h"

bool types_a_character() {
  if (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) return false;
  if (Fl::event_length() <= 0 || !Fl::event_text()) return false;
  // Unsigned, so that the first byte of a non-ASCII UTF-8 character (128 or more) passes instead
  // of turning negative.
  const unsigned char c = static_cast<unsigned char>(Fl::event_text()[0]);
  return c >= ' ' && c != 127;
}

bool focus_in_text_field() { return dynamic_cast<Fl_Input_*>(Fl::focus()) != nullptr; }

bool give_back_focus(Fl_Widget* field) {
  return widget_host && widget_host->give_back_focus(field);
}

bool text_field_key(Fl_Widget* field) {
  switch (Fl::event_key()) {
    case FL_Enter:
    case FL_KP_Enter:
    case FL_Escape:
      return give_back_focus(field);
    default:
      return types_a_character();
  }
}
