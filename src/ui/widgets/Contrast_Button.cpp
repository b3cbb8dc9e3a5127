/*
 * Swaps in the readable label colour only while drawing and then restores the wanted one, so
 * repeated draws start from the same colour.
 */
#include "ui/widgets/Contrast_Button.h"

#include "ui/Contrast.h"

Contrast_Button::Contrast_Button(int x, int y, int w, int h, const char* label)
    : Fl_Button(x, y, w, h, label) {}

Fl_Color Contrast_Button::drawn_label_colour() const {
  return Contrast::readable_on(labelcolor(), value() ? selection_color() : color());
}

void Contrast_Button::draw() {
  const Fl_Color wanted = labelcolor();
  labelcolor(drawn_label_colour());
  Fl_Button::draw();
  labelcolor(wanted);
}
