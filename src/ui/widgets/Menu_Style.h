#pragma once

#include <FL/Fl_Menu_Button.H>

class Fl_Menu_;

// How the program's menus pop up so that every item can be read.
//
// The toolkit draws a pop-up menu in the box of the widget it drops from.
// Under the program's glossy scheme that box shades to nearly white over its
// top and bottom rows, where the first and last items then stand, light text
// on light. Menus therefore pop up in a flat box; the faces of the widgets
// keep their own look (a choice draws its face whatever its box).
namespace Menu_Style {
constexpr Fl_Boxtype popup_box = FL_BORDER_BOX;

// For choices and other menus whose face does not follow their box.
void pop_up_flat(Fl_Menu_* menu);
}  // namespace Menu_Style

// A menu button whose menu pops up flat while its face stays raised.
class Menu_Button : public Fl_Menu_Button {
 public:
  Menu_Button(int x, int y, int w, int h, const char* label = nullptr);

 protected:
  void draw() override;
};
