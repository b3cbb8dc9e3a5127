#pragma once

#include <FL/Fl_Menu_Button.H>

class Fl_Menu_;
struct Fl_Menu_Item;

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

// The toolkit lays a menu's shortcuts out in a column that starts only a
// few pixels after its widest item, so the widest item with a plain-letter
// shortcut reads as one word with it ("Keyboard & RangesK"). An item given
// this label type measures a letter wider than it draws, which keeps that
// gap; it draws as a normal label.
constexpr Fl_Labeltype spaced_label = FL_FREE_LABELTYPE;
void space_shortcut(Fl_Menu_Item* item);
}  // namespace Menu_Style

// A menu button whose menu pops up flat while its face stays raised.
class Menu_Button : public Fl_Menu_Button {
 public:
  Menu_Button(int x, int y, int w, int h, const char* label = nullptr);

 protected:
  void draw() override;
};
