/*
 * Keeps pushed samples in a fixed-length vector and maps them to pixel rows; count_ drives both
 * the write position and the at_end redraw.
 */
#include "midi/Scope_Data.h"

#include <algorithm>

Scope_Data::Scope_Data(int width, Mode mode, Redraw redraw)
    : samples_(static_cast<std::size_t>(std::max(width, 1)), 0), mode_(mode), redraw_(redraw) {}

bool Scope_Data::push(int value) {
  const int n = width();
  // After the last position count_ rests at n, so the wrap happens here, on the next push.
  if (count_ > n - 1) count_ = 0;
  const int position = count_;
  switch (mode_) {
    case Mode::scroll:
      std::rotate(samples_.begin(), samples_.begin() + 1, samples_.end());
      samples_.back() = value;
      break;
    case Mode::clear_on_wrap:
      if (position == 0) std::fill(samples_.begin(), samples_.end(), 0);
      samples_[static_cast<std::size_t>(position)] = value;
      break;
    case Mode::overwrite:
      samples_[static_cast<std::size_t>(position)] = value;
      break;
  }
  ++count_;
  switch (redraw_) {
    case Redraw::every_sample:
      return true;
    case Redraw::at_end:
      return position == n - 1;
    case Redraw::never:
      break;
  }
  return false;
}

int Scope_Data::y_at(int i, int y, int h) const {
  const double s = sample(i);
  // With y = 10 and h = 100, sample 127 gives 10 and sample 0 gives 110.
  if (scale == 1) return y + h - static_cast<int>(h * s / 127.0);
  return y + h / 2 - static_cast<int>(h * s / 127.0);
}
