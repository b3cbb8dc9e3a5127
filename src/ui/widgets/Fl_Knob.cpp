/*
 * Turns mouse, wheel and keyboard input into a parameter value and draws it as a pointer on a
 * scaled arc. User input goes through handle() to user_change(), which rounds, clamps and runs the
 * callback only if the value changed; set_value() is the program's way in and does not run the
 * callback itself. Drawing and the radial drag share geometry() and the same arc, so the pointer
 * follows the mouse. The LFO rate knobs also report to the widget host when their value is set or
 * read.
 */
#include "ui/widgets/Fl_Knob.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/Value_Caption.h"
#include "ui/widgets/Value_Label.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Rules.h"
#include "ui/widgets/Widget_Style.h"

namespace {

constexpr double pi = 3.14159265358979323846;

double radians(double degrees) { return degrees * pi / 180.0; }

// Point at an angle (clockwise from straight down) and distance from the centre.
void point_at(int cx, int cy, double degrees, double distance, double* px, double* py) {
  *px = cx - distance * std::sin(radians(degrees));
  *py = cy + distance * std::cos(radians(degrees));
}

}  // namespace

Fl_Knob::Fl_Knob(int x, int y, int w, int h, const char* label) : Fl_Valuator(x, y, w, h, label) {
  box(FL_NO_BOX);
  // set_id() copies the bounds in force when it runs into PWid::range, so a different range has to
  // be set before that call.
  bounds(0, 127);
  step(1);
}

Fl_Knob::~Fl_Knob() {
  // The caption refers back to this knob, so it has to hear that the knob is going.
  if (caption_) caption_->knob_gone();
}

void Fl_Knob::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  // The PWid:: prefix is needed because Fl_Valuator has a range() of its own.
  PWid::range.min = static_cast<int>(minimum());
  PWid::range.max = static_cast<int>(maximum());
  ticks_ = param_ticks(new_id);
  connect_parameter_callback(this, this);
}

void Fl_Knob::tell_lfo_rate(int v) {
  if (id == Param::lfo1_rate || id == Param::lfo2_rate)
    widget_host->lfo_rate_tempo_synced(table_layer(layer), id == Param::lfo1_rate ? 1 : 2, v < 0);
}

void Fl_Knob::set_value(int v) {
  if (v == Param::absent) {
    // The old number stays in value() and only the pointer goes, so a redraw is needed just on the
    // change into this state.
    if (!no_value_) redraw();
    no_value_ = true;
    return;
  }
  // value() does not redraw when the number is the same as before, so the return of the pointer is
  // asked for here.
  if (no_value_) redraw();
  no_value_ = false;
  value(clamp(static_cast<double>(v)));
  // Gets v as it came, before clamping, because the sign is what the host is told about.
  tell_lfo_rate(v);
  value_shown();
}

void Fl_Knob::value_shown() {
  Value_Label::follow(this);
  if (caption_) caption_->follow();
}

int Fl_Knob::get_value() {
  const int v = static_cast<int>(value());
  tell_lfo_rate(v);
  return v;
}

double Fl_Knob::angle_of(double v) const {
  const double lo = minimum(), hi = maximum();
  // An empty range would divide by zero below. With a range of 0 to 100, 0 lies at 35 degrees, 50
  // at 180 (straight up) and 100 at 325.
  if (hi == lo) return arc_start;
  return arc_start + (v - lo) / (hi - lo) * (arc_end - arc_start);
}

double Fl_Knob::value_at_angle(double degrees) const {
  // An angle in the gap at the bottom counts as the nearer end of the arc: 340 becomes 325, the
  // maximum.
  degrees = std::clamp(degrees, arc_start, arc_end);
  return minimum() + (degrees - arc_start) / (arc_end - arc_start) * (maximum() - minimum());
}

Fl_Knob::Geometry Fl_Knob::geometry(int X, int Y, int W, int H) const {
  const int side = std::min(W, H);
  // The face leaves room for the scale marks: a 48 by 48 box gives 24 - 6 - 1 = 17, and the marks
  // then reach out to 17 + 4 = 21. The radius never falls below 1.
  return {X + W / 2, Y + H / 2, std::max(side / 2 - side / 8 - 1, 1)};
}

void Fl_Knob::user_change(double v) {
  v = clamp(round(v));
  no_value_ = false;
  // value(v) tells whether the number changed, so a drag that stays within one step sends nothing.
  if (value(v)) do_callback();
}

void Fl_Knob::revert() {
  int v = 0;
  if (!revert_value(id, layer, &v)) return;
  set_value(v);
  // set_value() runs no callback, so the restored value is sent from here, even if it equals the
  // one shown.
  do_callback();
}

void Fl_Knob::draw() {
  draw_box();
  draw(x() + Fl::box_dx(box()), y() + Fl::box_dy(box()), w() - Fl::box_dw(box()),
       h() - Fl::box_dh(box()));
  draw_label();
  // The mark of the keyboard, for Tab and the arrow keys.
  if (Fl::focus() == this && visible_focus()) draw_focus();
}

void Fl_Knob::draw(int X, int Y, int W, int H) {
  const Geometry g = geometry(X, Y, W, H);
  const bool on = active_r();
  auto shade = [on](Fl_Color c) { return on ? c : fl_inactive(c); };
  // Scale: ticks + 1 marks over the arc.
  fl_color(shade(widget_host->style().scale_colour));
  // Ticks and outline as thick as the window's size makes its text.
  const int line = Ui_Scale::stroke(this, 1);
  fl_line_style(FL_SOLID, line);
  // At least one interval, since the loop divides by this number.
  const int marks = std::max(ticks_, 1);
  for (int i = 0; i <= marks; ++i) {
    const double a = arc_start + (arc_end - arc_start) * i / marks;
    double x1, y1, x2, y2;
    point_at(g.cx, g.cy, a, g.radius + line, &x1, &y1);
    point_at(g.cx, g.cy, a, g.radius + std::max(g.radius / 4, 2), &x2, &y2);
    fl_line(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
            static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)));
  }
  // Face.
  const int d = 2 * g.radius;
  fl_color(shade(widget_host->style().knob_colour));
  fl_pie(g.cx - g.radius, g.cy - g.radius, d, d, 0, 360);
  fl_color(shade(FL_DARK3));
  // Set again after the colour because on Windows FLTK loses the line style when the colour
  // changes.
  fl_line_style(FL_SOLID, line);
  fl_arc(g.cx - g.radius, g.cy - g.radius, d, d, 0, 360);
  // The line style is global to FLTK's drawing, so it goes back to the default before either way
  // out.
  fl_line_style(0);
  if (no_value_) return;  // nothing to point at
  // Pointer.
  double px, py, qx, qy;
  const double a = angle_of(value());
  point_at(g.cx, g.cy, a, g.radius * 0.25, &qx, &qy);
  point_at(g.cx, g.cy, a, g.radius * 0.9, &px, &py);
  // selection_color() is only a switch here: left at FLTK's default it gives the foreground
  // colour, otherwise the pointer is black.
  fl_color(shade(selection_color() == FL_BACKGROUND_COLOR ? FL_FOREGROUND_COLOR : FL_BLACK));
  fl_line_style(FL_SOLID | FL_CAP_ROUND, std::max(g.radius / 6, 2));
  fl_line(static_cast<int>(std::lround(qx)), static_cast<int>(std::lround(qy)),
          static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
  fl_line_style(0);
}

int Fl_Knob::handle(int event) {
  const int taken = handle(event, x() + Fl::box_dx(box()), y() + Fl::box_dy(box()),
                           w() - Fl::box_dw(box()), h() - Fl::box_dh(box()));
  Value_Label::track(this, event);
  if (caption_) caption_->follow();
  return taken;
}

int Fl_Knob::handle(int event, int X, int Y, int W, int H) {
  // Comes first, so an event taken for the right button never starts a drag.
  if (take_right_button(event, true, [this] { revert(); })) return 1;
  switch (event) {
    case FL_ENTER:
      focus_on_hover(this);
      return 1;
    case FL_LEAVE:
      return 1;
    case FL_FOCUS:
      if (id != Param::master_volume) show_touched(this, static_cast<int>(value()));
      redraw();
      return 1;
    case FL_UNFOCUS:
      redraw();
      return 1;
    case FL_PUSH:
      if (Fl::visible_focus()) take_focus();
      press_x_ = Fl::event_x();
      press_y_ = Fl::event_y();
      press_value_ = value();
      // Saves the value that handle_release() compares with, so it must run before the drag code
      // below can change the value.
      handle_push();
      [[fallthrough]];
    case FL_DRAG: {
      double v = value();
      const int drag_mode = widget_host->style().knob_drag_mode;
      if (drag_mode == horizontal) {
        // Counted from the press and not from the last event, so rounding does not add up. A
        // pointer that went past the end must come back as far before the knob moves.
        v = press_value_ + (Fl::event_x() - press_x_);
      } else if (drag_mode == vertical) {
        v = press_value_ + (press_y_ - Fl::event_y());
      } else if (drag_mode == both_ways) {
        v = press_value_ + (Fl::event_x() - press_x_) + (press_y_ - Fl::event_y());
      } else {
        const Geometry g = geometry(X, Y, W, H);
        const int dx = Fl::event_x() - g.cx, dy = Fl::event_y() - g.cy;
        // The centre itself has no angle.
        if (dx == 0 && dy == 0) return 1;
        // With these arguments the angle runs clockwise from straight down, as in point_at(): a
        // pointer directly left of the centre gives 90, one directly right gives -90, which
        // becomes 270.
        double a = std::atan2(-static_cast<double>(dx), static_cast<double>(dy)) * 180.0 / pi;
        if (a < 0) a += 360.0;
        // Stay on the side of the gap the knob is on, so it does not jump
        // from one end to the other.
        const double current = angle_of(value());
        while (a - current > 180.0) a -= 360.0;
        while (a - current < -180.0) a += 360.0;
        // With the knob at its maximum (325) and the pointer at 10 degrees, the loops turn 10 into
        // 370 and the clamp makes that 325, so the knob stays at its maximum.
        v = value_at_angle(a);
      }
      user_change(v);
      return 1;
    }
    case FL_RELEASE:
      handle_release();
      return 1;
    case FL_MOUSEWHEEL: {
      const int n = wheel_notches(this);
      if (n == 0) return 0;
      // A step of 0 means continuous in FLTK, so one notch then counts as 1.
      user_change(value() + n * (step() > 0 ? step() : 1));
      return 1;
    }
    case FL_KEYBOARD: {
      const bool shift = Fl::event_state(FL_SHIFT) != 0;
      const double unit = step() > 0 ? step() : 1;
      switch (Fl::event_key()) {
        case FL_Up:
          // Shift asks for 0, which user_change() clamps: a range of 1 to 16 gives 1.
          user_change(shift ? 0 : value() + unit);
          return 1;
        case FL_Down:
          user_change(shift ? 0 : value() - unit);
          return 1;
        case FL_Left:
          // Without Shift the key is left unused, so FLTK can move the focus with it.
          if (!shift) return 0;
          user_change(minimum());
          return 1;
        case FL_Right:
          if (!shift) return 0;
          user_change(maximum());
          return 1;
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}
