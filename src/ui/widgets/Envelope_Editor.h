#pragma once

#include <FL/Fl_Box.H>

#include <string>

#include "ui/widgets/Envelope_Geometry.h"
#include "ui/widgets/Parameter_Callback.h"

// The three six-stage envelopes (volume, filter, auxiliary) of one layer,
// drawn as a graph whose breakpoints the user drags. The buttons are painted
// areas of the box: mode, repeat, superimpose, sharing the view between the
// voices, the envelope shown, copying onto another envelope and four shapes.
// Every change is sent at once, through parameter_callback.
class Envelope_Editor : public Fl_Box, public Parameter_Editor {
 public:
  static constexpr int volume = 0, filter = 1, auxiliary = 2;
  static constexpr int envelope_count = 3;
  static constexpr int stage_count = 6;  // A1, D1, R1, A2, D2, R2
  static constexpr int factory_mode = 0, time_mode = 1, tempo_mode = 2;
  static constexpr int max_rate = 127;
  static constexpr int max_zoom = 4;

  struct Stage {
    int rate = 0;
    int level = 0;
  };
  struct Envelope {
    Stage stages[stage_count];
    int mode = time_mode;
    int repeat = 0;
  };
  // What the four voices' editors share while sync is on.
  struct View {
    int shown = volume;
    int zoom = max_zoom;
    bool superimpose = false;
  };

  Envelope_Editor(int x, int y, int w, int h, int layer = 0);

  // A program's envelope: six (rate, level) pairs in stage order, the mode
  // and the repeat flag (-1 for the volume envelope, which has none). Sends
  // nothing.
  void set_envelope(int index, const int values[12], int mode, int repeat);
  void set_layer(int layer) { layer_ = layer; }
  int layer() const { return layer_; }

  const Envelope& envelope(int index) const { return envelopes_[index]; }
  View view() const { return view_; }
  // Taken from another voice's editor: nothing is sent, nothing propagates.
  void set_view(const View& v);

  // What the pointer rests on.
  int hovered_control() const { return hovered_; }
  int selected_point() const { return selected_; }
  unsigned overlap_mask() const { return overlap_; }
  const char* current_tooltip() const { return tip_; }
  // Geometry of this box at the current zoom.
  Envelope_Geometry geometry() const;
  // Screen position of a breakpoint (stage order) of the shown envelope.
  void point_position(int stage, int& px, int& py) const;
  // The line of the value block for a stage of the shown envelope.
  std::string value_line(int stage) const;
  // The label of a painted button as drawn now.
  const char* control_label(int control) const;
  // Whether a button is drawn lit (on or pressed).
  bool control_lit(int control) const;

  void draw() override;
  int handle(int event) override;

 protected:
  void draw(int x, int y, int w, int h);
  int handle(int event, int x, int y, int w, int h);

 private:
  void hover(const Envelope_Geometry& g, int px, int py);
  void drag(const Envelope_Geometry& g, int px, int py);
  void drag_point(int px, int py);
  void zoom_gesture(int px);
  void wheel(int dy);
  void act(int control);
  void set_mode(int mode);
  void toggle_repeat();
  void copy_to(int target);
  void apply_shape(int shape);
  void show_envelope(int index);
  void propagate();
  void send(int id, int value);
  void tip(const Envelope_Rect& area, const char* text);
  void cross_cursor(bool on);
  bool on_state(int control) const;
  bool factory_shown() const;
  bool point_editable(int stage) const;
  void points(const Envelope_Geometry& g, int e, int xs[stage_count], int ys[stage_count]) const;
  void draw_button(const Envelope_Rect& r, const char* label, bool lit, int font) const;
  void draw_grid(const Envelope_Geometry& g) const;
  void draw_curve(const Envelope_Geometry& g, int e, bool front) const;
  void draw_values(const Envelope_Geometry& g) const;

  Envelope envelopes_[envelope_count];
  int layer_;
  View view_;
  int hovered_ = -1;
  int selected_ = -1;
  unsigned overlap_ = 0;
  int anchor_x_ = 0, anchor_y_ = 0;
  int pointer_x_ = 0, pointer_y_ = 0;
  bool pressed_ = false;
  bool zoom_armed_ = false;
  bool zoom_first_step_ = true;  // the 5-pixel rule applies
  int zoom_band_ = 0;            // the last 35-pixel band that stepped, signed
  const char* tip_ = nullptr;
  bool cross_ = false;  // the cross-hair cursor is shown
};
