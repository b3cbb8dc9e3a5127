#pragma once

#include <FL/Fl_Value_Output.H>

// One number of an arpeggiator pattern step: its velocity (785), duration
// (786, shown as a note value) or repeat count (787, shown 1-32). The wheel
// moves it one unit a notch, wrapping at the ends; a right-click puts back
// the value the step had in the pattern as received.
class Step_Value : public Fl_Value_Output {
 public:
  // Room for a shown text (five characters at most).
  static constexpr int text_size = 16;

  Step_Value(int x, int y, int w, int h, int id, int step_index);

  int id() const { return id_; }
  int step_index() const { return step_; }
  // A value from the pattern: shown, nothing sent.
  void show_value(int v);
  int get_value() const { return static_cast<int>(value()); }

  // The duration text: "Off" for 0, else the first five characters of the
  // note value's name; a number for anything outside the list.
  static void duration_text(int value, char out[text_size]);

  int handle(int event) override;
  int format(char* buffer) override;

 private:
  void restore();

  int id_;
  int step_;
};

// The value that step (0-31) had for id (784-787) in the pattern as
// received, repeats as shown (1-32). False without a pattern.
bool stored_step_value(int id, int step, int* value);
