#pragma once

#include <FL/Fl_Group.H>

#include <functional>
#include <string>

class Button;
class Choice;
class Fl_Button;
class Fl_Knob;
class Fl_Widget;
class Group;
class Slider;

// One layer's strip on the main tab ("VOICE 1" ... "VOICE 4"): the title
// button with the instrument's name, tuning, sample start, chorus, filter,
// glide, pan and bend knobs, the volume slider, mute, solo and copy, the
// submix group, nontranspose, solo mode and assign group. Built once;
// bind(layer) gives every control its layer.
class TS_Layer_Strip : public Fl_Group {
 public:
  static constexpr int default_w = 156;
  static constexpr int default_h = 390;
  static constexpr int coarse_min = -36;
  static constexpr int coarse_max = 36;
  static constexpr int octave = 12;

  TS_Layer_Strip(int x, int y, int w, int h, const char* label);

  // Binds every parameter control to its id for this layer (the filter
  // choice is filled from the filter list first).
  void bind(int layer);
  int layer() const { return layer_; }

  // The instrument's name on the title button; the strip is inactive while
  // the layer has no instrument.
  void show_instrument(const char* name, bool active);
  // "Freq." and "Q" are inactive while the filter is "Off".
  void show_filter_off(bool off);
  // The filter choice's tooltip describes the chosen filter type.
  void show_filter_description(int type);
  // The submix group follows the channel's mix setting.
  void set_submix_enabled(bool on);
  void show_mute_solo(bool muted, bool soloed);
  // Edit-all-layers mode: only the copy button (layer 1) or the whole strip
  // (layers 2-4) is out of use.
  void show_edit_all(bool on);
  // The octave buttons: the coarse tune one octave down (-1) or up (+1),
  // clamped, sent like a turn of the knob; nothing at the end of the range.
  void octave_step(int direction);

  // What the buttons that are not parameters do (set by the editor).
  std::function<void(int layer)> on_title;
  std::function<void(int layer)> on_copy;
  std::function<void(int layer, bool on)> on_mute;
  std::function<void(int layer, bool on)> on_solo;

  Fl_Button* title;
  Fl_Button* octave_down;
  Fl_Button* octave_up;
  Fl_Knob* coarse;
  Fl_Knob* frequency;
  Fl_Knob* q;
  Choice* filter;
  Slider* volume;
  Fl_Button* mute;
  Fl_Button* solo;
  Fl_Button* copy;
  Group* submix;
  Button* nontranspose;
  Choice* solo_mode;
  Choice* assign_group;

  // Every parameter control, in the order bind() binds them.
  static constexpr int parameter_count = 18;
  Fl_Widget* parameter[parameter_count];

 private:
  static void octave_pressed(Fl_Widget* w, void* direction);
  void update_active();
  int layer_ = 0;
  bool has_instrument_ = true;
  std::string title_;
  bool edit_all_ = false;
};
