#pragma once

#include <functional>
#include <string>

class Fl_Box;
class Fl_Button;
class Fl_Double_Window;
class Fl_Progress;
class Fl_Widget;

// The "Synchronizing" window: progress of the name synchronisation, with
// "Cancel" and "Show log". It cannot be closed from the window manager: the
// synchronisation closes it when it ends. Built hidden.
class Sync_Window {
 public:
  static constexpr int width = 300;
  static constexpr int height = 115;

  Sync_Window();
  ~Sync_Window();
  Sync_Window(const Sync_Window&) = delete;
  Sync_Window& operator=(const Sync_Window&) = delete;

  Fl_Double_Window* window() const { return window_; }
  // Centred on the main window, 80 pixels below its top (the placement rule).
  void show();
  void hide();
  // The progress bar: its label, its maximum and its value.
  void set_label(const std::string& text);
  void set_maximum(int maximum);
  void set_value(int value);

  // "Show log": the lead shows the "Sync log" window.
  std::function<void()> on_show_log;

  Fl_Progress* progress() const { return progress_; }
  Fl_Button* cancel_button() const { return cancel_; }
  Fl_Button* show_log_button() const { return show_log_; }

 private:
  static void close_requested(Fl_Widget*, void*);
  static void cancel_pressed(Fl_Widget*, void*);
  static void show_log_pressed(Fl_Widget*, void* self);

  Fl_Double_Window* window_ = nullptr;
  Fl_Box* heading_ = nullptr;
  Fl_Progress* progress_ = nullptr;
  Fl_Button* cancel_ = nullptr;
  Fl_Button* show_log_ = nullptr;
  std::string label_;
};
