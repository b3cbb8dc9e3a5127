#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/Editor_UI.h"
#include "ui/Program_Panel.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Double_Window.h"

void Editor_UI::focus_home() {
  Browser* list = program_panel_->browser;
  // The list takes arrows, Enter and Space, but no letter or digit.
  if (list->visible_r() && list->active_r() && list->take_focus()) return;
  Fl::focus(main_window_);
}

void Editor_UI::rest_focus() {
  if (!main_window_->shown()) return;
  Fl_Widget* f = Fl::focus();
  if (f && f->top_window() != main_window_ && f->visible_r()) return;
  focus_home();
}

bool Editor_UI::give_back_focus(Fl_Widget* field) {
  if (!field || field->top_window() != main_window_) return false;
  focus_home();
  return true;
}

void Editor_UI::watch_focus_cb(void* self) { static_cast<Editor_UI*>(self)->watch_focus(); }

void Editor_UI::watch_focus() {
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
  const bool was_main = !focus_window_->deleted() && focus_window_->widget() == main_window_;
  focus_window_.reset();
  if (!was_main) rest_focus();
}
