/*
 * Shows a tinted drop hint and stores the dropped text, re-reading the theme colours on every
 * show.
 */
#include "ui/widgets/DND_Box.h"

#include <FL/fl_draw.H>

#include "ui/Contrast.h"

DND_Box::DND_Box(int x, int y, int w, int h)
    : Fl_Box(x, y, w, h, "Drop .syx files or a folder here to import them") {
  box(FL_BORDER_BOX);
  labelsize(18);
  tint();
  hide();
}

void DND_Box::show() {
  tint();
  Fl_Box::show();
}

void DND_Box::tint() {
  color(fl_color_average(FL_BACKGROUND_COLOR, FL_SELECTION_COLOR, 0.7f));
  labelcolor(Contrast::readable_on(FL_FOREGROUND_COLOR, color()));
}

void DND_Box::take(const char* text, int length) {
  // Copies the text, since the caller's buffer belongs to the event. Null text or a length of 0 or
  // less stores an empty string.
  dropped_.assign(text ? text : "", text && length > 0 ? static_cast<std::size_t>(length) : 0);
  hide();
}
