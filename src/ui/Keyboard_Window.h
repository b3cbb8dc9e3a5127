#pragma once

class Double_Window;
class Fl_Button;
class Fl_Group;
class Fl_Slider;
class Fl_Widget;
class Piano;
class Pitch_Slider;

// The content of the "Keyboard & Ranges" window: the big piano with its
// range bars, the "Pitch" and "Mod" wheels, the transpose-layer ("T") and
// range-mode ("M") buttons, three footswitches and the all-notes-off and
// all-sound-off buttons. Its widgets belong to the window.
class Keyboard_Window {
 public:
  static constexpr int footswitches = 3;

  // Builds the controls into window (930 x 205).
  explicit Keyboard_Window(Double_Window* window);

  Double_Window* window() const { return window_; }
  Piano* piano() const { return piano_; }
  Pitch_Slider* pitch() const { return pitch_; }
  Fl_Slider* mod() const { return mod_; }
  Fl_Button* transpose_button(int layer) const { return transpose_[layer]; }
  Fl_Button* mode_button(int mode) const { return mode_[mode]; }
  Fl_Button* footswitch(int n) const { return footswitch_[n - 1]; }
  Fl_Button* all_notes_off() const { return all_notes_off_; }
  Fl_Button* all_sound_off() const { return all_sound_off_; }

  // Incoming controllers move the controls; nothing is sent.
  void show_pitch(int value);
  void show_mod(int value);
  void show_footswitch(int n, bool on);
  // The mode buttons and the transpose buttons follow the piano's mode.
  void show_mode(int mode);
  // Omni mode: the device takes no all-notes-off.
  void set_all_notes_off_active(bool on);

 private:
  static void pitch_moved(Fl_Widget* w, void* data);
  static void mod_moved(Fl_Widget* w, void* data);
  static void transpose_pressed(Fl_Widget* w, void* data);
  static void mode_pressed(Fl_Widget* w, void* data);
  static void footswitch_pressed(Fl_Widget* w, void* data);
  static void notes_off_pressed(Fl_Widget* w, void* data);
  static void sound_off_pressed(Fl_Widget* w, void* data);
  void send_footswitch(int n, bool on);

  Double_Window* window_;
  Piano* piano_ = nullptr;
  Pitch_Slider* pitch_ = nullptr;
  Fl_Slider* mod_ = nullptr;
  Fl_Group* transpose_group_ = nullptr;
  Fl_Button* transpose_[4] = {};
  Fl_Button* mode_[3] = {};
  Fl_Button* footswitch_[footswitches] = {};
  Fl_Button* all_notes_off_ = nullptr;
  Fl_Button* all_sound_off_ = nullptr;
};
