/*
 * Draws the keyboard with its text strip and handles the mouse for it and for the range bars
 * beneath. Drawing and hit tests both take their places from geometry(), worked out anew on each
 * use, so they agree at any window scale. A left press starts a handle drag, a velocity drag or a
 * played key; grabbed_row_ tells the first and last apart until the release. A handle drag moves
 * the handle, sends what changed, then repaints and lights the key, in that order. The setters
 * change state and repaint but report no edit; edits made here leave through report_edit.
 */
#include "ui/widgets/Piano.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/Param.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/Piano_Layout.h"

using namespace piano_layout;

namespace {

constexpr int strip_font_size = 9;
constexpr int middle_c_key = 72;

constexpr const char* strip_tip = "Left: play\nRight: latch\nDrag on 'case': set velocity";
constexpr const char* range_tip[Piano::modes] = {
    "Mousewheel: cycle range type\n\n1/2/3/4: Layer keyrange & key crossfade\nP: Preset arp "
    "keyrange\nM: Master arp keyrange\n1/2: Link 1/2 keyrange",
    "Mousewheel: cycle range type\n\n1/2/3/4: Layer velocity range & velocity crossfade",
    "Mousewheel: cycle range type\n\n1/2/3/4: Layer real-time range & real-time crossfade"};

// FL_LEAVE sets zone_ to zone_none, and it starts at -1. Neither equals a zone worked out from the
// pointer, so the first move after entering sets the tip again, even in the area the pointer left
// from.
enum Zone { zone_none, zone_strip, zone_keys, zone_ranges };

constexpr Fl_Color strip_colour = 7;
constexpr Fl_Color middle_c_tint = 63;

}  // namespace

Piano::Piano(int x, int y, int w, int h, const char* label) : Key_Bed(x, y, w, h, label) {
  box(FL_FLAT_BOX);
  color(area_colour);
  connect(this);
}

int Piano::Geometry::px(int pixels) const { return static_cast<int>(std::lround(pixels * scale)); }

// Each measure is rounded on its own, so sums must be built from rounded parts. At scale 1.3 a
// white step of 12 becomes 16 and the 75 white keys take 1200 pixels, while scaling 900 directly
// would give 1170 and cut off the last keys.
Piano::Geometry Piano::geometry(int X, int Y, int, int) const {
  Geometry g{{}, 0, Ui_Scale::factor_of(this), 0};
  g.keys = Keys{X + g.px(left_margin),
                Y + g.px(key_top),
                g.px(white_step),
                g.px(key_height),
                g.px(black_width),
                g.px(black_height),
                false};
  g.range_top = g.keys.top + g.keys.key_h;
  // Whole white keys: the keyboard is as wide as they are.
  g.keyboard_w = g.keys.white_w * (keyboard_width / white_step);
  return g;
}

int Piano::key_x(int key) const { return key_box(geometry(x(), y(), w(), h()).keys, key).x; }

// Gives -1 for every point outside key mode, where no keys are drawn. The press branches test for
// key >= 0, so playing, latching and setting a transpose all stop there.
int Piano::key_at(const Geometry& g, int mx, int my) const {
  if (mode_ != key_mode) return -1;
  return Key_Bed::key_at(g.keys, mx, my);
}

void Piano::set_transposes(int t1, int t2, int t3, int t4) {
  const int t[4] = {t1, t2, t3, t4};
  bool changed = false;
  for (int l = 0; l < 4; ++l) {
    changed |= transposes_[l] != t[l];
    transposes_[l] = t[l];
  }
  if (changed) redraw();
}

void Piano::select_transpose_layer(int layer) {
  if (layer < 0 || layer > 3 || layer == transpose_layer_) return;
  transpose_layer_ = layer;
  redraw();
}

void Piano::set_mode(int mode) {
  if (mode < 0 || mode >= modes || mode == mode_) return;
  mode_ = mode;
  // Rows 4 to 7 exist in key mode only, so a hover kept from the old mode could name a handle that
  // is no longer shown.
  hover_row_ = -1;
  // The range area's tooltip names the mode: the new one, also while the
  // pointer stays where the wheel turned.
  if (zone_ == zone_ranges) show_tip(geometry(x(), y(), w(), h()), zone_ranges);
  redraw();
}

void Piano::set_edit_all(bool on) {
  edit_all_ = on;
  redraw();
}

// ---- Keys ------------------------------------------------------------------------

bool Piano::holds(int key) const {
  // The key the user holds (or the key of a handle being dragged) stays as
  // the user has it.
  return grabbed_row_ >= 0 && (key == under_ || key == lit_ || key == played_);
}

// The key of a grabbed handle lights while the handle is held.
void Piano::light(int key) {
  if (key == lit_) return;
  // The key lit before goes back to released, except when it is latched or is the one in under_:
  // those keep their state although the handle has moved on.
  if (lit_ >= 0 && state(lit_) < Key_States::latched && lit_ != under_) {
    set_key(lit_, Key_States::released);
    repaint_key(lit_);
  }
  lit_ = key;
  if (key >= 0 && state(key) <= Key_States::up) {
    set_key(key, Key_States::down);
    repaint_key(key);
  }
}

// Lights the key at the handle's place, not at the pointer's. If the low handle is pulled to 90
// while high is 60, it stops at 60 and the key there is lit. The middle of the handle is passed on
// because value_at measures from handle middles.
void Piano::light_grabbed(const Geometry& g) {
  if (mode_ != key_mode) return;
  int hx, hy;
  handle_box(grabbed_row_, grabbed_item_, hx, hy);
  light(value_at(g, hx + g.px(handle_w) / 2));
}

// The value playing is 8, one past the last row. Drag and release must therefore test for it
// before they test grabbed_row_ >= 0, or it would be used as a row index into drag_. Being
// non-negative, it also makes holds() protect the played key.
void Piano::play_key(int key) {
  play(key);
  grabbed_row_ = playing;
}

void Piano::stop_key() {
  stop_playing();
  grabbed_row_ = -1;
}

// The inverse of middle_c(): a click on key 60 gives 72 - 60 = 12, and middle_c() then gives 72 -
// 12 = 60, so the tint moves to the clicked key.
void Piano::set_transpose_at(int key) {
  const int t = middle_c_key - key;
  if (edit_all_)
    for (int& each : transposes_) each = t;
  else
    transposes_[transpose_layer_] = t;
  // With edit-all on, the four stored transposes change together, but one edit is reported, with
  // the selected layer.
  report_edit(this, Param::layer_transpose, t, transpose_layer_);
  redraw();
}

void Piano::show_tip(const Geometry& g, int zone) {
  zone_ = zone;
  // The toolkit takes the area from the widget's corner and opens the tip
  // below it.
  const int top = g.keys.top;
  if (zone == zone_strip) {
    tip_ = strip_tip;
    Fl_Tooltip::enter_area(this, 0, 0, w(), top - y(), tip_);
  } else if (zone == zone_ranges) {
    tip_ = range_tip[mode_];
    Fl_Tooltip::enter_area(this, 0, g.range_top - y(), w(), y() + h() - g.range_top, tip_);
  } else {
    tip_ = nullptr;
    Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
  }
}

void Piano::cycle_mode(int step) {
  // Adding modes keeps the remainder from going negative: from mode 0 a step of -1 gives (0 - 1 +
  // 3) % 3 = 2. The listener is called here and not in set_mode, so a mode set from outside is not
  // echoed back.
  set_mode((mode_ + step + modes) % modes);
  if (on_mode_changed) on_mode_changed(mode_);
}

// ---- Events ----------------------------------------------------------------------

int Piano::handle(int event) { return handle(event, x(), y(), w(), h()); }

int Piano::handle(int event, int X, int Y, int W, int H) {
  const Geometry g = geometry(X, Y, W, H);
  const int top = g.keys.top;
  const int mx = Fl::event_x(), my = Fl::event_y();
  switch (event) {
    case FL_ENTER:
    case FL_MOVE: {
      hover(key_at(g, mx, my), lit_);
      int row = -1, item = 0;
      if (!handle_at(mx, my, row, item)) row = -1;
      if (row != hover_row_ || item != hover_item_) {
        hover_row_ = row;
        hover_item_ = item;
        if (window()) window()->cursor(row >= 0 ? FL_CURSOR_CROSS : FL_CURSOR_DEFAULT);
        repaint_ranges();
      }
      const int zone = my < top ? zone_strip : my < g.range_top ? zone_keys : zone_ranges;
      if (zone != zone_) show_tip(g, zone);
      return 1;
    }
    case FL_LEAVE:
      hover(-1, lit_);
      zone_ = zone_none;
      tip_ = nullptr;
      if (hover_row_ >= 0) {
        hover_row_ = -1;
        repaint_ranges();
      }
      if (window()) window()->cursor(FL_CURSOR_DEFAULT);
      return 1;
    case FL_PUSH: {
      const int key = key_at(g, mx, my);
      switch (Fl::event_button()) {
        case FL_LEFT_MOUSE: {
          int row, item;
          if (handle_at(mx, my, row, item)) {
            grabbed_row_ = row;
            grabbed_item_ = item;
            // The drag starts from the value under the pointer, so a click that stays on that
            // value moves nothing and sends nothing, even when it lands off the handle's middle.
            last_value_ = value_at(g, mx);
            light_grabbed(g);
          } else if (my < top) {
            start_velocity_drag(mx);
          } else if (key >= 0) {
            play_key(key);
          }
          return 1;
        }
        case FL_RIGHT_MOUSE:
          if (key >= 0) toggle_latch(key);
          return 1;
        case FL_MIDDLE_MOUSE:
          if (key >= 0) set_transpose_at(key);
          return 1;
        default:
          return 1;
      }
    }
    case FL_DRAG:
      if (grabbed_row_ == playing) {
        glide_to(key_at(g, mx, my));
      } else if (grabbed_row_ >= 0) {
        const int v = value_at(g, mx);
        if (v != last_value_) {
          last_value_ = v;
          // send_changes compares the moved handles with device_, so the move comes first.
          // light_grabbed comes after it too, since it reads the handle's new place.
          drag_handle(v);
          send_changes(grabbed_row_);
          repaint_ranges();
          light_grabbed(g);
        }
      } else if (dragging_velocity()) {
        drag_velocity(mx);
      }
      return 1;
    case FL_RELEASE:
      if (grabbed_row_ == playing) {
        stop_key();
      } else if (grabbed_row_ >= 0) {
        grabbed_row_ = -1;
        light(-1);
        repaint_ranges();
      }
      end_velocity_drag();
      return 1;
    case FL_MOUSEWHEEL:
      // One wheel event moves one mode, however large its step; a purely horizontal one has a dy
      // of 0 and changes nothing.
      if (Fl::event_dy()) cycle_mode(Fl::event_dy() > 0 ? 1 : -1);
      return 1;
    default:
      return Fl_Widget::handle(event);
  }
}

// ---- Drawing ---------------------------------------------------------------------

void Piano::draw() { draw(x(), y(), w(), h()); }

Fl_Color Piano::key_colour(int key) const {
  if (key == played_) return FL_SELECTION_COLOR;
  // The tint shows only while the key is not down or latched, so it never hides those states. The
  // weight of 0.8 keeps four fifths of the key's own colour.
  if (key == middle_c() && state(key) <= Key_States::up)
    return fl_color_average(base_colour(key), middle_c_tint, 0.8f);
  return Key_Bed::key_colour(key);
}

void Piano::draw_keys(const Geometry& g) {
  fl_color(FL_BLACK);
  fl_rectf(g.keys.left, g.keys.top, g.keyboard_w, g.keys.key_h);
  draw_all_keys(g.keys);
}

void Piano::draw_labels(const Geometry& g) {
  const int top = g.keys.top;
  fl_color(strip_colour);
  fl_rectf(x(), y(), w(), top - y());
  fl_color(fl_contrast(FL_FOREGROUND_COLOR, strip_colour));
  for (const Strip_Text& t : strip_texts())
    fl_draw(t.text.c_str(), t.x, y(), t.w, top - y(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
}

std::vector<Piano::Strip_Text> Piano::strip_texts() const {
  const Geometry g = geometry(x(), y(), w(), h());
  const int left = g.keys.left;
  // The velocity sits between the first two octave names: placed by the
  // measured width of the first, it keeps clear of both at any font.
  const int gap = g.px(6);
  // The font must be set before fl_width measures. It also stays set for draw_labels, which draws
  // these texts without choosing a font itself.
  fl_font(FL_HELVETICA, g.px(strip_font_size));
  std::vector<Strip_Text> out;
  char text[16];
  // Eleven names, one for each C from key 0 to key 120, shown as C-2 to C8. An octave is seven
  // white keys wide, so with 12 pixel keys C3 (o = 5) starts 421 pixels right of the keyboard's
  // left edge.
  for (int o = 0; o <= 10; ++o) {
    // Key mode names the octaves; the other modes show values at the same places.
    if (mode_ == key_mode)
      std::snprintf(text, sizeof text, "C%d", o - 2);
    else
      std::snprintf(text, sizeof text, "%d", 12 * o);
    out.push_back({text, left + 7 * g.keys.white_w * o + 1, static_cast<int>(fl_width(text)) + 1});
  }
  std::snprintf(text, sizeof text, "Velo %3d", velocity());
  const int velo_x = std::max(left + g.px(30), out[0].x + out[0].w + gap);
  out.push_back({text, velo_x, static_cast<int>(fl_width(text)) + 1});
  const int ts_w = static_cast<int>(fl_width("ts")) + 1;
  out.push_back({"ts", left + g.keyboard_w - ts_w, ts_w});
  return out;
}

void Piano::draw(int X, int Y, int W, int H) {
  const Geometry g = geometry(X, Y, W, H);
  if (damage() & FL_DAMAGE_ALL) {
    draw_box(box(), X, Y, W, H, color());
    draw_labels(g);
    if (mode_ == key_mode)
      draw_keys(g);
    else
      draw_title(g);
    draw_ranges(g);
    return;
  }
  // Several damage bits can be pending at once, so each is tested by itself. The title goes with
  // the ranges because it prints their values.
  if (damage() & damage_labels) draw_labels(g);
  if (damage() & damage_ranges) {
    draw_ranges(g);
    if (mode_ != key_mode) draw_title(g);
  }
  if ((damage() & FL_DAMAGE_USER1) && mode_ == key_mode) draw_changed_keys(g.keys);
}
