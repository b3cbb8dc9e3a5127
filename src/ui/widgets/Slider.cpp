/*
 * Runs a vertical slider on one of two scales, picked by the bound id. For the layer volume the
 * toolkit's value() is a cubed position that set_value(), shown_value() and user_change() convert
 * from and to dB; for other ids it is the parameter itself. Wheel, volume keys and revert go
 * through user_change(), which moves the knob and fires the callback, while reported_db_ lets
 * get_value() hold back a dB already given or reported. set_id() has to come before set_value(),
 * since the id decides the scale.
 */
#include "ui/widgets/Slider.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

#include "model/Param.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/Value_Label.h"
#include "ui/widgets/Widget_Rules.h"

namespace {

long long cube(int n) { return static_cast<long long>(n) * n * n; }

// Layer volume ticks every 6 dB from -66 to +6, heavy at 0.
constexpr int volume_tick_first = -66;
constexpr int volume_tick_last = 6;
constexpr int volume_tick_step = 6;
// Other sliders: five evenly spaced ticks, the middle one heavy.
constexpr int plain_ticks = 5;

}  // namespace

Slider::Slider(int x, int y, int w, int h, const char* label) : Fl_Slider(x, y, w, h, label) {
  type(FL_VERT_NICE_SLIDER);
  step(1);
}

bool Slider::is_volume() const { return id == Param::layer_volume; }

int Slider::cube_root(long long position) {
  if (position <= 0) return 0;
  // The floating-point root is a first guess that the two loops correct to the largest r whose
  // cube fits. For 592703 the guess is 84, but 84^3 is 592704, so r drops to 83.
  int r = static_cast<int>(std::llround(std::cbrt(static_cast<double>(position))));
  while (r > 0 && cube(r) > position) --r;
  while (cube(r + 1) <= position) ++r;
  return r;
}

void Slider::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  if (is_volume()) {
    // The bounds run from 106^3 = 1191016 at the top to 0 at the bottom, while PWid::range stays
    // in dB.
    bounds(static_cast<double>(cube(db_max - db_min)), 0);
    PWid::range.min = db_min;
    PWid::range.max = db_max;
  } else {
    // The bounds may be given with the larger one first, so they are put in order here.
    PWid::range.min = static_cast<int>(std::min(minimum(), maximum()));
    PWid::range.max = static_cast<int>(std::max(minimum(), maximum()));
  }
  connect_parameter_callback(this, this);
}

void Slider::set_value(int v) {
  // An absent value leaves the old position and reported_db_ alone; draw() then leaves out the
  // knob until a value arrives or user_change() runs.
  no_value_ = v == Param::absent;
  if (no_value_) {
    redraw();
    return;
  }
  if (is_volume()) {
    v = std::clamp(v, db_min, db_max);
    // Counts as already reported, so get_value() does not send a value back that came from the
    // model.
    reported_db_ = v;
    value(static_cast<double>(cube(v - db_min)));
  } else {
    value(clamp(v));
  }
  redraw();
  Value_Label::follow(this);
}

int Slider::shown_value() const {
  // Positions between two dB steps show the lower one: 592703 gives 83 - 96 = -13, 592704 gives
  // -12.
  if (is_volume()) return cube_root(std::llround(value())) + db_min;
  return static_cast<int>(value());
}

int Slider::get_value() {
  if (!is_volume()) return static_cast<int>(value());
  const int db = shown_value();
  // A short drag can stay within one dB, so many positions would otherwise report the same number
  // again.
  if (db == reported_db_) return Param::absent;
  reported_db_ = db;
  return db;
}

void Slider::user_change(int v) {
  no_value_ = false;
  if (is_volume()) {
    v = std::clamp(v, db_min, db_max);
    if (v == shown_value() && v == reported_db_) return;
    value(static_cast<double>(cube(v - db_min)));
    // Not remembered: the callback's get_value() reports it.
    if (v == reported_db_) reported_db_ = db_min - 1;
  } else {
    v = std::clamp(v, PWid::range.min, PWid::range.max);
    // value() returns 0 when nothing changed, so pushing against an end of the range fires no
    // callback.
    if (!value(v)) return;
  }
  redraw();
  do_callback();
}

void Slider::revert() {
  int v = 0;
  if (revert_value(id, layer, &v)) user_change(v);
}

int Slider::handle(int event) {
  // The event is answered first, so the label is updated after the value has moved.
  const int taken = respond(event);
  Value_Label::track(this, event);
  return taken;
}

int Slider::respond(int event) {
  if (take_right_button(event, false, [this] { revert(); })) return 1;
  switch (event) {
    case FL_ENTER:
      focus_on_hover(this);
      Fl_Slider::handle(event);
      return 1;
    case FL_FOCUS:
      if (id != Param::master_volume) show_touched(this, shown_value());
      Fl_Slider::handle(event);
      return 1;
    case FL_MOUSEWHEEL: {
      const int n = wheel_notches(this);
      // Returning 0 leaves the event unused, free for another widget.
      if (n == 0) return 0;
      if (is_volume())
        user_change(shown_value() + n);
      else
        user_change(shown_value() + n * static_cast<int>(step() > 0 ? step() : 1));
      return 1;
    }
    case FL_KEYBOARD:
      // The volume needs its own keys because one dB is not a fixed distance: from -12 to -11 dB
      // the position moves from 84^3 to 85^3, which is 21421 units. With Shift, Up and Down both
      // go to 0 dB, Left to the lowest and Right to the highest value.
      if (is_volume()) {
        const bool shift = Fl::event_state(FL_SHIFT) != 0;
        switch (Fl::event_key()) {
          case FL_Up:
            user_change(shift ? 0 : shown_value() + 1);
            return 1;
          case FL_Down:
            user_change(shift ? 0 : shown_value() - 1);
            return 1;
          case FL_Left:
            if (!shift) return 0;
            user_change(db_min);
            return 1;
          case FL_Right:
            if (!shift) return 0;
            user_change(db_max);
            return 1;
          default:
            return 0;
        }
      }
      break;
    default:
      break;
  }
  return Fl_Slider::handle(event);
}

void Slider::draw() {
  const int X = x() + Fl::box_dx(box()), Y = y() + Fl::box_dy(box());
  const int W = w() - Fl::box_dw(box()), H = h() - Fl::box_dh(box());
  if (no_value_) {
    draw_box();
  } else {
    Fl_Slider::draw();
  }
  // Ticks on both edges; the slider's knob travels over H minus its own size.
  const int knob = slider_size() > 0 ? static_cast<int>(slider_size() * H) : 0;
  // Ticks mark where the knob's centre can be, so the travel starts half a knob down. With H 200,
  // W 20 and a slider size of 0.08 the knob is 16, the top tick lies at Y + 8 and the travel is
  // 184.
  const int travel_top = Y + std::max(knob, W / 2) / 2;
  const int travel = H - std::max(knob, W / 2);
  auto tick_at = [&](double fraction, bool heavy) {
    const int ty = travel_top + static_cast<int>(fraction * travel);
    const int len = heavy ? W / 3 : W / 5;
    fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
    fl_line_style(FL_SOLID, Ui_Scale::stroke(this, heavy ? 2 : 1));
    fl_line(X, ty, X + len, ty);
    fl_line(X + W - 1 - len, ty, X + W - 1, ty);
    fl_line_style(0);
  };
  // minimum() is the value at the top; equal bounds would divide by zero below, so they give
  // fraction 0.
  const double top = minimum(), bottom = maximum();
  auto fraction_of = [&](double position) {
    return bottom == top ? 0.0 : (position - top) / (bottom - top);
  };
  if (is_volume()) {
    // The ticks bunch up towards the bottom as the travel is cubic: +6 dB lies at about 0.11 of
    // the way down, 0 dB at 0.26 and -66 dB at 0.98.
    for (int db = volume_tick_first; db <= volume_tick_last; db += volume_tick_step)
      tick_at(fraction_of(static_cast<double>(cube(db - db_min))), db == 0);
  } else {
    for (int i = 0; i < plain_ticks; ++i)
      tick_at(static_cast<double>(i) / (plain_ticks - 1), i == plain_ticks / 2);
  }
}
