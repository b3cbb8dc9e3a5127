/*
 * The button of each press decides whether the slider holds; releasing one that does not hold
 * recentres the value and fires the callback again with it.
 */
#include "ui/widgets/Pitch_Slider.h"

#include <FL/Fl.H>

Pitch_Slider::Pitch_Slider(int x, int y, int w, int h, const char* label)
    : Fl_Slider(x, y, w, h, label) {
  type(FL_HOR_NICE_SLIDER);
  Fl_Valuator::range(0, top);
  Fl_Valuator::step(1);
  value(centre);
}

int Pitch_Slider::handle(int event) {
  if (event == FL_PUSH) hold_ = Fl::event_button() == FL_RIGHT_MOUSE;
  const int used = Fl_Slider::handle(event);
  if (event == FL_RELEASE && !hold_) {
    value(centre);
    do_callback();
  }
  return used;
}
