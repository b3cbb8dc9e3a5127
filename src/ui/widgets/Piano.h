#pragma once

#include <FL/Fl_Widget.H>

#include <bitset>
#include <functional>

#include "ui/widgets/Key_States.h"

// The big keyboard of the "Keyboard & Ranges" window: 128 keys that play the
// device and show the notes coming in, middle-click to set a layer's
// transpose, and below them the range bars of the four layers (key,
// velocity or real-time ranges with their crossfades) and, in key mode, of
// the two arpeggiators and the two links.
class Piano : public Fl_Widget {
 public:
  enum Mode { key_mode = 0, velocity_mode = 1, realtime_mode = 2 };
  static constexpr int modes = 3;
  static constexpr int layer_rows = 4;
  static constexpr int rows = 8;  // key mode: + "P", "M", "1", "2"
  // Handles of a row: low, end of the fade-in, high, start of the fade-out.
  enum Item { low = 0, low_fade = 1, high = 2, high_fade = 3 };
  static constexpr int playing = 8;  // grabbed row while a key is played

  // A range as the device has it: the fades are widths.
  struct Range {
    int low = 0, low_fade = 0, high = 127, high_fade = 0;
    bool operator==(const Range& o) const {
      return low == o.low && low_fade == o.low_fade && high == o.high && high_fade == o.high_fade;
    }
  };

  Piano(int x, int y, int w, int h, const char* label = nullptr);

  void note_state(int key, int delta);
  void release_all();

  // From the models when a program or multisetup is shown.
  void set_range(int mode, int row, int low, int low_fade, int high, int high_fade);
  void set_transposes(int t1, int t2, int t3, int t4);
  void select_transpose_layer(int layer);
  void set_mode(int mode);
  // Edit-all-layers mode: only the first layer's row is shown.
  void set_edit_all(bool on);

  int mode() const { return mode_; }
  int transpose_layer() const { return transpose_layer_; }
  int transpose(int layer) const { return transposes_[layer & 3]; }
  int velocity() const { return velocity_; }
  // A left-button note is being dragged across keys.
  bool gliding() const { return gliding_; }
  int state(int key) const { return keys_.get(key); }
  Range range(int mode, int row) const;
  // The tooltip of the area the pointer is in, null for none.
  const char* tip() const { return tip_; }

  // The wheel switched the mode.
  std::function<void(int mode)> on_mode_changed;

  // Where things are, for the window's tests: a key's left x, a handle's box
  // (row, item) in the current mode, the top of the range area.
  int key_x(int key) const;
  bool handle_box(int row, int item, int& hx, int& hy) const;

  int handle(int event) override;

 protected:
  // Positions (not widths) of a row's four handles, in values 0-127.
  struct Handles {
    int low = 0, fade_in = 0, high = 127, fade_out = 127;
  };
  struct Geometry {
    int left, top;  // keyboard
    int key_h;
    int range_top;  // y of the range area
  };
  static Geometry geometry(int X, int Y, int W, int H);
  // The key whose handle lies nearest to a pointer x.
  int value_at(const Geometry& g, int mx) const;
  int key_at(const Geometry& g, int mx, int my) const;
  bool row_shown(int row) const;
  bool handle_at(int mx, int my, int& row, int& item) const;

  void draw() override;
  void draw(int X, int Y, int W, int H);
  int handle(int event, int X, int Y, int W, int H);

 private:
  static Range widths(const Handles& h);
  static Handles positions(const Range& r);
  int key_left(const Geometry& g, int key) const;
  int handle_x(const Geometry& g, int value) const;
  int middle_c() const { return 72 - transposes_[transpose_layer_]; }
  void repaint_key(int key);
  void repaint_ranges();
  void hover(int key);
  void light(int key);
  void play(int key);
  void stop_playing();
  void drag_handle(int value);
  void send_changes(int row);
  void set_transpose_at(int key);
  void cycle_mode(int step);
  void show_tip(const Geometry& g, int zone);
  void draw_key(const Geometry& g, int key);
  void draw_keys(const Geometry& g);
  void draw_title(const Geometry& g);
  void draw_labels(const Geometry& g);
  void draw_ranges(const Geometry& g);

  Key_States keys_;
  std::bitset<Key_States::keys> dirty_;
  int under_ = -1;   // key under the pointer
  int played_ = -1;  // key sounding from a left-button press
  int lit_ = -1;     // key lit by a grabbed handle
  bool gliding_ = false;
  int grabbed_row_ = -1;  // -1 none, 0-7 a handle, playing
  int grabbed_item_ = 0;
  int last_value_ = -1;  // value under the pointer during a handle drag
  int hover_row_ = -1, hover_item_ = 0;
  int drag_anchor_ = 0;  // pointer x of a velocity drag, 0 none
  int velocity_ = 100;
  int mode_ = key_mode;
  int transpose_layer_ = 0;
  int transposes_[4] = {};
  bool edit_all_ = false;
  int zone_ = -1;  // the tooltip area the pointer is in
  const char* tip_ = nullptr;
  Range device_[modes][rows];  // what the device has
  Handles drag_[modes][rows];  // what is being dragged
  Fl_Color white_colour_ = 0;
  Fl_Color black_colour_ = 49;
};
