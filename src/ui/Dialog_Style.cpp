/*
 * Walks a group's children depth first, giving one size to default-sized labels and to the text of
 * inputs, menus and spinners.
 */
#include "ui/Dialog_Style.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Spinner.H>

namespace Dialog_Style {

void compact(Fl_Group* g, int size) {
  for (int i = 0; i < g->children(); ++i) {
    Fl_Widget* w = g->child(i);
    if (w->labelsize() == FL_NORMAL_SIZE) w->labelsize(size);
    if (auto* input = dynamic_cast<Fl_Input_*>(w)) input->textsize(size);
    if (auto* menu = dynamic_cast<Fl_Menu_*>(w)) menu->textsize(size);
    if (auto* spinner = dynamic_cast<Fl_Spinner*>(w)) {
      spinner->textsize(size);
      continue;  // its parts are its own
    }
    // as_group() is null for a plain widget, which ends the recursion.
    if (auto* group = w->as_group()) compact(group, size);
  }
}

}  // namespace Dialog_Style
