/*
 * Shows the shared synchronisation log in its own window: the display is attached to the buffer
 * from sync_log_buffer().
 */
#include "ui/Sync_Log_Window.h"

#include <FL/Fl_Double_Window.H>

#include "midi/Sync_Log.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Text_Display.h"

namespace {
constexpr int margin = 5;
}

Sync_Log_Window::Sync_Log_Window() {
  window_ = new Fl_Double_Window(width, height, "Sync log");
  display_ = new Text_Display(margin, margin, width - 2 * margin, height - 2 * margin);
  window_->resizable(display_);
  window_->end();
  display_->mirror(&sync_log_buffer());
}

Sync_Log_Window::~Sync_Log_Window() {
  // Detach first: deleting the window also deletes the display, its child, while the buffer
  // belongs to the log.
  display_->mirror(nullptr);
  delete window_;
}

void Sync_Log_Window::show() { Window_Placement::show_window(window_); }

void Sync_Log_Window::show_end() { display_->show_end(true); }
