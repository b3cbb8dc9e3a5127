#pragma once

class Fl_Double_Window;
class Text_Display;

// The "Sync log" window: the synchronisation reports and the notes about
// SysEx the program could not use. Built hidden.
class Sync_Log_Window {
 public:
  static constexpr int width = 490;
  static constexpr int height = 625;

  Sync_Log_Window();
  ~Sync_Log_Window();
  Sync_Log_Window(const Sync_Log_Window&) = delete;
  Sync_Log_Window& operator=(const Sync_Log_Window&) = delete;

  Fl_Double_Window* window() const { return window_; }
  void show();
  // The log changed: the view moves to its end.
  void show_end();
  Text_Display* display() const { return display_; }

 private:
  Fl_Double_Window* window_ = nullptr;
  Text_Display* display_ = nullptr;
};
