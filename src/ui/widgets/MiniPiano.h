#pragma once

#include <FL/Fl_Widget.H>

#include <bitset>

#include "ui/widgets/Key_States.h"

// A two-octave keyboard (25 keys) that plays the device and shows the notes
// coming in. Left button plays (and glides across keys), right button
// latches, the wheel and the arrows shift the octave, a drag on the case sets
// the velocity, the middle button picks the b key's note and velocity.
class MiniPiano : public Fl_Widget {
 public:
  static constexpr int shown_keys = 25;
  static constexpr int white_keys = 15;
  static constexpr int top_octave = 8;

  MiniPiano(int x, int y, int w, int h, const char* label = nullptr);

  void note_state(int key, int delta);
  void release_all();
  void shift_octave(int delta);

  int octave() const { return octave_; }
  int velocity() const { return velocity_; }
  // A left-button note is being dragged across keys.
  bool gliding() const { return gliding_; }
  int state(int key) const { return keys_.get(key); }
  int played_key() const { return played_; }

  int handle(int event) override;

 protected:
  // Where everything is within a box; draw() and handle() both use it.
  struct Geometry {
    int case_x, case_w;  // the case, inside the 3-pixel margins
    int key_top, key_h;
    int white_w, black_w, black_h;
    int middle;  // x of the label strip's middle
  };
  static Geometry geometry(int X, int Y, int W, int H);
  // The shown key at a point, -1 none (a black key wins in its upper part).
  int key_at(const Geometry& g, int mx, int my) const;
  // A shown key's rectangle.
  void key_box(const Geometry& g, int key, int& kx, int& kw, int& kh) const;

  void draw() override;
  void draw(int X, int Y, int W, int H);
  int handle(int event, int X, int Y, int W, int H);

 private:
  enum Zone { zone_key, zone_down, zone_up, zone_case };
  Zone zone_at(const Geometry& g, int mx, int my, int& key) const;
  bool shown(int key) const { return key >= 12 * octave_ && key < 12 * octave_ + shown_keys; }
  void repaint_key(int key);
  void hover(int key);
  void play(int key);
  void stop_playing();
  void draw_key(const Geometry& g, int key);
  void draw_labels(const Geometry& g);

  Key_States keys_;
  Fl_Color white_colour_ = 0;
  Fl_Color black_colour_ = 49;
  int octave_ = 4;
  int under_ = -1;       // key under the pointer
  int played_ = -1;      // key sounding from a left-button press
  int press_ = -1;       // -1 none, 0 left-button play
  int drag_anchor_ = 0;  // pointer x of a velocity drag, 0 none
  int velocity_ = 100;
  bool gliding_ = false;
  std::bitset<Key_States::keys> dirty_;  // keys waiting to be repainted
};
