#pragma once

#include <FL/Fl_Valuator.H>

#include "model/PWid.h"

class Value_Caption;

// A rotary parameter control drawn by the program. The value runs clockwise
// over one arc from the lower left (minimum) to the lower right (maximum);
// the scale marks, the pointer and the radial drag all use that arc.
class Fl_Knob : public Fl_Valuator, public PWid {
 public:
  // How a drag moves the knob (the "Knob job" preference).
  // The widget host's style chooses it. both_ways: each pixel right or up
  // adds one unit, each pixel left or down takes one away, counted from the
  // press (value at press + dx - dy), so whichever axis moved more decides
  // the direction and a change of axis never makes the value jump.
  enum Drag_Mode { radial = 0, horizontal = 1, vertical = 2, both_ways = 3 };
  static constexpr int drag_mode_count = 4;

  // The arc, in degrees clockwise from straight down.
  static constexpr double arc_start = 35.0;
  static constexpr double arc_end = 325.0;

  Fl_Knob(int x, int y, int w, int h, const char* label = nullptr);
  ~Fl_Knob() override;
  Fl_Knob(const Fl_Knob&) = delete;
  Fl_Knob& operator=(const Fl_Knob&) = delete;

  void set_id(int id, int layer) override;
  void set_value(int value) override;
  int get_value() override;
  int handle(int event) override;

  // Number of scale intervals (ticks + 1 marks are drawn).
  int ticks() const { return ticks_; }
  void ticks(int n) { ticks_ = n; }
  // Angle of a value on the arc; the value an angle stands for (clamped).
  double angle_of(double v) const;
  double value_at_angle(double degrees) const;

  // The value written under the knob's name, when the preference asks for
  // it and there is room (see Value_Caption); null until then.
  Value_Caption* value_caption() const { return caption_; }
  void value_caption(Value_Caption* c) { caption_ = c; }

 protected:
  // Where the knob is within a box; draw() and handle() both use it.
  struct Geometry {
    int cx, cy;  // centre
    int radius;  // of the knob face
  };
  Geometry geometry(int X, int Y, int W, int H) const;
  void draw(int X, int Y, int W, int H);
  int handle(int event, int X, int Y, int W, int H);
  void draw() override;

 private:
  void user_change(double v);
  void revert();
  void tell_lfo_rate(int v);
  // The value shown changed: the hover label and the caption follow it.
  void value_shown();
  int ticks_ = 12;
  bool no_value_ = false;
  // Where a horizontal or vertical drag started.
  int press_x_ = 0, press_y_ = 0;
  double press_value_ = 0;
  Value_Caption* caption_ = nullptr;
};
