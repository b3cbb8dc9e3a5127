#pragma once

#include <functional>
#include <string>

#include "app/Sync_View.h"

class Fl_Box;
class Fl_Button;
class Fl_Double_Window;
class Fl_Progress;
class Fl_Widget;

// The "Synchronizing" window: progress of the name synchronisation, with
// "Cancel" and "Show log". It cannot be closed from the window manager: the
// synchronisation closes it when it ends. Built hidden. What it shows of
// the windows around it (the main window, the sync log) it asks its owner
// for through the callbacks below.
class Sync_Window : public Sync_View {
 public:
  static constexpr int width = 340;
  static constexpr int height = 115;

  Sync_Window();
  ~Sync_Window() override;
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

  void show_sync_window() override { show(); }
  void hide_sync_window() override;
  void set_sync_progress_label(const std::string& text) override { set_label(text); }
  void set_sync_progress_maximum(int maximum) override { set_maximum(maximum); }
  void set_sync_progress_value(int value) override { set_value(value); }
  void show_main_window() override;
  void show_sync_log_window() override;

  // "Show log": the lead shows the "Sync log" window.
  std::function<void()> on_show_log;
  // The main window comes to the front.
  std::function<void()> on_show_main;
  // The window was hidden at the end of a synchronisation: the keyboard
  // goes back where shortcuts work.
  std::function<void()> on_hidden;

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
