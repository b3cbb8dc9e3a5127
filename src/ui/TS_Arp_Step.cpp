/*
 * Builds one step's controls and translates between them and the step's four stored parameters.
 * Type and key offset share one parameter: show_step() splits its value over two controls and
 * type_value() joins them again. User changes arrive in the static callbacks and leave through
 * edit(), which hands them to the owner's function together with the step index. Showing values
 * and sending them are separate, so restore() has to do both.
 */
#include "ui/TS_Arp_Step.h"

#include "model/Param.h"
#include "ui/widgets/Step_Offset.h"
#include "ui/widgets/Step_Type.h"
#include "ui/widgets/Step_Value.h"

namespace {

// Ticks at 48 a beat of durations 1 (a 32nd) to 19 (a double whole).
constexpr int tick_table[] = {6,  8,  9,  12,  16,  18,  24,  32,  36, 48,
                              64, 72, 96, 128, 144, 192, 256, 288, 384};
constexpr int tick_count = static_cast<int>(sizeof tick_table / sizeof tick_table[0]);

struct Value_Row {
  int id;
  int y;
  const char* tooltip;
};
constexpr Value_Row value_rows[] = {
    {Param::step_duration, TS_Arp_Step::duration_y,
     "Duration: Sets the length of time for the current step, defined as a note value, based on "
     "the Master Tempo."},
    {Param::step_repeat, TS_Arp_Step::repeat_y,
     "Repeat: Each step can be played from 1 to 32 times."},
    {Param::step_velocity, TS_Arp_Step::velocity_y,
     "Velocity: Each note in the pattern plays using either a preset velocity value (from 1 "
     "through 127), or using the actual velocity of the played note (0)."},
};

constexpr const char* offset_tooltip =
    "Key Offset: Offset from the original note played (semitones).";

}  // namespace

TS_Arp_Step::TS_Arp_Step(int x, int y, int index, Edit_Function edit, void* owner)
    : Fl_Group(x, y, width, height), index_(index), edit_(edit), owner_(owner) {
  type_ = new Step_Type(x, y + type_y, width, type_h, index);
  type_->callback(type_changed, this);
  type_->set_restore_action(restore_pressed, this);
  // In the order of value_rows: entry i receives the control built from row i, so the two lists
  // must be changed together.
  Step_Value** outputs[] = {&duration_, &repeat_, &velocity_};
  for (int i = 0; i < 3; ++i) {
    const Value_Row& r = value_rows[i];
    auto* v = new Step_Value(x, y + r.y, width, value_h, r.id, index);
    v->tooltip(r.tooltip);
    v->callback(value_changed, this);
    *outputs[i] = v;
  }
  duration_->show_value(new_duration);
  offset_ = new Step_Offset(x, y + offset_y, width, offset_h, index);
  offset_->tooltip(offset_tooltip);
  offset_->callback(offset_moved, this);
  end();
}

// A t from -max_offset to max_offset is a key offset and selects "Key". Below that it is a type
// counted from first_type_value: -51 gives -51 + 52 = 1, "Skip", and the offset goes back to 0. A
// t above max_offset changes neither control; velocity, duration and repeat are shown in every
// case.
void TS_Arp_Step::show_step(int t, int v, int d, int r) {
  if (t < -Step_Offset::max_offset) {
    if (t >= first_type_value) {
      type_->show_type(t - first_type_value);
      offset_->show_offset(0);
    }
  } else if (t <= Step_Offset::max_offset) {
    offset_->show_offset(t);
    type_->show_type(Step_Type::key);
  }
  velocity_->show_value(v);
  duration_->show_value(d);
  repeat_->show_value(r);
}

// The reverse of show_step(): type 1 gives -52 + 1 = -51, while a key gives the offset itself.
int TS_Arp_Step::type_value() const {
  const int t = type_->selected();
  if (t == Step_Type::none) return Param::absent;
  return t == Step_Type::key ? offset_->offset() : first_type_value + t;
}

int TS_Arp_Step::duration_ticks(int duration) {
  // Durations count from 1 and the table from 0: duration 10 reads entry 9, 48 ticks or one beat.
  // The check keeps 0 and values above 19 out of the table.
  if (duration < 1 || duration > tick_count) return 0;
  return tick_table[duration - 1];
}

int TS_Arp_Step::ticks() const {
  switch (type_->selected()) {
    case 0:  // End
      return -1;
    case 1:  // Skip
      return 0;
    default:
      // Each repeat lasts the full duration: duration 10 played twice gives 48 * 2 = 96 ticks.
      return duration_ticks(duration_->get_value()) * repeat_->get_value();
  }
}

void TS_Arp_Step::set_root(int root) { offset_->set_root(root); }

void TS_Arp_Step::edit(int id, int value) {
  if (edit_) edit_(owner_, index_, id, value);
}

void TS_Arp_Step::type_changed(Fl_Widget*, void* data) {
  auto* self = static_cast<TS_Arp_Step*>(data);
  const int v = self->type_value();
  // With no type selected there is no value to send, so the owner hears nothing.
  if (v != Param::absent) self->edit(Param::step_type, v);
}

void TS_Arp_Step::value_changed(Fl_Widget* w, void* data) {
  auto* self = static_cast<TS_Arp_Step*>(data);
  // Duration, repeat and velocity share this callback; the control's own id tells which parameter
  // changed.
  auto* v = static_cast<Step_Value*>(w);
  // The device counts repeats from 0.
  const int value = v->id() == Param::step_repeat ? v->get_value() - 1 : v->get_value();
  self->edit(v->id(), value);
}

void TS_Arp_Step::offset_moved(Fl_Widget*, void* data) {
  auto* self = static_cast<TS_Arp_Step*>(data);
  // The offset is the step's 784 only while the step is a key.
  if (self->type_->selected() == Step_Type::key)
    self->edit(Param::step_type, self->offset_->offset());
}

void TS_Arp_Step::restore() {
  int t = 0, v = 0, d = 0, r = 0;
  // All four values are read before any is shown, so a failed read leaves the column as it was.
  if (!stored_step_value(Param::step_type, index_, &t) ||
      !stored_step_value(Param::step_velocity, index_, &v) ||
      !stored_step_value(Param::step_duration, index_, &d) ||
      !stored_step_value(Param::step_repeat, index_, &r))
    return;
  show_step(t, v, d, r);
  // The offset's callback is not run as well: for a key, the type's callback already sends the
  // offset, and the parameter would go out twice.
  type_->do_callback();
  velocity_->do_callback();
  duration_->do_callback();
  repeat_->do_callback();
}

void TS_Arp_Step::restore_pressed(void* data) { static_cast<TS_Arp_Step*>(data)->restore(); }
