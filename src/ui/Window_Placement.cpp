/*
 * Positions secondary windows against the main window and remembers which were placed, so a later
 * show keeps the user's position.
 */
#include "ui/Window_Placement.h"

#include <FL/Fl_Window.H>

#include <set>

namespace Window_Placement {
namespace {
constexpr int below_main_top = 80;

Fl_Window* main_ = nullptr;
std::set<const Fl_Window*> placed;

void place(Fl_Window* w) {
  // Without a main window nothing is recorded, so the next show_window tries again.
  if (!main_ || w == main_) return;
  // A main window at 100, 800 wide, puts a 300 wide window at 350.
  const int x = main_->x() + main_->w() / 2 - w->w() / 2;
  const int y = main_->y() + below_main_top;
  w->position(x, y);
  placed.insert(w);
}
}  // namespace

void set_main_window(Fl_Window* w) { main_ = w; }

Fl_Window* main_window() { return main_; }

void show_window(Fl_Window* w) {
  if (!w) return;
  if (w->shown() && w->visible()) {
    w->show();  // raises it
    return;
  }
  if (!placed.count(w)) place(w);
  w->show();
}

void show_window_placed_again(Fl_Window* w) {
  if (!w) return;
  if (!(w->shown() && w->visible())) place(w);
  w->show();
}

}  // namespace Window_Placement
