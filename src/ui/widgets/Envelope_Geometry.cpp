#include "ui/widgets/Envelope_Geometry.h"

#include <cmath>

namespace {

// Left edges of the top buttons from the right edge of the box, by control.
constexpr int top_from_right[Envelope_Control::top_count] = {164, 109, 54, 229, 284};

struct Bottom_Place {
  bool from_right;
  int offset;
};
// Controls 5-14: select and copy buttons from the box's left edge, shapes
// from its right edge.
constexpr Bottom_Place bottom_places[] = {
    {false, 6},   {false, 26}, {false, 46}, {false, 116}, {false, 136},
    {false, 156}, {true, 22},  {true, 42},  {true, 62},   {true, 82},
};

}  // namespace

Envelope_Geometry Envelope_Geometry::of(int x, int y, int w, int h, int zoom, double scale) {
  // Every offset is drawn at the size of the window the editor is in.
  const auto p = [scale](int pixels) { return static_cast<int>(std::lround(pixels * scale)); };
  Envelope_Geometry g;
  g.x0 = x + 1;
  g.y0 = y + 1;
  g.wi = w - 2;
  g.hi = h - 2;
  g.right = x + w - 1;
  g.handle = p(square);
  const int bh = p(button_h);
  for (int c = 0; c < Envelope_Control::top_count; ++c)
    g.controls[c] = {g.right - p(top_from_right[c] + 2), g.y0 + p(3), p(top_button_w), bh};
  for (int c = Envelope_Control::top_count; c < Envelope_Control::count; ++c) {
    const Bottom_Place& b = bottom_places[c - Envelope_Control::top_count];
    g.controls[c] = {b.from_right ? g.right - p(b.offset) : x + p(b.offset), g.y0 + g.hi - p(18),
                     p(bottom_button_w), bh};
  }
  g.top_strip = {g.x0, g.y0 + p(3), g.wi, bh};
  g.bottom_strip = {g.x0, g.y0 + g.hi - p(18), g.wi, bh};
  g.plot_frame = {g.x0 + p(4), g.y0 + p(22), g.wi - p(8), g.hi - p(46)};
  g.plot_clip = {g.x0 + p(6), g.y0 + p(24), g.wi - p(12), g.hi - p(50)};
  g.plot_hit = {g.x0 + p(2), g.y0 + p(20), g.wi - p(4), g.hi - p(42)};
  g.title_x = g.x0 + p(5);
  g.title_y = g.y0 + p(14);
  g.label_y = g.y0 + g.hi - p(8);
  g.copy_label_x = x + p(68);
  g.shape_label_x = g.x0 + g.wi - p(115);
  g.zoom_label_x = x + p(181);
  g.origin_x = g.x0 + p(5);
  // In floating point: in whole pixels a plot narrower than 768 pixels
  // would put every breakpoint on the origin.
  g.x_scale = (g.wi - p(10)) / rate_span * zoom;
  g.zero_y = g.y0 + p(25) + (g.hi - p(50)) / 2;
  g.y_scale = (g.hi - p(50)) / level_span;
  g.plot_top = g.y0 + p(24);
  g.plot_bottom = g.y0 + g.hi - p(24);
  return g;
}

int Envelope_Geometry::x_at(double rate_sum) const {
  return origin_x + static_cast<int>(std::lround(rate_sum * x_scale));
}

int Envelope_Geometry::y_at(int level) const {
  return zero_y - static_cast<int>(std::lround(level * y_scale));
}

int Envelope_Geometry::control_at(int px, int py) const {
  for (int c = 0; c < Envelope_Control::count; ++c)
    if (controls[c].contains(px, py)) return c;
  return -1;
}
