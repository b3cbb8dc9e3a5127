#include "ui/Focus_Keeper.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/Main_Window.h"
#include "ui/Program_Panel.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Double_Window.h"

Focus_Keeper::Focus_Keeper(Main_Window& main) : main_(main) { Fl::add_check(watch_focus_cb, this); }

Focus_Keeper::~Focus_Keeper() { Fl::remove_check(watch_focus_cb, this); }

void Focus_Keeper::focus_home() {
  Browser* list = main_.program_panel()->browser;
  // The list takes arrows, Enter and Space, but no letter or digit.
  if (list->visible_r() && list->active_r() && list->take_focus()) return;
  Fl::focus(main_.window());
}

void Focus_Keeper::rest_focus() {
  if (!main_.window()->shown()) return;
  Fl_Widget* f = Fl::focus();
  if (f && f->top_window() != main_.window() && f->visible_r()) return;
  focus_home();
}

bool Focus_Keeper::give_back_focus(Fl_Widget* field) {
  if (!field || field->top_window() != main_.window()) return false;
  focus_home();
  return true;
}

void Focus_Keeper::watch_focus_cb(void* self) { static_cast<Focus_Keeper*>(self)->watch_focus(); }

void Focus_Keeper::watch_focus() {
  // A window that is hidden throws the focus away: none of its widgets
  // holds it any more. When that window was one of ours, the keyboard comes
  // home; when the desktop took the keyboard, it gives it back itself.
  if (Fl_Widget* f = Fl::focus()) {
    Fl_Window* w = f->top_window();
    if (!focus_window_ || focus_window_->widget() != w)
      focus_window_ = std::make_unique<Fl_Widget_Tracker>(w);
    return;
  }
  if (!focus_window_) return;
  // A control that went inactive threw it away too: its window stays watched.
  if (!focus_window_->deleted() && focus_window_->widget()->visible()) return;
  const bool was_main = !focus_window_->deleted() && focus_window_->widget() == main_.window();
  focus_window_.reset();
  if (!was_main) rest_focus();
}
