/*
 * Puts messages on the status line, in modal boxes and in a notice window that stays. A status
 * message gives way to the resting text after a timeout, and an empty status_ marks that the
 * resting text is showing. Timeouts carry this object as their data, so the scheduler that took
 * them is remembered and the destructor removes them there.
 */
#include "ui/Notice_Screen.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include "app/Context.h"
#include "app/Scheduler.h"
#include "ui/Literal_Text.h"
#include "ui/Notice_Window.h"
#include "ui/Question_Dialog.h"

namespace {

constexpr double status_seconds = 1.5;
constexpr double pending_notice_seconds = 0.1;

}  // namespace

Notice_Screen::Notice_Screen(Fl_Box* status_line, Fl_Window* main_window)
    : status_line_(status_line),
      main_window_(main_window),
      notice_(std::make_unique<Notice_Window>()) {}

Notice_Screen::~Notice_Screen() {
  // The timeouts go from the scheduler they were added to, which may no
  // longer be the program's (tests swap it).
  if (timer_scheduler_) {
    timer_scheduler_->remove_timeout(clear_status, this);
    timer_scheduler_->remove_timeout(show_pending_notice, this);
  }
}

void Notice_Screen::clear_status(void* data) {
  auto* self = static_cast<Notice_Screen*>(data);
  self->status_.clear();
  self->status_line_->copy_label(Literal_Text::of(self->resting_).c_str());
  self->status_line_->redraw();
}

void Notice_Screen::set_resting_status(const std::string& text) {
  resting_ = text;
  // A message on show is not overwritten; clear_status() brings up the new resting text when its
  // time is over.
  if (status_.empty()) {
    status_line_->copy_label(Literal_Text::of(resting_).c_str());
    status_line_->redraw();
  }
}

void Notice_Screen::status(const std::string& text) {
  status_ = text;
  status_line_->copy_label(Literal_Text::of(text.empty() ? resting_ : text).c_str());
  status_line_->redraw();
  // Without a scheduler nothing clears the message, and it stays until the next call.
  if (!scheduler) return;
  timer_scheduler_ = scheduler;
  // The timeout of an earlier message goes first, or it would cut this one short: a second message
  // 1.0 s after the first stays until 2.5 s, not 1.5 s.
  scheduler->remove_timeout(clear_status, this);
  if (!text.empty()) scheduler->add_timeout(status_seconds, clear_status, this);
}

// The boxes show file and program names: every text goes in literally.
void Notice_Screen::alert(const std::string& text) {
  if (notice_seam) return notice_seam("alert", text);
  fl_alert("%s", Literal_Text::of(text).c_str());
}

void Notice_Screen::message(const std::string& text) {
  if (notice_seam) return notice_seam("message", text);
  fl_message("%s", Literal_Text::of(text).c_str());
}

int Notice_Screen::choice(const std::string& question, const std::string& b0, const std::string& b1,
                          const std::string& b2) {
  // With the seam set no dialog is created, and the button labels are not used.
  if (answer_seam) return answer_seam(question);
  return question_dialog()->ask(question, b0, b1, b2);
}

Question_Dialog* Notice_Screen::question_dialog() {
  // Created at the first question and then kept for later ones.
  if (!question_dialog_) question_dialog_ = std::make_unique<Question_Dialog>();
  return question_dialog_.get();
}

// Lets FLTK handle waiting events and redraws, so that a status just set can appear during long
// work.
void Notice_Screen::flush() { Fl::check(); }

void Notice_Screen::show_notice(const std::string& text) {
  notice_->show(text, main_window_);
  if (!notice_->pending() || !scheduler) return;
  // Said before the main window is shown (at start-up): the notice comes
  // up over it once it is there, not under it.
  timer_scheduler_ = scheduler;
  // At most one waiting timeout is kept, however many notices are given before the window is
  // shown.
  scheduler->remove_timeout(show_pending_notice, this);
  scheduler->add_timeout(pending_notice_seconds, show_pending_notice, this);
}

void Notice_Screen::show_pending_notice(void* data) {
  auto* self = static_cast<Notice_Screen*>(data);
  // Tries again every 0.1 s until show_pending() returns true, after which no new timeout is set.
  if (!self->notice_->show_pending(self->main_window_) && self->timer_scheduler_)
    self->timer_scheduler_->repeat_timeout(pending_notice_seconds, show_pending_notice, self);
}
