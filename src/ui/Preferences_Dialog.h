#pragma once

#include <FL/Enumerations.H>

#include <functional>
#include <string>
#include <vector>

class Fl_Box;
class Fl_Button;
class Fl_Check_Button;
class Fl_Choice;
class Fl_Double_Window;
class Fl_Input;
class Fl_Menu_Button;
class Fl_Round_Button;
class Fl_Widget;

// The "Preferences" window. Every control writes its option at once; the
// export directory only with "APPLY". Built hidden; closing it drops an
// export directory that was typed but not applied.
class Preferences_Dialog {
 public:
  static constexpr int width = 305;
  static constexpr int height = 533;
  // The "Knob job" choices: option 11's values 0-3.
  static constexpr int drag_modes = 4;
  static constexpr int theme_colours = 5;
  static constexpr int export_directory_size = 1024;

  // The check buttons, in the order of check_button().
  enum Check {
    confirm_exit,
    confirm_dismiss,
    confirm_randomize,
    closed_loop_download,
    closed_loop_upload,
    fast_sync,
    map_controller,
    show_values,
    check_count
  };

  Preferences_Dialog();
  ~Preferences_Dialog();
  Preferences_Dialog(const Preferences_Dialog&) = delete;
  Preferences_Dialog& operator=(const Preferences_Dialog&) = delete;

  Fl_Double_Window* window() const { return window_; }
  void show();
  // The window manager's close: hidden, the export directory in force back
  // in the input, "APPLY" inactive.
  void close();

  // ---- The configuration pushed into the controls (no actions run) -------
  void set_confirmations(bool exit, bool randomize, bool dismiss);
  // Also tells the knobs (on_knob_drag_mode).
  void set_knob_drag_mode(int mode);
  void set_closed_loop(bool upload, bool download);
  void set_export_directory(const std::string& path);
  // 0-15 one channel, 16 all.
  void set_controller_channel(int channel);
  void set_map_controller(bool on);
  void add_controller_port(const std::string& name);
  void clear_controller_ports();
  // A controller port opened without the menu; -1 shows none.
  void select_controller_port(int index);
  // Theme colour numbers 0-4; also tells the knobs (on_knob_colours) and
  // redraws every window.
  void set_knob_colours(int knob, int scale);
  void show_portable_label(bool shown);
  void set_fast_sync(bool on);
  // The "Size" choice shows percent (blank for a size it does not offer).
  void set_size(int percent);
  // "Show values under knobs"; also tells the knobs (on_show_values).
  void set_show_values(bool on);

  // ---- Hooks the lead sets -------------------------------------------------
  // Knob dragging follows this mode (0 radial, 1 horizontal, 2 vertical,
  // 3 both ways).
  std::function<void(int)> on_knob_drag_mode;
  // Knobs are drawn in these theme colours (toolkit colour indexes).
  std::function<void(Fl_Color knob, Fl_Color scale)> on_knob_colours;
  // "Fast synchronization" was switched.
  std::function<void(bool)> on_fast_sync;
  // A size was chosen, in percent.
  std::function<void(int)> on_size;
  // "Show values under knobs" was switched (or set from the configuration).
  std::function<void(bool)> on_show_values;
  // The colour chooser: true when the user confirmed; the default is the
  // toolkit's chooser (tests put their own answer here).
  std::function<bool(const char* title, uchar& r, uchar& g, uchar& b)> choose_colour;

  // The toolkit colour index of a theme colour number (any other number
  // counts as 2, the second background).
  static Fl_Color theme_colour(int number);
  // Every window drawn again (the colours changed).
  static void redraw_all_windows();

  // ---- The controls, for tests ---------------------------------------------
  Fl_Check_Button* check_button(Check c) const { return checks_[c]; }
  Fl_Round_Button* drag_mode_button(int mode) const { return drag_[mode]; }
  Fl_Input* export_input() const { return export_input_; }
  Fl_Button* apply_button() const { return apply_; }
  Fl_Menu_Button* controller_menu() const { return controller_menu_; }
  Fl_Choice* channel_choice() const { return channel_; }
  Fl_Button* default_button() const { return default_; }
  // In the order background, foreground, second background, inactive, selection.
  Fl_Button* colour_button(int i) const { return colour_buttons_[i]; }
  Fl_Button* knob_colour_button(int i) const { return knob_row_[i]; }
  Fl_Button* scale_colour_button(int i) const { return scale_row_[i]; }
  Fl_Box* portable_label() const { return portable_; }
  Fl_Choice* size_choice() const { return size_; }

 private:
  static void close_requested(Fl_Widget*, void* self);
  static void check_changed(Fl_Widget* w, void* self);
  static void drag_mode_chosen(Fl_Widget* w, void* self);
  static void export_edited(Fl_Widget*, void* self);
  static void apply_pressed(Fl_Widget*, void* self);
  static void controller_chosen(Fl_Widget*, void* self);
  static void channel_chosen(Fl_Widget*, void* self);
  static void default_pressed(Fl_Widget*, void* self);
  static void colour_pressed(Fl_Widget* w, void* self);
  static void knob_colour_chosen(Fl_Widget* w, void* self);
  static void scale_colour_chosen(Fl_Widget* w, void* self);
  static void size_chosen(Fl_Widget* w, void* self);

  void show_knob_colours(int knob, int scale);
  void restore_export_directory();
  static void press_one(Fl_Button* const* row, int count, int chosen);

  Fl_Double_Window* window_ = nullptr;
  Fl_Box* portable_ = nullptr;
  Fl_Check_Button* checks_[check_count] = {};
  Fl_Round_Button* drag_[drag_modes] = {};
  Fl_Input* export_input_ = nullptr;
  Fl_Button* apply_ = nullptr;
  Fl_Menu_Button* controller_menu_ = nullptr;
  Fl_Choice* channel_ = nullptr;
  Fl_Button* default_ = nullptr;
  Fl_Button* colour_buttons_[theme_colours] = {};
  Fl_Button* knob_row_[theme_colours] = {};
  Fl_Button* scale_row_[theme_colours] = {};
  Fl_Choice* size_ = nullptr;
  std::vector<std::string> controller_names_;
};
