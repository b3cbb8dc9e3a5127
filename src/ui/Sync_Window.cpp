/*
 * Shows how far a synchronisation has come and passes the user's wishes on. The synchronising code
 * drives it through Sync_View: it opens the window, sets label, maximum and value, and hides it at
 * the end. In the other direction "Cancel" goes straight to the global device object, while the
 * log and the main window are reached through callbacks the owner may leave empty.
 */
#include "ui/Sync_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>

#include "app/Context.h"
#include "device/PXK.h"
#include "ui/Label_Fit.h"
#include "ui/Window_Placement.h"

namespace {
constexpr int label_size = 12;
}  // namespace

Sync_Window::Sync_Window() {
  window_ = new Fl_Double_Window(width, height, "Synchronizing");
  // Replaces the toolkit's default callback, which would hide the window.
  window_->callback(close_requested);
  heading_ = new Fl_Box(10, 8, width - 20, 20, "Please wait. This may take a few minutes.");
  heading_->labelsize(13);
  progress_ = new Fl_Progress(10, 38, width - 20, 25);
  progress_->minimum(0);
  progress_->maximum(1);
  progress_->value(0);
  progress_->labelsize(label_size);
  progress_->selection_color(FL_SELECTION_COLOR);
  cancel_ = new Fl_Button(width / 2 - 90, 78, 80, 25, "Cancel");
  cancel_->callback(cancel_pressed);
  show_log_ = new Fl_Button(width / 2 + 10, 78, 80, 25, "Show log");
  show_log_->callback(show_log_pressed, this);
  window_->end();
  window_->set_non_modal();
}

Sync_Window::~Sync_Window() { delete window_; }

void Sync_Window::show() { Window_Placement::show_window_placed_again(window_); }

void Sync_Window::hide() { window_->hide(); }

void Sync_Window::set_label(const std::string& text) {
  // Kept in a member because the bar stores just the pointer to its text.
  label_ = text;
  progress_->label(label_.c_str());
  // A long ROM name must not push the label out of the bar.
  fit_label_size(progress_, label_size);
  progress_->redraw();
}

void Sync_Window::set_maximum(int maximum) {
  // A maximum of 0 or less becomes 1, so the bar's range, which starts at 0, is never empty.
  progress_->maximum(maximum > 0 ? static_cast<float>(maximum) : 1.0f);
  progress_->redraw();
}

void Sync_Window::set_value(int value) {
  progress_->value(static_cast<float>(value));
  progress_->redraw();
}

// The window manager's close button (and Escape) do nothing: the
// synchronisation would go on unseen, with no way back to "Cancel".
void Sync_Window::close_requested(Fl_Widget*, void*) {}

// Asks the synchronisation to stop but does not hide the window; that is left to
// hide_sync_window(). Without a device object the press has no effect.
void Sync_Window::cancel_pressed(Fl_Widget*, void*) {
  if (pxk) pxk->names().cancel();
}

void Sync_Window::show_log_pressed(Fl_Widget*, void* self) {
  auto* s = static_cast<Sync_Window*>(self);
  if (s->on_show_log) s->on_show_log();
}

void Sync_Window::hide_sync_window() {
  // Hidden first, so that on_hidden finds the window already gone when it moves the keyboard
  // focus.
  hide();
  if (on_hidden) on_hidden();
}

void Sync_Window::show_main_window() {
  if (on_show_main) on_show_main();
}

void Sync_Window::show_sync_log_window() {
  if (on_show_log) on_show_log();
}
