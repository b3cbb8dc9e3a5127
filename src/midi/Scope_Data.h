#pragma once

#include <cstdint>
#include <vector>

// What an Fl_Scope shows: the last N values of a byte stream (N is the
// display's width in pixels), and the rule by which a new value goes in. The
// toolkit widget draws from this and redraws when push() asks it to.
class Scope_Data {
 public:
  enum class Mode : uint8_t {
    scroll = 0,         // shift everything towards the start, newest last
    overwrite = 1,      // write at the running position
    clear_on_wrap = 2,  // as overwrite, clearing all when the position returns to 0
  };
  enum class Redraw : uint8_t {
    never = 0,
    at_end = 1,        // when the running position reaches the last sample
    every_sample = 2,  // after every push
  };

  // A width below 1 is taken as 1.
  explicit Scope_Data(int width, Mode mode = Mode::scroll, Redraw redraw = Redraw::every_sample);

  // Adds one sample; true when the display should be redrawn.
  bool push(int value);

  int width() const { return static_cast<int>(samples_.size()); }
  int count() const { return count_; }
  int sample(int i) const { return samples_[static_cast<std::size_t>(i)]; }
  Mode mode() const { return mode_; }

  // Drawing parameters: connect neighbours with lines or draw points; scale
  // 1 puts 0 at the bottom edge and 127 at the top, any other scale puts 0 in
  // the middle with -63.5 ... +63.5 spanning the height.
  bool line_drawing = true;
  int scale = 1;
  int background_colour = 56;  // black
  int trace_colour = 255;      // white

  // The vertical pixel of sample i in a box at top y with height h.
  int y_at(int i, int y, int h) const;

 private:
  std::vector<int32_t> samples_;
  int count_ = 0;
  Mode mode_;
  Redraw redraw_;
};
