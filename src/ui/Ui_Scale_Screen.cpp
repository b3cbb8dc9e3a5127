// The screen's resolution, apart from the rest of the scaling: the X headers
// define macros that clash with other code.

#include <FL/Fl.H>

#include "ui/Ui_Scale.h"
#if !defined(_WIN32) && !defined(__APPLE__)
#include <FL/x.H>
#endif

int Ui_Scale::percent_from_screen(int base_w, int base_h) {
  fl_open_display();
  double dpi = 0;
#if !defined(_WIN32) && !defined(__APPLE__)
  // What the desktop asks applications to draw at (its "scale" setting).
  if (fl_display) dpi = xft_dpi(XResourceManagerString(fl_display));
#endif
  if (dpi <= 0) {
    // Else the screen's size in millimetres against its pixels.
    float h = 0, v = 0;
    Fl::screen_dpi(h, v, 0);
    if (h > 0 && v > 0) dpi = (h + v) / 2;
  }
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_work_area(x, y, w, h, 0);
  const int wanted = percent_for_dpi(dpi);
  if (base_w <= 0 || base_h <= 0 || w <= 0 || h <= 0) return wanted;
  return fitting_percent(wanted, base_w, base_h, w, h);
}
