#pragma once

#include <functional>
#include <string>

class Fl_Box;
class Fl_Button;
class Fl_Double_Window;
class Fl_Progress;
class Fl_Widget;

// The progress window of a long whole-device transfer (a backup, a
// restore): the item being worked on, a bar of the count done, and
// "Cancel". It does not block the event loop: the transfer runs on the
// toolkit's timeouts and looks at cancelled() between items. Like the
// "Synchronizing" window it cannot be closed from the window manager (the
// transfer would go on unseen); Escape and the close button count as
// "Cancel". Built hidden.
class Progress_Window {
 public:
  static constexpr int width = 460;
  static constexpr int height = 115;

  Progress_Window();
  ~Progress_Window();
  Progress_Window(const Progress_Window&) = delete;
  Progress_Window& operator=(const Progress_Window&) = delete;

  // Opens the window (the first call; the cancel flag starts clear) or
  // updates it: title, item text, done of total.
  void show(const std::string& title, const std::string& item, int done, int total);
  // The same for work whose total is not known beforehand (the files of a
  // folder being read): the bar stays empty and shows count instead.
  void show_count(const std::string& title, const std::string& item, const std::string& count);
  void hide();
  bool shown() const;
  // True once "Cancel" was pressed since the window opened.
  bool cancelled() const { return cancelled_; }

  // Called at once when "Cancel" is pressed (work on another thread can
  // stop without waiting to look).
  std::function<void()> on_cancel;

  Fl_Double_Window* window() const { return window_; }
  Fl_Box* item_box() const { return item_; }
  Fl_Progress* progress() const { return progress_; }
  Fl_Button* cancel_button() const { return cancel_; }

 private:
  static void close_requested(Fl_Widget*, void* self);
  static void cancel_pressed(Fl_Widget*, void* self);
  void cancel();

  Fl_Double_Window* window_ = nullptr;
  Fl_Box* item_ = nullptr;
  Fl_Progress* progress_ = nullptr;
  Fl_Button* cancel_ = nullptr;
  std::string title_;
  std::string item_text_;
  std::string count_text_;
  bool cancelled_ = false;
};
