#pragma once

#include <FL/Fl_Group.H>

class Fl_Button;

// The type of an arpeggiator pattern step: five buttons "End", "Skip",
// "Rest", "Tie" and "Key", one of them selected. Pressing the selected
// button again goes back to the type selected before it, so a step turned
// into a rest by mistake is one click from its key again. The group's
// callback runs after every press; a right-click on the buttons runs the
// restore action (the step's stored values are shown again and sent).
class Step_Type : public Fl_Group {
 public:
  static constexpr int types = 5;  // End, Skip, Rest, Tie, Key
  static constexpr int key = 4;
  static constexpr int none = -1;

  Step_Type(int x, int y, int w, int h, int step_index);

  int step_index() const { return step_; }
  int selected() const { return selected_; }
  int previous() const { return previous_; }
  // A type from the pattern: shown, nothing sent, no way back.
  void show_type(int type);
  // The user pressed button type (0-4): selected, or the way back taken.
  void press(int type);
  Fl_Button* button(int type) const { return buttons_[type]; }

  // What a right-click on the buttons does.
  void set_restore_action(void (*action)(void*), void* data) {
    restore_ = action;
    restore_data_ = data;
  }

  int handle(int event) override;

 private:
  static void button_pressed(Fl_Widget* w, void* data);
  void light();

  int step_;
  int selected_ = none;
  int previous_ = none;
  Fl_Button* buttons_[types] = {};
  void (*restore_)(void*) = nullptr;
  void* restore_data_ = nullptr;
};
