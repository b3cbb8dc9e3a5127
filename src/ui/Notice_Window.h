#pragma once

#include <string>

class Fl_Box;
class Fl_Button;
class Fl_Double_Window;
class Fl_Widget;
class Fl_Window;

// A notice that stays until the user closes it: what happened (a damaged
// file moved or copied aside, with its full path), an "i" like the
// toolkit's message box and "Close". Unlike the toolkit's message box it
// runs no loop of its own and blocks no window, so the synchronisation and
// its own questions go on while it is read; and it is put back above the
// main window whenever that comes forward (raise()). A second notice while
// one is shown is added below it; the same text twice is shown once. Built
// hidden.
class Notice_Window {
 public:
  // Room around the text and for the button.
  static constexpr int margin = 12;
  static constexpr int icon_size = 50;
  static constexpr int button_w = 90;
  static constexpr int button_h = 25;
  static constexpr int text_size = 13;
  static constexpr int min_text_w = 300;
  static constexpr int max_text_w = 900;

  Notice_Window();
  ~Notice_Window();
  Notice_Window(const Notice_Window&) = delete;
  Notice_Window& operator=(const Notice_Window&) = delete;

  // Takes the text (added to what is shown, unless it is there already);
  // shows the window above over when over is shown, else keeps the text
  // until show_pending().
  void show(const std::string& text, Fl_Window* over);
  // Shows a notice that waited for over to be shown; false while it waits.
  bool show_pending(Fl_Window* over);
  bool pending() const { return !text_.empty() && !shown(); }
  // A shown notice comes back to the top.
  void raise();
  // "Close", Escape and the window manager's close button: hidden, the
  // text forgotten.
  void close();
  bool shown() const;
  const std::string& text() const { return text_; }

  Fl_Double_Window* window() const { return window_; }
  Fl_Box* text_box() const { return text_box_; }
  Fl_Button* close_button() const { return close_; }

 private:
  static void close_pressed(Fl_Widget*, void* self);
  // Sizes the window to the text.
  void layout();
  void map(Fl_Window* over);

  Fl_Double_Window* window_ = nullptr;
  Fl_Box* icon_ = nullptr;
  Fl_Box* text_box_ = nullptr;
  Fl_Button* close_ = nullptr;
  std::string text_;
  std::string label_;  // the text as the toolkit shows it ("@" doubled)
};
