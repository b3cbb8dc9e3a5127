/*
 * Makes menus pop up in a flat box and lets chosen items measure wider than they draw.
 */
#include "ui/widgets/Menu_Style.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

namespace {

void draw_spaced(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  Fl_Label plain = *label;
  // Drawing the copy as a normal label keeps this function from being called again for its own
  // type.
  plain.type = FL_NORMAL_LABEL;
  plain.draw(x, y, w, h, align);
}

void measure_spaced(const Fl_Label* label, int& w, int& h) {
  Fl_Label plain = *label;
  plain.type = FL_NORMAL_LABEL;
  plain.measure(w, h);
  // fl_width measures in the current font, so the label's font has to be set first.
  fl_font(label->font, label->size);
  w += static_cast<int>(fl_width("M"));
}

}  // namespace

namespace Menu_Style {
void pop_up_flat(Fl_Menu_* menu) { menu->box(popup_box); }

void space_shortcut(Fl_Menu_Item* item) {
  Fl::set_labeltype(spaced_label, draw_spaced, measure_spaced);
  item->labeltype(spaced_label);
}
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
