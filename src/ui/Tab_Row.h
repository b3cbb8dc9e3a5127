#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>

// The main window's row of tabs: "&Keyb.", the six editor tabs with each
// voice's mute and solo, and the "Maste&r", "P/&FX" and "&Links" toggles.
// The byte traces sit in the gaps left for them (scope_x).
class Tab_Row : public Fl_Group {
 public:
  static constexpr int tabs = 6;  // Main, Voice 1-4, Program
  static constexpr int voices = 4;
  static constexpr int height = 22;

  Tab_Row(int x, int y, int w);

  // Left edge of the incoming (0) and outgoing (1) byte trace.
  int scope_x(int which) const;

  // The tab pressed first (0-5), -1 when none.
  int pressed_tab() const;
  // Presses tab i and releases the others.
  void press_tab(int i);

  Fl_Button* keyboard;
  Fl_Button* tab[tabs];
  Fl_Group* tab_group;
  Fl_Button* mute[voices];
  Fl_Button* solo[voices];
  Fl_Button* master;
  Fl_Button* panels;  // "P/&FX"
  Fl_Button* links;
};

// A tab button: a radio button. The voice tabs leave their label's digit to
// the Window menu (which already selects the tab), so that Alt+1 ... Alt+4
// reach the solo buttons; Main and Program keep their letter (also with
// Alt).
class Tab_Button : public Fl_Button {
 public:
  Tab_Button(int x, int y, int w, int h, const char* label);
  int handle(int event) override;
};
