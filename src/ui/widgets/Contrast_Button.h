#pragma once

#include <FL/Fl_Button.H>

// A button whose fill changes at run time (a colour swatch, a tab tinted by
// a state): its label is drawn in the colour nearest to its label colour
// that stays readable on whatever the button is filled with at the moment.
class Contrast_Button : public Fl_Button {
 public:
  Contrast_Button(int x, int y, int w, int h, const char* label = nullptr);
  // The colour the label is drawn in now.
  Fl_Color drawn_label_colour() const;

 protected:
  void draw() override;
};
