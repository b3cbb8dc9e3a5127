/*
 * Shows a drop notice and holds the dropped text; null text or a length of zero or less stores an
 * empty string.
 */
#include "ui/widgets/DND_Box.h"

DND_Box::DND_Box(int x, int y, int w, int h)
    : Fl_Box(x, y, w, h, "Drop .syx files or a folder here to import them") {
  box(FL_BORDER_BOX);
  color(fl_color_average(FL_BACKGROUND_COLOR, FL_SELECTION_COLOR, 0.7f));
  labelsize(18);
  hide();
}

void DND_Box::take(const char* text, int length) {
  dropped_.assign(text ? text : "", text && length > 0 ? static_cast<std::size_t>(length) : 0);
  hide();
}
