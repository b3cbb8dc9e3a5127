// The range bars of the big keyboard: their handles, how a drag moves them,
// the edits a drag sends, and how they are drawn.

#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/Param.h"
#include "ui/widgets/Piano.h"
#include "ui/widgets/Piano_Layout.h"

using namespace piano_layout;

namespace {

constexpr int bar_h = 4;
constexpr int guide_step = 56;  // velocity and real-time modes

// Range rows: the y of the low/high handles and of the fade handles, the
// label, and in key mode the parameters of rows 4-7 (low, high).
struct Row_Layout {
  // Distances from the widget's top at scale 1. A fade handle starts where its 8 pixel high low or
  // high handle ends (48 + 8 = 56). Rows 4 to 7 have no fade handles, so their fade_y just repeats
  // y.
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

// Key mode has no title; draw() calls draw_title in the other two modes only, so the null is not
// reached.
constexpr const char* mode_title[Piano::modes] = {nullptr, "VELOCITY CROSSFADE RANGE",
                                                  "REALTIME CROSSFADE RANGE"};

int clamp_value(int v) { return std::clamp(v, 0, 127); }

}  // namespace

// The left edge of the handle for a value. A black key is as wide as the handle and needs no
// shift; on the wider white key the handle moves 3 pixels in, to sit near the middle.
int Piano::handle_x(const Geometry& g, int value) const {
  const int key = clamp_value(value);
  return key_box(g.keys, key).x + (black_key[key % 12] ? 0 : g.px(3));
}

// Drawing and hit testing both go through this rule, so a hidden row cannot be grabbed. Edit-all
// hides layer rows 1 to 3 but leaves the arpeggiator and link rows of key mode alone.
bool Piano::row_shown(int row) const {
  if (row < 0 || row >= rows) return false;
  if (row >= layer_rows) return mode_ == key_mode;
  return !edit_all_ || row == 0;
}

// hx and hy are written only when the result is true. The place comes from drag_, so it follows a
// drag at once.
bool Piano::handle_box(int row, int item, int& hx, int& hy) const {
  if (!row_shown(row) || item < 0 || item > 3) return false;
  if (row >= layer_rows && (item == low_fade || item == high_fade)) return false;
  const Geometry g = geometry(x(), y(), w(), h());
  const Handles& p = drag_[mode_][row];
  const int value[4] = {p.low, p.fade_in, p.high, p.fade_out};
  hx = handle_x(g, value[item]);
  hy = y() + g.px(item == low || item == high ? row_layout[row].y : row_layout[row].fade_y);
  return true;
}

bool Piano::handle_at(int mx, int my, int& row, int& item) const {
  // Fade handles first: they sit on top when they meet their low or high.
  const Geometry g = geometry(x(), y(), w(), h());
  const int hw = g.px(handle_w), hh = g.px(handle_h);
  for (int r = 0; r < rows; ++r)
    for (int i : {low_fade, high_fade, low, high}) {
      int hx, hy;
      if (!handle_box(r, i, hx, hy)) continue;
      if (mx >= hx && mx < hx + hw && my >= hy && my < hy + hh) {
        row = r;
        item = i;
        return true;
      }
    }
  return false;
}

// Tries all 128 values and keeps the nearest handle middle, the lower value on a tie. A pointer
// beyond either end of the keyboard still gets the value nearest to it, so a drag may run past the
// edge.
int Piano::value_at(const Geometry& g, int mx) const {
  int best = 0, distance = 1 << 30;
  for (int v = 0; v < 128; ++v) {
    const int d = std::abs(handle_x(g, v) + g.px(handle_w) / 2 - mx);
    if (d < distance) {
      distance = d;
      best = v;
    }
  }
  return best;
}

// The device wants fade widths, the drawing wants positions. Handles at low 20, fade-in 30, high
// 100 and fade-out 90 become low 20, width 10, high 100 and width 10; positions() turns them back.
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

// Fills device_ and drag_ alike, so a later drag sends only what the user changes. A range for a
// mode that is not shown is kept until that mode is chosen.
void Piano::set_range(int mode, int row, int lo, int lo_fade, int hi, int hi_fade) {
  if (mode < 0 || mode >= modes || row < 0 || row >= rows) return;
  if (row >= layer_rows && mode != key_mode) return;
  Range r{clamp_value(lo), clamp_value(lo_fade), clamp_value(hi), clamp_value(hi_fade)};
  if (row >= layer_rows) r.low_fade = r.high_fade = 0;
  // A fade that reaches past the end of the scale cannot be drawn.
  if (r.low + r.low_fade > 127) r.low_fade = 0;
  // A high of 20 with a fade of 30 would start at -10, so the fade is dropped whole rather than
  // shortened; likewise a low of 100 with a fade of 40.
  if (r.high - r.high_fade < 0) r.high_fade = 0;
  device_[mode][row] = r;
  drag_[mode][row] = positions(r);
  repaint_ranges();
}

void Piano::repaint_ranges() { damage(damage_ranges); }

// ---- Dragging --------------------------------------------------------------------

void Piano::drag_handle(int v) {
  Handles& p = drag_[mode_][grabbed_row_];
  if (grabbed_row_ >= layer_rows) {
    if (grabbed_item_ == low)
      p.low = std::min(v, p.high);
    else
      p.high = std::max(v, p.low);
    // These rows have no fades. Moving both fade positions along keeps the widths worked out in
    // send_changes at 0.
    p.fade_in = p.low;
    p.fade_out = p.high;
    return;
  }
  switch (grabbed_item_) {
    case low: {
      // The fade-in goes along; the fade-out is pushed, never crossed.
      const int width = p.fade_in - p.low;
      // From low 20, fade-in 30, fade-out 50 and high 60, a drag of low to 55 gives fade-in
      // min(65, 60) = 60 and fade-out 55. The fade-in is now 5 wide, and since the width is
      // measured anew at each step, dragging back does not restore the 10.
      p.low = std::min(v, p.high);
      p.fade_in = std::min(p.low + width, p.high);
      p.fade_out = std::max(p.fade_out, p.low);
      break;
    }
    case high: {
      const int width = p.high - p.fade_out;
      // The mirror of the low case. From the same start, a drag of high to 25 gives fade-out
      // max(15, 20) = 20 and fade-in 25.
      p.high = std::max(v, p.low);
      p.fade_out = std::max(p.high - width, p.low);
      p.fade_in = std::min(p.fade_in, p.high);
      break;
    }
    case low_fade:
      // Bound by low and high but not by the fade-out, so the two fades may overlap.
      p.fade_in = std::clamp(v, p.low, p.high);
      break;
    case high_fade:
      p.fade_out = std::clamp(v, p.low, p.high);
      break;
    default:
      break;
  }
}

// Compares widths, not positions. Moving low from 20 to 25 takes the fade-in along from 30 to 35;
// its width stays 10, so a single edit goes out. When the fades are squeezed or pushed, their new
// widths go out as well.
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
      report_edit(this, id, values[item], Param::no_layer);
    } else {
      // Adding item to the first id needs the four parameters of a mode to be numbered in the
      // order of the Item enum.
      report_edit(this, layer_range_id[mode_] + item, values[item], row);
    }
  }
  // Without this the next step of the drag would be compared with old values and send the same
  // edits again.
  had = now;
}

// ---- Drawing ---------------------------------------------------------------------

// Velocity and real-time modes: a title and the four layers' values instead
// of the keyboard.
void Piano::draw_title(const Geometry& g) {
  const Keys& k = g.keys;
  fl_color(area_colour);
  fl_rectf(k.left, k.top, g.keyboard_w, k.key_h);
  fl_color(FL_FOREGROUND_COLOR);
  fl_font(FL_HELVETICA_BOLD, g.px(12));
  fl_draw(mode_title[mode_], k.left + g.px(6), k.top, g.px(300), k.key_h,
          FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  fl_font(FL_COURIER, g.px(8));
  char line[40];
  for (int layer = 0; layer < layer_rows; ++layer) {
    // Reads device_, which send_changes has already updated when a drag repaints, so the figures
    // follow the handle.
    const Range& r = device_[mode_][layer];
    std::snprintf(line, sizeof line, "L%d  %3d %3d  %3d %3d", layer + 1, r.low, r.low_fade, r.high,
                  r.high_fade);
    // Two columns of two lines: layers 1 and 2 at x 330, layers 3 and 4 at 590, with lines at 4
    // and 17 from the top. The title's 300 pixels from 6 end before the first column.
    const int lx = k.left + g.px(330 + 260 * (layer / 2));
    const int ly = k.top + g.px(4 + 13 * (layer % 2));
    fl_draw(line, lx, ly, g.px(250), g.px(12), FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  }
}

void Piano::draw_ranges(const Geometry& g) {
  const int bottom = y() + h();
  const int hw = g.px(handle_w), hh = g.px(handle_h), line = std::max(1, g.px(1));
  fl_color(area_colour);
  fl_rectf(x(), g.range_top, w(), bottom - g.range_top);
  // Guide lines.
  fl_color(fl_color_average(area_colour, white_colour_, 0.95f));
  if (mode_ == key_mode) {
    for (int key = 0; key < Key_States::keys; ++key) {
      // The guide runs through the middle of the handle for that key, so a handle can be followed
      // up to its key. Black keys get a line twice as wide.
      const int gx = handle_x(g, key) + hw / 2;
      const int lw = black_key[key % 12] ? 2 * line : line;
      fl_rectf(gx - (black_key[key % 12] ? line : 0), g.range_top + g.px(2), lw,
               bottom - g.range_top - g.px(2));
    }
  } else {
    for (int gx = g.keys.left; gx < g.keys.left + g.keyboard_w; gx += g.px(guide_step))
      fl_rectf(gx, g.range_top + g.px(2), line, bottom - g.range_top - g.px(2));
  }
  fl_font(FL_HELVETICA, g.px(8));
  fl_line_style(FL_SOLID, line);
  for (int row = 0; row < rows; ++row) {
    if (!row_shown(row)) continue;
    const Row_Layout& l = row_layout[row];
    const Handles& p = drag_[mode_][row];
    const int ry = y() + g.px(l.y), fy = y() + g.px(l.fade_y);
    fl_color(white_colour_);
    fl_draw(l.label, x() + 1, ry, g.px(left_margin) - 2, hh, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    const int lx = handle_x(g, p.low), hx = handle_x(g, p.high);
    const int bh = g.px(bar_h);
    fl_rectf(lx, ry + (hh - bh) / 2, hx + hw - lx, bh);
    if (row < layer_rows) {
      // The fade marks join the fade handles to the ends of the bar.
      const int fx = handle_x(g, p.fade_in), ox = handle_x(g, p.fade_out);
      // At scale 1 the low handle's bottom and the fade handle's top share one y, so these two
      // lines run level; the next two pass through the middle of the fade handles.
      fl_line(lx + hw / 2, ry + hh, fx + hw / 2, fy);
      fl_line(hx + hw / 2, ry + hh, ox + hw / 2, fy);
      fl_line(lx, fy + hh / 2, fx + hw, fy + hh / 2);
      fl_line(ox, fy + hh / 2, hx + hw, fy + hh / 2);
    }
    // Fades are drawn last and so lie on top, which matches handle_at testing them first. Change
    // both orders together.
    for (int item : {low, high, low_fade, high_fade}) {
      int bx, by;
      if (!handle_box(row, item, bx, by)) continue;
      // The grabbed handle stays lit when the pointer slips off it. With no grab (-1) or a played
      // key (8), grabbed_row_ matches no row.
      const bool lit = (row == hover_row_ && item == hover_item_) ||
                       (row == grabbed_row_ && item == grabbed_item_);
      fl_color(lit ? FL_SELECTION_COLOR : white_colour_);
      fl_rectf(bx, by, hw, hh);
      fl_color(area_colour);
      fl_rect(bx, by, hw, hh);
    }
  }
  // The line style is shared by all drawing in the toolkit, so it is put back to the default for
  // whatever is drawn next.
  fl_line_style(0);
}
