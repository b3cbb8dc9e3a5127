#pragma once

#include <FL/Fl_Group.H>

class Browser;
class Fl_Button;
class Filter_Input;
class ROM_Choice;

// The "PROGRAM" panel of the lower right: the channel's program ROM and its
// programs, with a filter, and the COPY and SAVE modes in which a click in
// the list marks a target instead of loading the program.
class Program_Panel : public Fl_Group {
 public:
  Program_Panel(int x, int y, int w, int h);

  Fl_Button* copy;
  Fl_Button* save;
  Fl_Group* group;  // "PROGRAM", or "TARGET" while COPY or SAVE is down
  ROM_Choice* rom;
  Browser* browser;
  Filter_Input* filter;
};
