/*
 * Lays out, paints and plays a small keyboard with a label strip above its keys. Painting and
 * event handling both start from geometry(), so what is clicked matches what is drawn. zone_at
 * sorts the pointer into key, arrow or case, and handle() acts on that zone by button. octave_
 * decides which 25 notes are shown.
 */
#include "ui/widgets/MiniPiano.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/Ui_Scale.h"
#include "ui/widgets/Widget_Host.h"

namespace {

constexpr int margin = 3;
constexpr int label_strip = 11;
constexpr int arrow_near = 15;  // the arrows lie 15-30 pixels off the middle
constexpr int arrow_far = 30;
constexpr int label_size = 9;
constexpr int case_colour = FL_DARK3;

constexpr const char* case_tip =
    "Left: play\nRight: latch\nMousewheel: octave shift\nMiddle on key: set 'B' note & "
    "velocity\nMiddle on case: set 'B' velocity\nDrag on case: set velocity";

}  // namespace

MiniPiano::MiniPiano(int x, int y, int w, int h, const char* label) : Key_Bed(x, y, w, h, label) {
  box(FL_FLAT_BOX);
  color(case_colour);
  show_keys(12 * octave_, shown_keys);
}

// All sizes are whole pixels. At scale 1 a box 201 wide and 55 high gives white keys of (201 - 6)
// / 15 = 13, black keys 13 * 7 / 13 = 7 wide, keys 40 high and black ones 25. Width that does not
// divide evenly, up to 14 pixels, stays free at the right.
MiniPiano::Geometry MiniPiano::geometry(int X, int Y, int W, int H) const {
  Geometry g;
  g.scale = Ui_Scale::factor_of(this);
  const auto px = [&g](int pixels) { return static_cast<int>(std::lround(pixels * g.scale)); };
  const int m = px(margin);
  g.strip = px(label_strip);
  g.near = px(arrow_near);
  g.far = px(arrow_far);
  g.case_x = X + m;
  g.case_w = W - 2 * m;
  Keys& k = g.keys;
  k.left = g.case_x;
  k.top = Y + g.strip;
  k.key_h = H - px(15);
  // Whole keys: the top C must not be cut.
  k.white_w = (W - 2 * m) / white_keys;
  k.black_w = k.white_w * 7 / 13;
  k.black_h = k.key_h * 5 / 8;
  k.framed = true;
  g.middle = X + W / 2;
  return g;
}

// Keys win over the arrows. Each arrow's zone runs from the middle out to far, so it also takes in
// its half of the octave label. key is set on every call and is negative off the keys.
MiniPiano::Zone MiniPiano::zone_at(const Geometry& g, int mx, int my, int& key) const {
  key = key_at(g.keys, mx, my);
  if (key >= 0) return zone_key;
  if (my < y() + h() / 3) {
    if (mx >= g.middle - g.far && mx < g.middle) return zone_down;
    if (mx >= g.middle && mx < g.middle + g.far) return zone_up;
  }
  return zone_case;
}

void MiniPiano::shift_octave(int delta) {
  const int next = std::clamp(octave_ + delta, 0, top_octave);
  if (next == octave_) return;
  // The key the pointer lit is no longer under it: let it go, or it would
  // stay shown held when its octave comes back.
  hover(-1);
  octave_ = next;
  // Octave 4 starts at note 48 and ends at 72; the top octave 8 ends at 120, still within the 128
  // keys.
  show_keys(12 * octave_, shown_keys);
  redraw();
}

int MiniPiano::handle(int event) { return handle(event, x(), y(), w(), h()); }

int MiniPiano::handle(int event, int X, int Y, int W, int H) {
  const Geometry g = geometry(X, Y, W, H);
  const int mx = Fl::event_x(), my = Fl::event_y();
  int key = -1;
  switch (event) {
    case FL_ENTER:
    case FL_MOVE: {
      const Zone zone = zone_at(g, mx, my, key);
      hover(key);
      if (zone == zone_key)
        Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
      else
        Fl_Tooltip::enter_area(this, 0, 0, W, H, case_tip);
      return 1;
    }
    case FL_LEAVE:
      hover(-1);
      return 1;
    case FL_PUSH: {
      const Zone zone = zone_at(g, mx, my, key);
      switch (Fl::event_button()) {
        case FL_LEFT_MOUSE:
          if (zone == zone_key) {
            press_ = 0;
            play(key);
          } else if (zone == zone_down) {
            shift_octave(-1);
          } else if (zone == zone_up) {
            shift_octave(1);
          } else {
            start_velocity_drag(mx);
          }
          return 1;
        case FL_RIGHT_MOUSE:
          if (zone == zone_key) toggle_latch(key);
          return 1;
        case FL_MIDDLE_MOUSE:
          widget_host->audition_chosen(zone == zone_key ? key : -1, velocity());
          return 1;
        default:
          return 1;
      }
    }
    case FL_DRAG:
      // press_ is 0 only after a left press on a key; a drag that began on an arrow or with
      // another button falls through both tests.
      if (press_ == 0)
        glide_to(key_at(g.keys, mx, my));
      else if (dragging_velocity())
        drag_velocity(mx);
      return 1;
    case FL_RELEASE:
      if (press_ == 0) {
        stop_playing();
        press_ = -1;
      }
      end_velocity_drag();
      return 1;
    case FL_MOUSEWHEEL:
      // Only the sign counts, so each wheel event moves one octave however big its step.
      if (Fl::event_dy()) shift_octave(Fl::event_dy() > 0 ? 1 : -1);
      return 1;
    default:
      return Fl_Widget::handle(event);
  }
}

void MiniPiano::draw() { draw(x(), y(), w(), h()); }

// Clears the strip first because it is also painted on its own, when the old digits would show
// through. The octave name is one lower than octave_: 4 reads "C3" and 0 reads "C-1".
void MiniPiano::draw_labels(const Geometry& g) {
  fl_color(color());
  fl_rectf(g.case_x, y(), g.case_w, g.strip);
  fl_color(FL_WHITE);
  fl_font(FL_HELVETICA, Ui_Scale::font_size(this, label_size));
  char text[16];
  std::snprintf(text, sizeof text, "Velo %3d", velocity());
  fl_draw(text, g.case_x + 2, y(), Ui_Scale::font_size(this, 60), g.strip,
          FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  std::snprintf(text, sizeof text, "C%d", octave_ - 1);
  fl_draw(text, g.middle - g.near, y(), 2 * g.near, g.strip, FL_ALIGN_CENTER);
  fl_draw("@<", g.middle - g.far, y() + 1, g.far - g.near, g.strip - 2, FL_ALIGN_CENTER);
  fl_draw("@>", g.middle + g.near, y() + 1, g.far - g.near, g.strip - 2, FL_ALIGN_CENTER);
}

void MiniPiano::draw(int X, int Y, int W, int H) {
  const Geometry g = geometry(X, Y, W, H);
  if (damage() & FL_DAMAGE_ALL) {
    draw_box(box(), X, Y, W, H, color());
    draw_labels(g);
    draw_all_keys(g.keys);
    return;
  }
  // Both bits can be set at once, so labels and changed keys are tested separately.
  if (damage() & FL_DAMAGE_USER2) draw_labels(g);
  if (damage() & FL_DAMAGE_USER1) draw_changed_keys(g.keys);
}
