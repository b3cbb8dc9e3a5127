#include "ui/widgets/Menu_Style.h"

#include <FL/Fl_Menu_.H>

namespace Menu_Style {
void pop_up_flat(Fl_Menu_* menu) { menu->box(popup_box); }
}  // namespace Menu_Style

Menu_Button::Menu_Button(int x, int y, int w, int h, const char* label)
    : Fl_Menu_Button(x, y, w, h, label) {
  Menu_Style::pop_up_flat(this);
}

void Menu_Button::draw() {
  // The box is what the menu pops up in; the face is drawn raised.
  const Fl_Boxtype popup = box();
  box(FL_UP_BOX);
  Fl_Menu_Button::draw();
  box(popup);
}
