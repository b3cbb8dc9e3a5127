#pragma once

#include <string>

class Fl_Button;
class Notice_Screen;
class Program_Panel;

// The program panel's target modes: while COPY or SAVE is down, a click in
// the program list marks where the program goes instead of loading one.
class Program_Target {
 public:
  Program_Target(Program_Panel& panel, Notice_Screen& notices) : panel_(panel), notices_(notices) {}

  // Which mode is down: 0 none, 32 COPY (copy the chosen program), 45 SAVE
  // (store the edit buffer).
  int code() const;
  // COPY or SAVE was pressed or released (the button shows the new state).
  void target_mode_changed(Fl_Button* which);
  // Releases SAVE, or else COPY, when one is down, with the button's action.
  void release();

 private:
  Program_Panel& panel_;
  Notice_Screen& notices_;
  std::string saved_filter_;
  bool filter_saved_ = false;
};
