#include "ui/widgets/Piano.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Context.h"
#include "app/Midi_Status.h"
#include "device/PXK.h"
#include "midi/Midi_Link.h"
#include "model/Param.h"

namespace {

// Channel message kinds (the X headers took the name Status).
constexpr int note_on = Midi_Status::note_on;
constexpr int note_off = Midi_Status::note_off;

constexpr int left_margin = 10;
constexpr int key_top = 11;
constexpr int key_height = 32;
constexpr int black_height = 20;
constexpr int white_width = 11;
constexpr int black_width = 7;
constexpr int octave_width = 84;
constexpr int keyboard_width = 900;
constexpr int handle_w = 7;
constexpr int handle_h = 8;
constexpr int bar_h = 4;
constexpr int guide_step = 56;  // velocity and real-time modes
constexpr int middle_c_key = 72;

// Offset of each key of an octave from the octave's left edge.
constexpr int key_offset[12] = {0, 9, 12, 21, 24, 36, 45, 48, 57, 60, 69, 72};

// Range rows: the y of the low/high handles and of the fade handles, the
// label, and in key mode the parameters of rows 4-7 (low, high).
struct Row_Layout {
  int y, fade_y;
  const char* label;
  int low_id, high_id;
};
constexpr Row_Layout row_layout[Piano::rows] = {
    {48, 56, "1", 0, 0},
    {66, 74, "2", 0, 0},
    {84, 92, "3", 0, 0},
    {102, 110, "4", 0, 0},
    {122, 122, "P", Param::arp_key_low, Param::arp_key_high},
    {132, 132, "M", Param::master_arp_key_low, Param::master_arp_key_high},
    {142, 142, "1", Param::link1_key_low, Param::link1_key_high},
    {152, 152, "2", Param::link2_key_low, Param::link2_key_high},
};

// The first of a mode's four layer parameters (low, low fade, high, high fade).
constexpr int layer_range_id[Piano::modes] = {Param::key_low, Param::velocity_low,
                                              Param::realtime_low};

constexpr const char* mode_title[Piano::modes] = {nullptr, "VELOCITY CROSSFADE RANGE",
                                                  "REALTIME CROSSFADE RANGE"};

constexpr const char* strip_tip = "Left: play\nRight: latch\nDrag on 'case': set velocity";
constexpr const char* range_tip[Piano::modes] = {
    "Mousewheel: cycle range type\n\n1/2/3/4: Layer keyrange & key crossfade\nP: Preset arp "
    "keyrange\nM: Master arp keyrange\n1/2: Link 1/2 keyrange",
    "Mousewheel: cycle range type\n\n1/2/3/4: Layer velocity range & velocity crossfade",
    "Mousewheel: cycle range type\n\n1/2/3/4: Layer real-time range & real-time crossfade"};

// The range area is repainted on its own.
constexpr uchar damage_keys = FL_DAMAGE_USER1;
constexpr uchar damage_labels = FL_DAMAGE_USER2;
constexpr uchar damage_ranges = FL_DAMAGE_SCROLL;

enum Zone { zone_none, zone_strip, zone_keys, zone_ranges };

constexpr Fl_Color strip_colour = 7;
constexpr Fl_Color area_colour = 49;
constexpr Fl_Color middle_c_tint = 63;

int clamp_value(int v) { return std::clamp(v, 0, 127); }

void send_note(int status, int key, int velocity) {
  if (midi && Key_States::valid(key)) midi->send_event(status, key, velocity);
}

}  // namespace

Piano::Piano(int x, int y, int w, int h, const char* label) : Fl_Widget(x, y, w, h, label) {
  box(FL_FLAT_BOX);
  color(area_colour);
}

Piano::Geometry Piano::geometry(int X, int Y, int, int) {
  return Geometry{X + left_margin, Y + key_top, key_height, Y + key_top + key_height};
}

int Piano::key_left(const Geometry& g, int key) const {
  return g.left + octave_width * (key / 12) + key_offset[key % 12];
}

int Piano::key_x(int key) const { return key_left(geometry(x(), y(), w(), h()), key); }

int Piano::handle_x(const Geometry& g, int value) const {
  const int key = clamp_value(value);
  return key_left(g, key) + (black_key[key % 12] ? 0 : 3);
}

bool Piano::row_shown(int row) const {
  if (row < 0 || row >= rows) return false;
  if (row >= layer_rows) return mode_ == key_mode;
  return !edit_all_ || row == 0;
}

bool Piano::handle_box(int row, int item, int& hx, int& hy) const {
  if (!row_shown(row) || item < 0 || item > 3) return false;
  if (row >= layer_rows && (item == low_fade || item == high_fade)) return false;
  const Geometry g = geometry(x(), y(), w(), h());
  const Handles& p = drag_[mode_][row];
  const int value[4] = {p.low, p.fade_in, p.high, p.fade_out};
  hx = handle_x(g, value[item]);
  hy = y() + (item == low || item == high ? row_layout[row].y : row_layout[row].fade_y);
  return true;
}

bool Piano::handle_at(int mx, int my, int& row, int& item) const {
  // Fade handles first: they sit on top when they meet their low or high.
  for (int r = 0; r < rows; ++r)
    for (int i : {low_fade, high_fade, low, high}) {
      int hx, hy;
      if (!handle_box(r, i, hx, hy)) continue;
      if (mx >= hx && mx < hx + handle_w && my >= hy && my < hy + handle_h) {
        row = r;
        item = i;
        return true;
      }
    }
  return false;
}

int Piano::value_at(const Geometry& g, int mx) const {
  int best = 0, distance = 1 << 30;
  for (int v = 0; v < 128; ++v) {
    const int d = std::abs(handle_x(g, v) + handle_w / 2 - mx);
    if (d < distance) {
      distance = d;
      best = v;
    }
  }
  return best;
}

int Piano::key_at(const Geometry& g, int mx, int my) const {
  if (mode_ != key_mode || my < g.top || my >= g.top + g.key_h) return -1;
  int white = -1;
  for (int key = 0; key < Key_States::keys; ++key) {
    const int kx = key_left(g, key);
    if (black_key[key % 12]) {
      if (my < g.top + black_height && mx >= kx && mx < kx + black_width) return key;
    } else if (mx >= kx && mx < kx + white_width + 1) {
      white = key;
    }
  }
  return white;
}

Piano::Range Piano::widths(const Handles& h) {
  return Range{h.low, h.fade_in - h.low, h.high, h.high - h.fade_out};
}

Piano::Handles Piano::positions(const Range& r) {
  return Handles{r.low, r.low + r.low_fade, r.high, r.high - r.high_fade};
}

Piano::Range Piano::range(int mode, int row) const {
  if (mode < 0 || mode >= modes || row < 0 || row >= rows) return Range{};
  return device_[mode][row];
}

// ---- What the models show --------------------------------------------------------

void Piano::set_range(int mode, int row, int lo, int lo_fade, int hi, int hi_fade) {
  if (mode < 0 || mode >= modes || row < 0 || row >= rows) return;
  if (row >= layer_rows && mode != key_mode) return;
  Range r{clamp_value(lo), clamp_value(lo_fade), clamp_value(hi), clamp_value(hi_fade)};
  if (row >= layer_rows) r.low_fade = r.high_fade = 0;
  // A fade that reaches past the end of the scale cannot be drawn.
  if (r.low + r.low_fade > 127) r.low_fade = 0;
  if (r.high - r.high_fade < 0) r.high_fade = 0;
  device_[mode][row] = r;
  drag_[mode][row] = positions(r);
  repaint_ranges();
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

void Piano::repaint_key(int key) {
  if (!Key_States::valid(key) || mode_ != key_mode) return;
  dirty_.set(static_cast<std::size_t>(key));
  // Only the key's area (with its neighbours' edges) goes to the screen.
  const Geometry g = geometry(x(), y(), w(), h());
  const int kx = key_left(g, key);
  damage(damage_keys, kx - black_width, g.top, white_width + 2 * black_width, g.key_h);
}

void Piano::repaint_ranges() { damage(damage_ranges); }

void Piano::note_state(int key, int delta) {
  // The key the user holds (or the key of a handle being dragged) stays as
  // the user has it.
  if (grabbed_row_ >= 0 && (key == under_ || key == lit_ || key == played_)) return;
  if (keys_.apply(key, delta)) repaint_key(key);
}

void Piano::release_all() {
  keys_.release_all();
  redraw();
}

void Piano::hover(int key) {
  if (key == under_) return;
  if (under_ >= 0 && keys_.get(under_) < Key_States::latched && under_ != played_ &&
      under_ != lit_) {
    keys_.set(under_, Key_States::released);
    repaint_key(under_);
  }
  under_ = key;
  if (key >= 0 && keys_.get(key) <= Key_States::up) {
    keys_.set(key, Key_States::down);
    repaint_key(key);
  }
}

// The key of a grabbed handle lights while the handle is held.
void Piano::light(int key) {
  if (key == lit_) return;
  if (lit_ >= 0 && keys_.get(lit_) < Key_States::latched && lit_ != under_) {
    keys_.set(lit_, Key_States::released);
    repaint_key(lit_);
  }
  lit_ = key;
  if (key >= 0 && keys_.get(key) <= Key_States::up) {
    keys_.set(key, Key_States::down);
    repaint_key(key);
  }
}

void Piano::play(int key) {
  if (keys_.get(key) >= Key_States::latched) send_note(note_off, key, 0);
  send_note(note_on, key, velocity_);
  keys_.set(key, Key_States::down);
  repaint_key(key);
  played_ = key;
  grabbed_row_ = playing;
}

void Piano::stop_playing() {
  // The note off goes to the key that sounds, wherever the pointer is now.
  if (played_ >= 0) {
    send_note(note_off, played_, 0);
    keys_.set(played_, Key_States::released);
    repaint_key(played_);
  }
  played_ = -1;
  grabbed_row_ = -1;
  gliding_ = false;
}

void Piano::set_transpose_at(int key) {
  const int t = middle_c_key - key;
  if (edit_all_)
    for (int& each : transposes_) each = t;
  else
    transposes_[transpose_layer_] = t;
  if (pxk) pxk->edit_parameter(Param::layer_transpose, t, transpose_layer_);
  redraw();
}

void Piano::show_tip(const Geometry& g, int zone) {
  zone_ = zone;
  // The toolkit takes the area from the widget's corner and opens the tip
  // below it.
  if (zone == zone_strip) {
    tip_ = strip_tip;
    Fl_Tooltip::enter_area(this, 0, 0, w(), g.top - y(), tip_);
  } else if (zone == zone_ranges) {
    tip_ = range_tip[mode_];
    Fl_Tooltip::enter_area(this, 0, g.range_top - y(), w(), y() + h() - g.range_top, tip_);
  } else {
    tip_ = nullptr;
    Fl_Tooltip::enter_area(this, 0, 0, 0, 0, nullptr);
  }
}

void Piano::cycle_mode(int step) {
  set_mode((mode_ + step + modes) % modes);
  if (on_mode_changed) on_mode_changed(mode_);
}

// ---- Range handles ---------------------------------------------------------------

void Piano::drag_handle(int v) {
  Handles& p = drag_[mode_][grabbed_row_];
  if (grabbed_row_ >= layer_rows) {
    if (grabbed_item_ == low)
      p.low = std::min(v, p.high);
    else
      p.high = std::max(v, p.low);
    p.fade_in = p.low;
    p.fade_out = p.high;
    return;
  }
  switch (grabbed_item_) {
    case low: {
      // The fade-in goes along; the fade-out is pushed, never crossed.
      const int width = p.fade_in - p.low;
      p.low = std::min(v, p.high);
      p.fade_in = std::min(p.low + width, p.high);
      p.fade_out = std::max(p.fade_out, p.low);
      break;
    }
    case high: {
      const int width = p.high - p.fade_out;
      p.high = std::max(v, p.low);
      p.fade_out = std::max(p.high - width, p.low);
      p.fade_in = std::min(p.fade_in, p.high);
      break;
    }
    case low_fade:
      p.fade_in = std::clamp(v, p.low, p.high);
      break;
    case high_fade:
      p.fade_out = std::clamp(v, p.low, p.high);
      break;
    default:
      break;
  }
}

void Piano::send_changes(int row) {
  const Range now = widths(drag_[mode_][row]);
  Range& had = device_[mode_][row];
  const int values[4] = {now.low, now.low_fade, now.high, now.high_fade};
  const int before[4] = {had.low, had.low_fade, had.high, had.high_fade};
  for (int item = 0; item < 4; ++item) {
    if (values[item] == before[item]) continue;
    if (row >= layer_rows) {
      // The arpeggiators' and links' ranges belong to no layer.
      if (item != low && item != high) continue;
      const int id = item == low ? row_layout[row].low_id : row_layout[row].high_id;
      if (pxk) pxk->edit_parameter(id, values[item], Param::no_layer);
    } else if (pxk) {
      pxk->edit_parameter(layer_range_id[mode_] + item, values[item], row);
    }
  }
  had = now;
}

// ---- Events ----------------------------------------------------------------------

int Piano::handle(int event) { return handle(event, x(), y(), w(), h()); }

int Piano::handle(int event, int X, int Y, int W, int H) {
  const Geometry g = geometry(X, Y, W, H);
  const int mx = Fl::event_x(), my = Fl::event_y();
  switch (event) {
    case FL_ENTER:
    case FL_MOVE: {
      const int key = key_at(g, mx, my);
      hover(key);
      int row = -1, item = 0;
      if (!handle_at(mx, my, row, item)) row = -1;
      if (row != hover_row_ || item != hover_item_) {
        hover_row_ = row;
        hover_item_ = item;
        if (window()) window()->cursor(row >= 0 ? FL_CURSOR_CROSS : FL_CURSOR_DEFAULT);
        repaint_ranges();
      }
      const int zone = my < g.top ? zone_strip : my < g.range_top ? zone_keys : zone_ranges;
      if (zone != zone_) show_tip(g, zone);
      return 1;
    }
    case FL_LEAVE:
      hover(-1);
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
            last_value_ = value_at(g, mx);
            if (mode_ == key_mode) {
              int hx, hy;
              handle_box(row, item, hx, hy);
              light(value_at(g, hx + handle_w / 2));
            }
          } else if (my < g.top) {
            drag_anchor_ = mx;
          } else if (key >= 0) {
            play(key);
          }
          return 1;
        }
        case FL_RIGHT_MOUSE:
          if (key < 0) return 1;
          if (keys_.get(key) < Key_States::latched) {
            send_note(note_on, key, velocity_);
            keys_.set(key, Key_States::latched);
          } else {
            send_note(note_off, key, 0);
            keys_.set(key, Key_States::released);
          }
          repaint_key(key);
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
        const int key = key_at(g, mx, my);
        if (key >= 0 && key != played_) {
          // Glide: the new note first, then the old one goes.
          gliding_ = true;
          const int old = played_;
          send_note(note_on, key, velocity_);
          keys_.set(key, Key_States::down);
          repaint_key(key);
          played_ = key;
          under_ = key;
          send_note(note_off, old, 0);
          keys_.set(old, Key_States::released);
          repaint_key(old);
        }
      } else if (grabbed_row_ >= 0) {
        const int v = value_at(g, mx);
        if (v != last_value_) {
          last_value_ = v;
          drag_handle(v);
          send_changes(grabbed_row_);
          repaint_ranges();
          if (mode_ == key_mode) {
            int hx, hy;
            handle_box(grabbed_row_, grabbed_item_, hx, hy);
            light(value_at(g, hx + handle_w / 2));
          }
        }
      } else if (drag_anchor_) {
        const int next = clamp_value(velocity_ + mx - drag_anchor_);
        drag_anchor_ = mx;
        if (next != velocity_) {
          velocity_ = next;
          damage(damage_labels);
        }
      }
      return 1;
    case FL_RELEASE:
      if (grabbed_row_ == playing) {
        stop_playing();
      } else if (grabbed_row_ >= 0) {
        grabbed_row_ = -1;
        light(-1);
        repaint_ranges();
      }
      drag_anchor_ = 0;
      return 1;
    case FL_MOUSEWHEEL:
      if (Fl::event_dy()) cycle_mode(Fl::event_dy() > 0 ? 1 : -1);
      return 1;
    default:
      return Fl_Widget::handle(event);
  }
}

// ---- Drawing ---------------------------------------------------------------------

void Piano::draw() { draw(x(), y(), w(), h()); }

void Piano::draw_key(const Geometry& g, int key) {
  const int kx = key_left(g, key);
  const bool black = black_key[key % 12];
  const int state = keys_.get(key);
  Fl_Color c = Key_States::colour(state, black ? black_colour_ : white_colour_);
  if (key == played_)
    c = FL_SELECTION_COLOR;
  else if (key == middle_c() && state <= Key_States::up)
    c = fl_color_average(black ? black_colour_ : white_colour_, middle_c_tint, 0.8f);
  fl_color(c);
  if (black) {
    fl_rectf(kx, g.top, black_width, black_height);
    fl_color(FL_BLACK);
    fl_rect(kx, g.top, black_width, black_height);
  } else {
    fl_rectf(kx + 1, g.top, white_width, g.key_h);
  }
}

void Piano::draw_keys(const Geometry& g) {
  fl_color(FL_BLACK);
  fl_rectf(g.left, g.top, keyboard_width, g.key_h);
  for (int key = 0; key < Key_States::keys; ++key)
    if (!black_key[key % 12]) draw_key(g, key);
  for (int key = 0; key < Key_States::keys; ++key)
    if (black_key[key % 12]) draw_key(g, key);
  for (int key = 0; key < Key_States::keys; ++key) keys_.painted(key);
  dirty_.reset();
}

// Velocity and real-time modes: a title and the four layers' values instead
// of the keyboard.
void Piano::draw_title(const Geometry& g) {
  fl_color(area_colour);
  fl_rectf(g.left, g.top, keyboard_width, g.key_h);
  fl_color(FL_FOREGROUND_COLOR);
  fl_font(FL_HELVETICA_BOLD, 12);
  fl_draw(mode_title[mode_], g.left + 6, g.top, 300, g.key_h, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  fl_font(FL_COURIER, 8);
  char line[40];
  for (int layer = 0; layer < layer_rows; ++layer) {
    const Range& r = device_[mode_][layer];
    std::snprintf(line, sizeof line, "L%d  %3d %3d  %3d %3d", layer + 1, r.low, r.low_fade, r.high,
                  r.high_fade);
    const int lx = g.left + 330 + 260 * (layer / 2);
    const int ly = g.top + 4 + 13 * (layer % 2);
    fl_draw(line, lx, ly, 250, 12, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  }
}

void Piano::draw_labels(const Geometry& g) {
  fl_color(strip_colour);
  fl_rectf(x(), y(), w(), g.top - y());
  fl_color(fl_contrast(FL_FOREGROUND_COLOR, strip_colour));
  fl_font(FL_HELVETICA, 9);
  char text[16];
  for (int o = 0; o <= 10; ++o) {
    // Key mode names the octaves; the other modes show values at the same places.
    if (mode_ == key_mode)
      std::snprintf(text, sizeof text, "C%d", o - 2);
    else
      std::snprintf(text, sizeof text, "%d", 12 * o);
    fl_draw(text, g.left + octave_width * o + 1, y(), 28, g.top - y(),
            FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  }
  std::snprintf(text, sizeof text, "Velo %3d", velocity_);
  fl_draw(text, g.left + 30, y(), 50, g.top - y(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  fl_draw("ts", g.left + keyboard_width - 14, y(), 14, g.top - y(),
          FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
}

void Piano::draw_ranges(const Geometry& g) {
  const int bottom = y() + h();
  fl_color(area_colour);
  fl_rectf(x(), g.range_top, w(), bottom - g.range_top);
  // Guide lines.
  fl_color(fl_color_average(area_colour, white_colour_, 0.95f));
  if (mode_ == key_mode) {
    for (int key = 0; key < Key_States::keys; ++key) {
      const int gx = handle_x(g, key) + handle_w / 2;
      fl_rectf(gx - (black_key[key % 12] ? 1 : 0), g.range_top + 2, black_key[key % 12] ? 2 : 1,
               bottom - g.range_top - 2);
    }
  } else {
    for (int gx = g.left; gx < g.left + keyboard_width; gx += guide_step)
      fl_rectf(gx, g.range_top + 2, 1, bottom - g.range_top - 2);
  }
  fl_font(FL_HELVETICA, 8);
  for (int row = 0; row < rows; ++row) {
    if (!row_shown(row)) continue;
    const Row_Layout& l = row_layout[row];
    const Handles& p = drag_[mode_][row];
    const int ry = y() + l.y, fy = y() + l.fade_y;
    fl_color(white_colour_);
    fl_draw(l.label, x() + 1, ry, left_margin - 2, handle_h, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    const int lx = handle_x(g, p.low), hx = handle_x(g, p.high);
    fl_rectf(lx, ry + (handle_h - bar_h) / 2, hx + handle_w - lx, bar_h);
    if (row < layer_rows) {
      // The fade marks join the fade handles to the ends of the bar.
      const int fx = handle_x(g, p.fade_in), ox = handle_x(g, p.fade_out);
      fl_line(lx + handle_w / 2, ry + handle_h, fx + handle_w / 2, fy);
      fl_line(hx + handle_w / 2, ry + handle_h, ox + handle_w / 2, fy);
      fl_line(lx, fy + handle_h / 2, fx + handle_w, fy + handle_h / 2);
      fl_line(ox, fy + handle_h / 2, hx + handle_w, fy + handle_h / 2);
    }
    for (int item : {low, high, low_fade, high_fade}) {
      int bx, by;
      if (!handle_box(row, item, bx, by)) continue;
      const bool lit = (row == hover_row_ && item == hover_item_) ||
                       (row == grabbed_row_ && item == grabbed_item_);
      fl_color(lit ? FL_SELECTION_COLOR : white_colour_);
      fl_rectf(bx, by, handle_w, handle_h);
      fl_color(area_colour);
      fl_rect(bx, by, handle_w, handle_h);
    }
  }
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
  if (damage() & damage_labels) draw_labels(g);
  if (damage() & damage_ranges) {
    draw_ranges(g);
    if (mode_ != key_mode) draw_title(g);
  }
  if (!(damage() & damage_keys) || mode_ != key_mode) return;
  // Only the keys that changed: a white key, then the black keys over it.
  for (int key = 0; key < Key_States::keys; ++key) {
    if (!dirty_.test(static_cast<std::size_t>(key)) || black_key[key % 12]) continue;
    draw_key(g, key);
    for (int side : {key - 1, key + 1})
      if (Key_States::valid(side) && black_key[side % 12]) draw_key(g, side);
  }
  for (int key = 0; key < Key_States::keys; ++key)
    if (dirty_.test(static_cast<std::size_t>(key)) && black_key[key % 12]) draw_key(g, key);
  for (int key = 0; key < Key_States::keys; ++key)
    if (dirty_.test(static_cast<std::size_t>(key))) keys_.painted(key);
  dirty_.reset();
}
