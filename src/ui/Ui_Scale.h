#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class Fl_Widget;
class Fl_Window;
struct Fl_Menu_Item;

// One size for the whole program, 100 % to 300 %. The toolkit has no screen
// scaling of its own, so every window is scaled from the geometry and the
// font sizes it was built with: the first time a window is scaled, each
// widget's box and label/text sizes are recorded as its base, and every
// later factor sets them to base × factor (never multiplying what is there,
// so going 200 % → 150 % → 200 % lands where it started). A window is
// scaled when it is shown (Window_Placement does it for the windows it
// shows) and at once when the factor changes while it is shown.
//
// The main window's fonts also follow a resize by hand: its geometry is
// stretched by the toolkit, and its font factor becomes the smaller of
// width / base width and height / base height.
//
// Drawn widgets ask font_size()/stroke() for their own fonts and lines, so
// they follow the font factor of the window they are in.
class Ui_Scale {
 public:
  // The sizes the "Size" preference offers, in percent.
  static constexpr int steps[] = {100, 125, 150, 175, 200, 250, 300};
  static constexpr int step_count = sizeof(steps) / sizeof(steps[0]);
  static constexpr int min_percent = 100;
  static constexpr int max_percent = 300;
  // The resolution a factor of 1 is drawn for.
  static constexpr double base_dpi = 96.0;

  // The step nearest to percent (ties go to the smaller one).
  static int nearest_step(double percent);
  // The size for a screen of dpi dots per inch (96 → 100 %); 100 for a
  // dpi that is not a number above zero.
  static int percent_for_dpi(double dpi);
  // The largest step not above percent at which a base_w × base_h window
  // fits a screen_w × screen_h screen (100 % when none smaller fits).
  static int fitting_percent(int percent, int base_w, int base_h, int screen_w, int screen_h);
  // The "Xft.dpi:" value of an X resource string; 0 when it has none.
  static double xft_dpi(const char* resources);

  // The size picked on a first start: the X resource Xft.dpi, else the
  // screen's resolution, fitted to the screen for a base_w × base_h window.
  static int percent_from_screen(int base_w, int base_h);

  // The program's scale (held by the owner of the process objects); null
  // while there is none, and then nothing is scaled.
  static Ui_Scale* current();
  // Brings w to the current factor (nothing without a current scale).
  static void apply_current(Fl_Window* w);
  // w was just laid out again by its own code at 100 %: takes that as its
  // base and scales it.
  static void apply_current_laid_out(Fl_Window* w);
  // set_size_range() and window_resized() of the current scale.
  static void scale_size_range(Fl_Window* w, int min_w, int min_h, int max_w, int max_h);
  static void window_resized_current(Fl_Window* w);
  // Whether w is exactly base_w x base_h at the program's size.
  static bool at_its_size(const Fl_Window* w, int base_w, int base_h);
  // The user chose a size: it is remembered and used at once.
  static void choose_percent(int percent);
  // A font size or line width of base pixels at the font factor of the
  // window w is in.
  static int font_size(const Fl_Widget* w, int base);
  static int stroke(const Fl_Widget* w, int base);
  static double factor_of(const Fl_Widget* w);

  Ui_Scale() = default;
  Ui_Scale(const Ui_Scale&) = delete;
  Ui_Scale& operator=(const Ui_Scale&) = delete;

  int percent() const;
  double factor() const { return factor_; }
  // The size the program runs at: applied at once to every shown window,
  // and to the others when they are next shown.
  void set_percent(int percent);
  void set_factor(double factor);

  // The size remembered for the device (what the preference shows and what
  // is saved); 0 while none is remembered. A size given on the command line
  // changes the factor for the run but not this.
  int remembered_percent() const { return remembered_; }
  void set_remembered_percent(int percent) { remembered_ = percent; }

  // The size of a device, as its configuration is applied: the remembered
  // one (0: none yet, then picked from the screen for the main window);
  // given (from the command line; 0: none) wins for this run only.
  void use_device_size(int remembered, int given);
  // A window size saved with the device was taken at this size (100 % when
  // none was remembered): what the main window is given is converted from
  // it, and what is saved back to the remembered size.
  int saved_window_percent() const { return saved_window_percent_; }
  // The main window's size at percent `to` for w x h at percent `from`.
  static void convert_size(int& w, int& h, int from, int to);

  void apply(Fl_Window* w);
  void apply_laid_out(Fl_Window* w);
  // The base size range of a resizable window, scaled with it (the upper
  // limit grows to what the largest size needs, so that a hand resize can
  // enlarge the fonts).
  void set_size_range(Fl_Window* w, int min_w, int min_h, int max_w, int max_h);
  // A window's size changed (by hand or by the desktop): its fonts follow
  // the smaller of its two stretches.
  void window_resized(Fl_Window* w);
  // The font factor of the window w is in (1 when it was never scaled).
  double font_factor(const Fl_Widget* w) const;
  // Code changed w's label size at the current font factor (a label fitted
  // to its box): that size, not its base, is kept until the next change.
  void adopt_label_size(Fl_Widget* w);

 private:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const Box& o) const { return !(*this == o); }
  };
  struct Sizes {
    int label = 0;
    int text = -1;  // -1: the widget has no text size
    bool operator!=(const Sizes& o) const { return label != o.label || text != o.text; }
  };
  struct Widget_Base {
    Box base, applied;
    Sizes base_sizes, applied_sizes;
  };
  struct Window_Record {
    std::unordered_map<Fl_Widget*, Widget_Base> widgets;
    Box base, applied;
    double factor = 1.0;       // geometry
    double font_factor = 1.0;  // label and text sizes
    bool has_range = false;
    int min_w = 0, min_h = 0, max_w = 0, max_h = 0;
  };
  struct Item_Base {
    int base = 0, applied = 0;
  };

  void apply(Fl_Window* w, bool laid_out);
  void record(Window_Record& r, Fl_Window* w);
  void set_range(const Window_Record& r, Fl_Window* w);
  void set_geometry(Window_Record& r, Fl_Window* w);
  void place_widgets(Window_Record& r, Fl_Window* w, double fx, double fy);
  void set_sizes(Window_Record& r, Fl_Window* w);
  void scale_menu(Fl_Widget* w, double f);
  void apply_globals();

  double factor_ = 1.0;
  int remembered_ = 0;
  int saved_window_percent_ = min_percent;
  bool applying_ = false;
  std::unordered_map<Fl_Window*, Window_Record> windows_;
  std::unordered_map<Fl_Menu_Item*, Item_Base> items_;
  int tooltip_base_ = 0;
  int scrollbar_base_ = 0;
};
