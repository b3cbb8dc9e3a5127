/*
 * Deals with Enter before Fl_Input can see it, running the callback before the text is selected,
 * and offers text_field_key() the keys that Fl_Input leaves unused.
 */
#include "ui/widgets/Input.h"

#include <FL/Fl.H>

#include "ui/widgets/Text_Keys.h"

Input::Input(int x, int y, int w, int h, const char* label, int max_length)
    : Fl_Input(x, y, w, h, label) {
  if (max_length > 0) maximum_size(max_length);
}

int Input::handle(int event) {
  if (event == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
    if (when() & FL_WHEN_ENTER_KEY) do_callback();
    position(position(), 0);
    give_back_focus(this);
    return 1;
  }
  if (Fl_Input::handle(event)) return 1;
  return event == FL_KEYBOARD && text_field_key(this);
}
