/*
 * Draws the samples of a Scope_Data and keeps a copy of them in drawn_. update() compares that
 * copy with the current data and asks for a redraw only on a difference; draw() then renews the
 * copy.
 */
#include "ui/widgets/Fl_Scope.h"

#include <FL/fl_draw.H>

#include <cmath>

#include "midi/Scope_Data.h"
#include "ui/Ui_Scale.h"

Fl_Scope::Fl_Scope(int x, int y, int w, int h, const Scope_Data* data)
    : Fl_Widget(x, y, w, h), data_(data) {
  box(FL_FLAT_BOX);
  if (data_) color(static_cast<Fl_Color>(data_->background_colour));
}

void Fl_Scope::set_data(const Scope_Data* data) {
  data_ = data;
  drawn_.clear();
  redraw();
}

bool Fl_Scope::changed() const {
  if (!data_) return false;
  // A different number of samples counts as a change and keeps the index below within drawn_.
  if (static_cast<int>(drawn_.size()) != data_->width()) return true;
  for (int i = 0; i < data_->width(); ++i)
    if (drawn_[static_cast<std::size_t>(i)] != data_->sample(i)) return true;
  return false;
}

void Fl_Scope::remember() {
  drawn_.clear();
  if (!data_) return;
  for (int i = 0; i < data_->width(); ++i) drawn_.push_back(data_->sample(i));
}

bool Fl_Scope::update() {
  if (!changed()) return false;
  redraw();
  return true;
}

void Fl_Scope::draw() { draw(x(), y(), w(), h()); }

void Fl_Scope::draw(int x, int y, int w, int h) {
  const Fl_Color background = data_ ? static_cast<Fl_Color>(data_->background_colour) : FL_BLACK;
  fl_rectf(x, y, w, h, background);
  // Runs before the null check so that the copy is emptied when there is no data.
  remember();
  if (!data_) return;
  fl_push_clip(x, y, w, h);
  fl_color(static_cast<Fl_Color>(data_->trace_colour));
  // A widget narrower than the data shows only the first w samples. A wider one spreads them: 100
  // samples over 300 pixels give a step of 3, so sample 10 lies 30 pixels in.
  const int n = data_->width() < w ? data_->width() : w;
  // A scope made larger with its window spreads its samples over its width.
  const double step = n > 0 && w > n ? static_cast<double>(w) / n : 1.0;
  const auto at = [&](int i) { return x + static_cast<int>(std::lround(i * step)); };
  fl_line_style(FL_SOLID, Ui_Scale::stroke(this, 1));
  for (int i = 0; i < n; ++i) {
    const int py = data_->y_at(i, y, h);
    if (data_->line_drawing && i + 1 < n)
      fl_line(at(i), py, at(i + 1), data_->y_at(i + 1, y, h));
    else if (!data_->line_drawing)
      fl_point(at(i), py);
  }
  fl_line_style(0);
  fl_pop_clip();
}
