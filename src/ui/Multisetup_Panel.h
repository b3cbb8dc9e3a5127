#pragma once

#include <FL/Fl_Group.H>

class Fl_Hold_Browser;
class Fl_Button;
class Fl_Input;

// The lower panel of the main tab's master face: the device's multisetups,
// loaded by choosing one, and the current multisetup stored under a name.
class Multisetup_Panel : public Fl_Group {
 public:
  static constexpr int name_length = 16;

  Multisetup_Panel(int x, int y, int w, int h);

  // Choosing a line loads that multisetup (after the dismiss question).
  void choose_line();
  // "Save": stores the current multisetup to the selected line's number.
  void save();

  Fl_Hold_Browser* browser;
  Fl_Input* save_as;
  Fl_Button* save_button;
  Fl_Button* load_button;
};
