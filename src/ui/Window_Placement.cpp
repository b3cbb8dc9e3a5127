/*
 * Keeps one main window, the set of windows already placed against it and the program's scale in a
 * single object, made on first use and held by the process owner. Bringing up a hidden window
 * scales it, then positions it, then shows it, in that order because the centring reads the
 * window's scaled width. Without an owner the getters return null, and a window is still shown but
 * neither scaled nor placed.
 */
#include "ui/Window_Placement.h"

#include <FL/Fl_Window.H>

#include <memory>
#include <set>

#include "app/Process.h"
#include "ui/Ui_Scale.h"

// The main window and the windows placed against it, kept by the owner of
// the process objects.
struct Window_Places {
  Fl_Window* main = nullptr;
  std::set<const Fl_Window*> placed;
  Ui_Scale scale;
};

namespace Window_Placement {
namespace {
constexpr int below_main_top = 80;

// Null while there is no owner: nothing is placed then.
Window_Places* places() {
  Process* process = Process::current();
  if (!process) return nullptr;
  if (!process->window_places())
    process->set_window_places(Process::owned(std::make_unique<Window_Places>()));
  return process->window_places();
}

bool placed(const Fl_Window* w) {
  Window_Places* p = places();
  return p && p->placed.count(w);
}

void place(Fl_Window* w) {
  Window_Places* p = places();
  if (!p || !p->main || w == p->main) return;
  Fl_Window* main = p->main;
  // A 300 wide window against a main window at x 100 and 800 wide lands at 100 + 400 - 150 = 350.
  const int x = main->x() + main->w() / 2 - w->w() / 2;
  const int y = main->y() + below_main_top;
  w->position(x, y);
  p->placed.insert(w);
}
}  // namespace

void set_main_window(Fl_Window* w) {
  Window_Places* p = places();
  if (!p) return;
  p->main = w;
  if (w) p->scale.apply(w);
}

Ui_Scale* scale() {
  Window_Places* p = places();
  return p ? &p->scale : nullptr;
}

Fl_Window* main_window() {
  Window_Places* p = places();
  return p ? p->main : nullptr;
}

void show_window(Fl_Window* w) {
  if (!w) return;
  if (w->shown() && w->visible()) {
    w->show();  // raises it
    return;
  }
  Ui_Scale::apply_current(w);
  if (!placed(w)) place(w);
  w->show();
}

void show_window_placed_again(Fl_Window* w) {
  if (!w) return;
  if (!(w->shown() && w->visible())) {
    Ui_Scale::apply_current(w);
    place(w);
  }
  w->show();
}

}  // namespace Window_Placement
