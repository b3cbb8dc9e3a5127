#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Notices.h"

class Fl_Box;
class Fl_Window;
class Notice_Window;
class Question_Dialog;
class Scheduler;

// The screen's notices: the main window's status line, the alert and
// message boxes, the notice that stays and the question box.
class Notice_Screen : public Notices {
 public:
  // status_line and main_window belong to the main window, which outlives
  // this.
  Notice_Screen(Fl_Box* status_line, Fl_Window* main_window);
  ~Notice_Screen() override;

  // The status line shows a message for 1.5 s.
  void status(const std::string& text) override;
  void alert(const std::string& text) override;
  void message(const std::string& text) override;
  void show_notice(const std::string& text) override;
  int choice(const std::string& question, const std::string& b0, const std::string& b1,
             const std::string& b2) override;
  void flush() override;

  // What the status line shows between messages (a bank device's name);
  // empty for nothing.
  void set_resting_status(const std::string& text);
  // The text the status line shows now (empty when cleared).
  std::string status_text() const { return status_; }
  // The notice that stays until it is closed (show_notice).
  Notice_Window* notice_window() const { return notice_.get(); }
  // The box every question of choice() is asked in.
  Question_Dialog* question_dialog();

  // Tests answer the questions: given the question, the button index.
  std::function<int(const std::string& question)> answer_seam;
  // Tests read the alerts and notices instead of the modal boxes: given
  // "alert" or "message" and the text.
  std::function<void(const std::string& kind, const std::string& text)> notice_seam;

 private:
  static void clear_status(void* data);
  // A notice given before the main window was shown waits for it.
  static void show_pending_notice(void* data);

  Fl_Box* status_line_;
  Fl_Window* main_window_;
  std::unique_ptr<Notice_Window> notice_;
  std::unique_ptr<Question_Dialog> question_dialog_;
  std::string status_;
  std::string resting_;
  Scheduler* timer_scheduler_ = nullptr;  // where the timeouts went
};
