#pragma once

#include <FL/Fl_Widget.H>

#include <string>

class Fl_Window;

// The small label beside a hovered parameter control that shows its value
// as the formatted value display writes it, so the value can be read where
// the hand is. One per window, made on the first hover and kept as the
// window's last child so that it is drawn over its siblings. It sits below
// the control when there is room, else above, right or left of it, never
// over it and always inside the window; it takes no events and never the
// focus. Nothing runs while no control is hovered: the label is hidden and
// has no timer; while it shows, a check keeps it drawn over neighbours that
// repaint.
//
// The controls tell it what happens to them through the static functions.
class Value_Label : public Fl_Widget {
 public:
  // The pointer entered control (a bound parameter control): its value
  // shows beside it.
  static void entered(Fl_Widget* control);
  // The pointer left control, or control was hidden: the label goes away
  // when it showed control's value.
  static void left(Fl_Widget* control);
  // control's value may have changed (a drag, the wheel, a key, a value
  // pushed by the program): the label follows when it shows control's value.
  // Cheap when it does not.
  static void follow(Fl_Widget* control);
  // All of the above from one event a control received: entering or moving
  // over it shows, leaving or hiding it withdraws, anything else follows.
  static void track(Fl_Widget* control, int event);

  // The label of a window, or null when none was made yet.
  static Value_Label* of(Fl_Window* window);
  // The control whose value shows, or null when hidden.
  Fl_Widget* control() const { return control_; }
  const std::string& text() const { return text_; }

  // What a control shows as its value: the text of the formatted value
  // display for its parameter and the value it shows; false for a control
  // that is not bound to a parameter.
  static bool value_text(Fl_Widget* control, std::string* text);

  ~Value_Label() override;
  int handle(int event) override;

 protected:
  void draw() override;

 private:
  explicit Value_Label(Fl_Window* window);
  static Value_Label* made_for(Fl_Widget* control);
  void show_for(Fl_Widget* control, const std::string& text);
  void withdraw();
  // Size and place beside control_, inside the window.
  void place();
  // Marks the window's area under the label for repainting.
  void uncover();
  static void keep_on_top(void* self);

  Fl_Widget* control_ = nullptr;
  std::string text_;
  bool checking_ = false;
};
