#pragma once

#include <FL/Fl_Double_Window.H>

#include <functional>
#include <string>

class DND_Box;

// The program's window class. A character typed into one of its text
// fields stays there (never a shortcut of the window), and Tab from the
// window itself goes to its first control. The main window adds to it: the
// audition note on the b key, the panel swap on f, the drop box shown while
// a file is dragged over it, where the keyboard goes when the window gets
// it, and a report of its size (the byte traces show only at the default
// size).
class Double_Window : public Fl_Double_Window {
 public:
  Double_Window(int w, int h, const char* title = nullptr);

  // Key b pressed (true) or released (false); auto-repeat is filtered out.
  std::function<void(bool down)> on_audition_key;
  // Key f.
  std::function<void()> on_panel_key;
  // The window got the keyboard (the desktop gave it back, or it was
  // shown): the owner puts the focus where the shortcuts work. Unset, the
  // toolkit's rule applies (the first control that takes it).
  std::function<void()> on_focus;
  // The window's size changed.
  std::function<void(int w, int h)> on_resize;
  // A file was dropped: the text as the desktop delivered it.
  std::function<void(const std::string& text)> on_drop;

  // The drop box that covers the window during a drag (none: drops are
  // not taken).
  void set_drop_box(DND_Box* box) { drop_box_ = box; }

  // While a program is awaited the window stays drawn but takes no input.
  void block_input(bool blocked) { input_blocked_ = blocked; }
  bool input_blocked() const { return input_blocked_; }

  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;

 private:
  bool focus_first_control(bool backwards);

  bool key_b_down_ = false;
  bool drop_expected_ = false;
  bool input_blocked_ = false;
  DND_Box* drop_box_ = nullptr;
};
