#pragma once

// Where everything of an envelope editor lies for a given box and zoom. The
// drawing and the event handling both ask this one place, so what is drawn
// and what is hit cannot drift apart.

struct Envelope_Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The fifteen painted buttons, by number.
namespace Envelope_Control {
constexpr int factory_repeat = 0;
constexpr int time = 1;
constexpr int tempo = 2;
constexpr int superimpose = 3;
constexpr int sync = 4;
constexpr int select_first = 5;  // 5, 6, 7: volume, filter, auxiliary
constexpr int copy_first = 8;    // 8, 9, 10
constexpr int shape_first = 11;  // 11-14: "Pr", "Or", "St", "Pl"
constexpr int top_count = 5;
constexpr int count = 15;
}  // namespace Envelope_Control

struct Envelope_Geometry {
  static constexpr int top_button_w = 52;
  static constexpr int button_h = 14;
  static constexpr int bottom_button_w = 17;
  static constexpr int square = 9;  // breakpoint squares
  // Rate units across the plot at zoom 1.
  static constexpr double rate_span = 768.0;
  // Level units from the bottom to the top of a plot holding -100..100.
  static constexpr double level_span = 200.0;

  // scale: the font factor of the window (1 at 100 %).
  static Envelope_Geometry of(int x, int y, int w, int h, int zoom, double scale = 1.0);

  int x0 = 0, y0 = 0, wi = 0, hi = 0, right = 0;  // inner box and its right edge
  int handle = square;                            // breakpoint squares, scaled
  Envelope_Rect controls[Envelope_Control::count];
  Envelope_Rect top_strip, bottom_strip;
  Envelope_Rect plot_frame, plot_clip, plot_hit;
  int title_x = 0, title_y = 0;
  int copy_label_x = 0, shape_label_x = 0, zoom_label_x = 0, label_y = 0;
  int origin_x = 0;  // time zero
  int zero_y = 0;    // level zero
  int plot_top = 0, plot_bottom = 0;
  double x_scale = 0;  // pixels per rate unit (zoom included)
  double y_scale = 0;  // pixels per level unit, upwards

  int x_at(double rate_sum) const;
  int y_at(int level) const;
  // The control whose area holds the point, -1 none.
  int control_at(int px, int py) const;
};
