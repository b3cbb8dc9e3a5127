#include "ui/widgets/Key_States.h"

#include <FL/fl_draw.H>

namespace {

constexpr Fl_Color latch_tint = 248;
constexpr float latch_share = 0.7f;  // of the key colour
constexpr float down_share = 0.5f;   // of the selection colour

}  // namespace

bool Key_States::apply(int key, int delta) {
  if (!valid(key)) return false;
  int state = state_[key];
  if (state == delta || (state == latched && delta == device_off)) return false;
  // The controller's note-off comes in two forms (note off, or note on with
  // velocity 0); both take back only what the controller holds.
  if (delta == controller_off) delta = controller_zero_velocity;
  // A key released but not yet painted is up: an off and an on of the same
  // key within one input poll must leave it down.
  if (state == released) state = up;
  int next = state + delta;
  if (next > both) next = both;
  if (next <= up) {
    if (state == up) return false;  // up already: nothing to repaint
    next = released;
  }
  if (next == state_[key]) return false;
  state_[key] = next;
  return true;
}

void Key_States::release_all() {
  for (int32_t& s : state_) s = released;
}

Fl_Color Key_States::colour(int state, Fl_Color base) {
  if (state == latched) return fl_color_average(base, latch_tint, latch_share);
  if (state == down || state == both) return fl_color_average(FL_SELECTION_COLOR, base, down_share);
  return base;
}
