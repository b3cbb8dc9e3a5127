#pragma once

#include <FL/Fl_Group.H>

#include <functional>
#include <string>

class Browser;
class Button;
class Filter_Input;
class Fl_Button;
class Fl_Knob;
class Group;
class ROM_Choice;

// "MASTER ARPEGGIATOR" of the main tab's master face: the multisetup's
// arpeggiator (641-661) with the same controls as a program's, and its
// "PATTERN" group (ROM, pattern list, filter, "COPY", "EDIT").
class TS_Master_Arp : public Fl_Group {
 public:
  static constexpr int pattern_mode = 7;

  TS_Master_Arp(int x, int y, int w, int h);

  // The pattern controls (ROM, list, filter, speed) are usable only in
  // "Pattern" mode.
  void show_mode(int mode);
  // Only user patterns can be edited.
  void set_edit_active(bool on);
  // Models with a single arpeggiator delay: no "Post D", "Pre D" is "Delay".
  void set_post_delay_shown(bool on);
  void set_pre_delay_label(const std::string& label);

  std::function<void()> on_copy;
  std::function<void()> on_edit;

  Button* active;
  Button* sync;
  Button* thru;
  Button* latch;
  Group* mode;
  Group* speed;
  Group* recycle;
  Fl_Knob* pre_delay;
  Fl_Knob* post_delay;
  ROM_Choice* rom;
  Browser* browser;
  Filter_Input* filter;
  Fl_Button* copy;
  Fl_Button* edit;

 private:
  std::string pre_delay_label_;
};
