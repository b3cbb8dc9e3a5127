/*
 * Swallows FL_DRAG, because Fl_Button would drop its pressed state once the pointer leaves.
 */
#include "ui/widgets/Fixed_Button.h"

Fixed_Button::Fixed_Button(int x, int y, int w, int h, const char* label)
    : Fl_Button(x, y, w, h, label) {}

int Fixed_Button::handle(int event) {
  if (event == FL_DRAG) return 1;
  return Fl_Button::handle(event);
}
