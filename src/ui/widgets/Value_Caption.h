#pragma once

#include <FL/Fl_Widget.H>

#include <string>

class Fl_Group;
class Fl_Knob;

// The value of a knob written under its name at all times (the "Show values
// under knobs" preference), as the formatted value display writes it. A
// knob gets one only where its group has room below the knob's name (or,
// for a knob named on its left, on its right): the space is measured against
// the group's bounds and the other controls in it, so a window laid out
// large enough shows them and a crowded one does not. It takes no events and
// never the focus.
class Value_Caption : public Fl_Widget {
 public:
  // Every knob inside g (at any depth) shows its value under its name where
  // there is room (on), or none does (off). Run again after the layout
  // changed size.
  static void show_under_knobs(Fl_Group* g, bool on);
  // For one knob; false when there is no room (nothing is shown then).
  static bool show_under(Fl_Knob* knob, bool on);

  // The knob's value changed: the text follows when the caption shows.
  void follow();
  const std::string& text() const { return text_; }
  Fl_Knob* knob() const { return knob_; }

  ~Value_Caption() override;
  // The knob is being destroyed: the caption shows nothing from now on.
  void knob_gone();
  int handle(int event) override;

 protected:
  void draw() override;

 private:
  explicit Value_Caption(Fl_Knob* knob);
  // Where the caption goes under knob: false when something is in the way.
  static bool room_under(const Fl_Knob* knob, int* x, int* y, int* w, int* h);
  // Marks the window's area under the caption for repainting (the caption
  // has no box of its own: what is behind it shows through).
  void uncover();

  Fl_Knob* knob_;
  std::string text_;
};
