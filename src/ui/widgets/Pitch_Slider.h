#pragma once

#include <FL/Fl_Slider.H>

// The "Pitch" wheel: a horizontal slider that springs back to the centre
// when let go, unless it was grabbed with the right button.
class Pitch_Slider : public Fl_Slider {
 public:
  static constexpr int centre = 8192;
  static constexpr int top = 16383;

  Pitch_Slider(int x, int y, int w, int h, const char* label = nullptr);

  int handle(int event) override;
  bool hold() const { return hold_; }

 private:
  bool hold_ = false;
};
