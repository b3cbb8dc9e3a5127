/*
 * Draws browser lines so that their text can still be read while the list is disabled.
 * drawn_text() works out a line's colours, and item_draw() uses its text colour when the widget is
 * inactive, leaving active lines to the toolkit.
 */
#include "ui/widgets/Readable_Browser.h"

#include <FL/fl_draw.H>

Readable_Browser::Readable_Browser(int x, int y, int w, int h, const char* label)
    : Fl_Hold_Browser(x, y, w, h, label) {}

Contrast::Text_Colours Readable_Browser::drawn_text(bool selected) const {
  Contrast::Text_Colours t;
  const Fl_Color text = selected ? fl_contrast(textcolor(), selection_color()) : textcolor();
  const Fl_Color back = selected ? selection_color() : color();
  t.disabled = !active_r();
  if (t.disabled) {
    // The back is greyed first, because disabled_text() picks its colour against the greyed back.
    t.back = fl_inactive(back);
    t.text = Contrast::disabled_text(text, t.back);
  } else {
    t.back = back;
    t.text = text;
  }
  return t;
}

void Readable_Browser::item_draw(void* item, int x, int y, int w, int h) const {
  if (active_r()) {
    Fl_Hold_Browser::item_draw(item, x, y, w, h);
    return;
  }
  // The list has filled the line (greyed, or greyed selection) already.
  fl_font(textfont(), textsize());
  fl_color(drawn_text(item_selected(item) != 0).text);
  fl_draw(item_text(item), x + 3, y, w - 6, h, FL_ALIGN_LEFT, nullptr, 0);
}
