#pragma once

#include <FL/Fl_Slider.H>

// The key offset of an arpeggiator pattern step: a vertical slider from +48
// semitones at the top to -48 at the bottom, with the step number above it
// and, below it, the note the offset plays from the editor's root note and
// the offset itself ("C#+12"). It takes the keyboard focus when the pointer
// enters; the wheel moves it a semitone a notch; a right-click puts back the
// offset the step had in the pattern as received (0 for a step that was no
// key).
class Step_Offset : public Fl_Slider {
 public:
  static constexpr int max_offset = 48;
  // The strips above (step number) and below (note) the slider.
  static constexpr int number_h = 13;
  static constexpr int note_h = 14;
  // The slider runs down the middle of the widget, the texts use its width.
  static constexpr int slider_w = 20;
  static constexpr int text_size = 16;  // "C#+12" and the end, with room

  Step_Offset(int x, int y, int w, int h, int step_index);

  int step_index() const { return step_; }
  int offset() const { return static_cast<int>(value()); }
  // An offset from the pattern: shown, nothing sent.
  void show_offset(int v);
  // The editor's root note (0 C ... 11 B) for the note text.
  void set_root(int root);
  int root() const { return root_; }

  // The note text of an offset from a root: the note name of
  // (offset + root) mod 12 and the offset as "%+3d".
  static void note_text(int offset, int root, char out[text_size]);

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  // The one geometry of drawing and of events: where the slider lies.
  struct Areas {
    int number_y;
    int slider_x, slider_y, slider_w, slider_h;
    int note_y;
  };
  Areas areas() const;
  void user_change(int v);
  void restore();

  int step_;
  int root_ = 0;
  char number_[12];
};
