#pragma once

#include <FL/Fl_Input.H>

// A text field whose Enter selects from the start to the cursor, so the next
// typing replaces what was taken; in the main window Enter and Escape also
// give the keyboard back. max_length 0 means no limit.
class Input : public Fl_Input {
 public:
  Input(int x, int y, int w, int h, const char* label = nullptr, int max_length = 0);
  int handle(int event) override;
};
