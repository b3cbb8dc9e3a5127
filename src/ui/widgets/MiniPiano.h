#pragma once

#include "ui/widgets/Key_Bed.h"

// A two-octave keyboard (25 keys) that plays the device and shows the notes
// coming in. Left button plays (and glides across keys), right button
// latches, the wheel and the arrows shift the octave, a drag on the case sets
// the velocity, the middle button picks the b key's note and velocity.
class MiniPiano : public Key_Bed {
 public:
  static constexpr int shown_keys = 25;
  static constexpr int white_keys = 15;
  static constexpr int top_octave = 8;

  MiniPiano(int x, int y, int w, int h, const char* label = nullptr);

  void shift_octave(int delta);
  int octave() const { return octave_; }

  int handle(int event) override;

 protected:
  // Where everything is within a box; draw() and handle() both use it.
  struct Geometry {
    int case_x, case_w;  // the case, inside the 3-pixel margins
    Keys keys;
    int middle;  // x of the label strip's middle
    int strip;   // height of the label strip
    int near, far;
    double scale;  // the font factor of the window
  };
  Geometry geometry(int X, int Y, int W, int H) const;
  Keys keys_in(int X, int Y, int W, int H) const override { return geometry(X, Y, W, H).keys; }

  void draw() override;
  void draw(int X, int Y, int W, int H);
  int handle(int event, int X, int Y, int W, int H);

 private:
  enum Zone { zone_key, zone_down, zone_up, zone_case };
  Zone zone_at(const Geometry& g, int mx, int my, int& key) const;
  void draw_labels(const Geometry& g);

  int octave_ = 4;
  int press_ = -1;  // -1 none, 0 left-button play
};
