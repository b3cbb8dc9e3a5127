#include "ui/Label_Fit.h"

#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>

#include "ui/Ui_Scale.h"

namespace {

// Room kept free at each side of a label (a progress bar's or a box's frame).
constexpr int side_margin = 4;

int label_width(const Fl_Widget* widget, int size) {
  const char* text = widget->label();
  if (!text || !*text) return 0;
  fl_font(widget->labelfont(), size);
  int w = 0, h = 0;
  fl_measure(text, w, h, 0);
  return w;
}

int room(const Fl_Widget* widget) { return widget->w() - 2 * side_margin; }

}  // namespace

void fit_label_size(Fl_Widget* widget, int largest, int smallest) {
  if (!widget) return;
  // The sizes are those of 100 %: the box has grown with the window.
  largest = Ui_Scale::font_size(widget, largest);
  smallest = Ui_Scale::font_size(widget, smallest);
  int size = largest;
  while (size > smallest && label_width(widget, size) > room(widget)) --size;
  widget->labelsize(size);
  if (Ui_Scale* scale = Ui_Scale::current()) scale->adopt_label_size(widget);
}

bool label_fits(const Fl_Widget* widget) {
  return widget && label_width(widget, widget->labelsize()) <= room(widget);
}
