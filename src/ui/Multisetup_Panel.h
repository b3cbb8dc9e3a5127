#pragma once

#include <FL/Fl_Group.H>

#include <string>
#include <vector>

#include "app/Setup_View.h"

class Fl_Hold_Browser;
class Fl_Button;
class Fl_Input;

// The lower panel of the main tab's master face: the device's multisetups,
// loaded by choosing one, and the current multisetup stored under a name.
class Multisetup_Panel : public Fl_Group, public Setup_View {
 public:
  static constexpr int name_length = 16;

  Multisetup_Panel(int x, int y, int w, int h);

  // Choosing a line loads that multisetup (after the dismiss question).
  void choose_line();
  // "Save": stores the current multisetup to the selected line's number.
  void save();

  void set_setup_names(const std::vector<std::string>& lines) override;
  void select_setup_line(int line) override;
  void set_setup_line(int line, const std::string& text) override;
  void set_setup_browser_active(bool on) override;
  void set_setup_name_field(const std::string& name) override;

  Fl_Hold_Browser* browser;
  Fl_Input* save_as;
  Fl_Button* save_button;
  Fl_Button* load_button;
};
