#pragma once

#include <FL/Fl_Group.H>

class Step_Type;
class Step_Value;
class Step_Offset;

// One column of the pattern editor: the type buttons, duration, repeat and
// velocity of step index (0-31), and its key offset. Every change the user
// makes reaches the editor as one step edit (step, id, value); the editor
// announces the step and sends it.
class TS_Arp_Step : public Fl_Group {
 public:
  // The column, from its top: type buttons, duration, repeat, velocity,
  // then the offset slider with its number and note strips.
  static constexpr int width = 40;
  static constexpr int type_h = 75;
  static constexpr int value_h = 18;
  static constexpr int gap = 2;
  static constexpr int type_y = 0;
  static constexpr int duration_y = type_h + 4;
  static constexpr int repeat_y = duration_y + value_h + gap;
  static constexpr int velocity_y = repeat_y + value_h + gap;
  static constexpr int offset_y = velocity_y + value_h + gap;
  static constexpr int offset_h = 128;
  static constexpr int height = offset_y + offset_h;

  // Type or key offset (784) of the type buttons: End -52 ... Tie -49.
  static constexpr int first_type_value = -52;
  // A new step shows this duration (a quarter note).
  static constexpr int new_duration = 4;

  using Edit_Function = void (*)(void* owner, int step, int id, int value);

  TS_Arp_Step(int x, int y, int index, Edit_Function edit, void* owner);

  int index() const { return index_; }
  // Shows stored values: type or key offset t, velocity v, duration d and
  // repeat r as shown (1-32). A t below -52 leaves type and offset as they
  // are.
  void show_step(int t, int v, int d, int r);
  // The value 784 has now: the key offset while "Key" is selected, else the
  // type's value; -999 while no type is selected.
  int type_value() const;
  // Ticks (48 a beat) the step adds to the pattern: -1 for "End" (the
  // pattern stops), 0 for "Skip"; a duration of 0 adds nothing.
  int ticks() const;
  // Ticks of a duration 1-19; 0 for anything else.
  static int duration_ticks(int duration);
  // The offset display's root note.
  void set_root(int root);
  // The stored values of the step shown again, each sent through its
  // control's callback (type, velocity, duration, repeat).
  void restore();

  Step_Type* type() const { return type_; }
  Step_Value* duration() const { return duration_; }
  Step_Value* repeat() const { return repeat_; }
  Step_Value* velocity() const { return velocity_; }
  Step_Offset* offset() const { return offset_; }

 private:
  static void type_changed(Fl_Widget* w, void* data);
  static void value_changed(Fl_Widget* w, void* data);
  static void offset_moved(Fl_Widget* w, void* data);
  static void restore_pressed(void* data);
  void edit(int id, int value);

  int index_;
  Edit_Function edit_;
  void* owner_;
  Step_Type* type_ = nullptr;
  Step_Value* duration_ = nullptr;
  Step_Value* repeat_ = nullptr;
  Step_Value* velocity_ = nullptr;
  Step_Offset* offset_ = nullptr;
};
