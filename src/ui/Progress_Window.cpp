/*
 * Builds a small window with an item line, a bar and one button, and refreshes them on each
 * progress report. Every report goes through show(), which also opens the window when it is
 * hidden; show_count() then puts its own text on the bar. The button and the window's close both
 * end in cancel(), which sets the flag but leaves the window up until the owner calls hide().
 */
#include "ui/Progress_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>

#include "ui/Label_Fit.h"
#include "ui/Window_Placement.h"

namespace {
constexpr int margin = 10;
constexpr int item_y = 8;
constexpr int item_h = 20;
constexpr int bar_y = 36;
constexpr int bar_h = 25;
constexpr int button_w = 90;
constexpr int button_h = 25;
constexpr int button_y = 76;
constexpr int item_size = 13;
constexpr int count_size = 12;
}  // namespace

Progress_Window::Progress_Window() {
  window_ = new Fl_Double_Window(width, height, "Progress");
  window_->callback(close_requested, this);
  item_ = new Fl_Box(margin, item_y, width - 2 * margin, item_h);
  item_->labelsize(item_size);
  item_->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
  progress_ = new Fl_Progress(margin, bar_y, width - 2 * margin, bar_h);
  progress_->minimum(0);
  progress_->maximum(1);
  progress_->value(0);
  progress_->labelsize(count_size);
  progress_->selection_color(FL_SELECTION_COLOR);
  cancel_ = new Fl_Button((width - button_w) / 2, button_y, button_w, button_h, "Cancel");
  cancel_->callback(cancel_pressed, this);
  window_->end();
  window_->set_non_modal();
}

// The toolkit's window deletes its child widgets too, so they need no delete of their own.
Progress_Window::~Progress_Window() { delete window_; }

void Progress_Window::show(const std::string& title, const std::string& item, int done, int total) {
  // A hidden window means a new run. While it is open the flag stays, so later progress reports
  // cannot undo a cancel.
  if (!window_->shown()) {
    cancelled_ = false;
    cancel_->activate();
  }
  if (title != title_) {
    title_ = title;
    window_->copy_label(title_.c_str());
  }
  item_text_ = item;
  // The toolkit keeps just the pointer given to label(), so the text has to live in a member, not
  // in the argument.
  item_->label(item_text_.c_str());
  fit_label_size(item_, item_size);
  // Keeps the bar's range valid: 0 of 0 shows as "0 of 1", and 7 of 5 as "5 of 5".
  if (total < 1) total = 1;
  if (done < 0) done = 0;
  if (done > total) done = total;
  progress_->maximum(static_cast<float>(total));
  progress_->value(static_cast<float>(done));
  count_text_ = std::to_string(done) + " of " + std::to_string(total);
  progress_->label(count_text_.c_str());
  fit_label_size(progress_, count_size);
  item_->redraw();
  progress_->redraw();
  if (!window_->shown()) Window_Placement::show_window_placed_again(window_);
}

void Progress_Window::show_count(const std::string& title, const std::string& item,
                                 const std::string& count) {
  // Opens the window and empties the bar; the "0 of 1" this leaves is replaced below.
  show(title, item, 0, 1);
  count_text_ = count;
  progress_->label(count_text_.c_str());
  fit_label_size(progress_, count_size);
}

void Progress_Window::hide() { window_->hide(); }

bool Progress_Window::shown() const { return window_->shown() != 0; }

void Progress_Window::cancel() {
  // The transfer stops at the next item; the button shows it was heard.
  cancelled_ = true;
  cancel_->deactivate();
  if (on_cancel) on_cancel();
}

void Progress_Window::close_requested(Fl_Widget*, void* self) {
  static_cast<Progress_Window*>(self)->cancel();
}

void Progress_Window::cancel_pressed(Fl_Widget*, void* self) {
  static_cast<Progress_Window*>(self)->cancel();
}
