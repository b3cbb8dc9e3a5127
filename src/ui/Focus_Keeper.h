#pragma once

#include <memory>

class Fl_Widget;
class Fl_Widget_Tracker;
class Main_Window;

// Where the keyboard rests in the main window: where no control takes typed
// characters, so that the single-key shortcuts work. It watches the focus
// while it lives: closing the window that held the keyboard sends it home.
class Focus_Keeper {
 public:
  explicit Focus_Keeper(Main_Window& main);
  ~Focus_Keeper();
  Focus_Keeper(const Focus_Keeper&) = delete;
  Focus_Keeper& operator=(const Focus_Keeper&) = delete;

  // The program list when it can be used, else the main window itself. A
  // focus in another shown window stays there.
  void rest_focus();
  // Enter or Escape in a text field of the main window: the keyboard goes
  // home, and true.
  bool give_back_focus(Fl_Widget* field);
  // The keyboard goes home whatever holds it.
  void focus_home();

 private:
  void watch_focus();
  static void watch_focus_cb(void* self);

  Main_Window& main_;
  // The window that held the keyboard when last seen.
  std::unique_ptr<Fl_Widget_Tracker> focus_window_;
};
