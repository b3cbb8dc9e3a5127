#pragma once

#include <FL/Fl_Button.H>

// A button that ignores drags: once pressed it stays pressed until released,
// wherever the pointer goes.
class Fixed_Button : public Fl_Button {
 public:
  Fixed_Button(int x, int y, int w, int h, const char* label = nullptr);
  int handle(int event) override;
};
