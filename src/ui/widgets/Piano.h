#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/Key_Bed.h"
#include "ui/widgets/Parameter_Callback.h"

// The big keyboard of the "Keyboard & Ranges" window: 128 keys that play the
// device and show the notes coming in, middle-click to set a layer's
// transpose, and below them the range bars of the four layers (key,
// velocity or real-time ranges with their crossfades) and, in key mode, of
// the two arpeggiators and the two links. Edits go out through
// parameter_callback. The keys are in Piano.cpp, the range bars in
// Piano_Ranges.cpp.
class Piano : public Key_Bed, public Parameter_Editor {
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
  Range range(int mode, int row) const;
  // The tooltip of the area the pointer is in, null for none.
  const char* tip() const { return tip_; }

  // The wheel switched the mode.
  std::function<void(int mode)> on_mode_changed;

  // Where things are, for the window's tests: a key's left x, a handle's box
  // (row, item) in the current mode, the top of the range area.
  int key_x(int key) const;
  bool handle_box(int row, int item, int& hx, int& hy) const;
  // The texts of the strip above the keys (the octaves or their values, the
  // velocity, "ts") and the room each is drawn in.
  struct Strip_Text {
    std::string text;
    int x = 0, w = 0;
  };
  std::vector<Strip_Text> strip_texts() const;

  int handle(int event) override;

 protected:
  // Positions (not widths) of a row's four handles, in values 0-127.
  struct Handles {
    int low = 0, fade_in = 0, high = 127, fade_out = 127;
  };
  struct Geometry {
    Keys keys;
    int range_top;  // y of the range area
    double scale;   // the font factor of the window
    int keyboard_w;
    // A measure of the layout at the window's size.
    int px(int pixels) const;
  };
  Geometry geometry(int X, int Y, int W, int H) const;
  Keys keys_in(int X, int Y, int W, int H) const override { return geometry(X, Y, W, H).keys; }
  bool holds(int key) const override;
  bool keys_shown() const override { return mode_ == key_mode; }
  Fl_Color key_colour(int key) const override;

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
  int handle_x(const Geometry& g, int value) const;
  int middle_c() const { return 72 - transposes_[transpose_layer_]; }
  void repaint_ranges();
  void light(int key);
  void light_grabbed(const Geometry& g);
  void play_key(int key);
  void stop_key();
  void drag_handle(int value);
  void send_changes(int row);
  void set_transpose_at(int key);
  void cycle_mode(int step);
  void show_tip(const Geometry& g, int zone);
  void draw_keys(const Geometry& g);
  void draw_title(const Geometry& g);
  void draw_labels(const Geometry& g);
  void draw_ranges(const Geometry& g);

  int lit_ = -1;          // key lit by a grabbed handle
  int grabbed_row_ = -1;  // -1 none, 0-7 a handle, playing
  int grabbed_item_ = 0;
  int last_value_ = -1;  // value under the pointer during a handle drag
  int hover_row_ = -1, hover_item_ = 0;
  int mode_ = key_mode;
  int transpose_layer_ = 0;
  int transposes_[4] = {};
  bool edit_all_ = false;
  int zone_ = -1;  // the tooltip area the pointer is in
  const char* tip_ = nullptr;
  Range device_[modes][rows];  // what the device has
  Handles drag_[modes][rows];  // what is being dragged
};
