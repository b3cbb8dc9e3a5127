#pragma once

class Fl_Button;
class Fl_Check_Button;
class Fl_Double_Window;
class Fl_Widget;
class Text_Display;

// The "Message log" window: the message log's text, the four switches that
// say which lines it records, "CLEAR" and "SCRL LCK". Built hidden.
class Message_Log_Window {
 public:
  static constexpr int width = 490;
  static constexpr int height = 565;

  Message_Log_Window();
  ~Message_Log_Window();
  Message_Log_Window(const Message_Log_Window&) = delete;
  Message_Log_Window& operator=(const Message_Log_Window&) = delete;

  Fl_Double_Window* window() const { return window_; }
  void show();
  // The log changed: cursor to the end, and the view follows when scroll.
  void show_end(bool scroll);
  // The switches as the configuration has them.
  void set_log_switches(bool out_sysex, bool in_sysex, bool out_events, bool in_events);

  Text_Display* display() const { return display_; }
  // Index: 0 "IS", 1 "OS", 2 "IE", 3 "OE".
  Fl_Check_Button* log_switch(int i) const { return switches_[i]; }
  Fl_Button* clear_button() const { return clear_; }
  Fl_Button* scroll_lock_button() const { return scroll_lock_; }

 private:
  static void switch_changed(Fl_Widget* w, void* option);
  static void clear_pressed(Fl_Widget*, void*);
  static void scroll_lock_changed(Fl_Widget* w, void*);

  Fl_Double_Window* window_ = nullptr;
  Text_Display* display_ = nullptr;
  Fl_Check_Button* switches_[4] = {};
  Fl_Button* clear_ = nullptr;
  Fl_Button* scroll_lock_ = nullptr;
};
