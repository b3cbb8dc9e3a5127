#include "ui/widgets/Value_Input.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <cstdlib>

#include "model/Param.h"
#include "model/Widget_Table.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/Text_Keys.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Rules.h"

Value_Input::Value_Input(int x, int y, int w, int h, const char* label)
    : Fl_Value_Input(x, y, w, h, label) {
  step(1);
}

void Value_Input::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  connect_parameter_callback(this, this);
}

void Value_Input::set_value(int v) {
  if (v == Param::absent) {
    no_value_ = true;
    // Empties just the text; value() keeps the last number, and no_value_ records that it is not
    // to be shown.
    input.value("");
    return;
  }
  no_value_ = false;
  value(v);
  if (id == Param::value_display)
    if (Formatted_Output* formatted = widget_host->formatted_display()) {
      formatted->value(v);
      formatted->redraw();
    }
}

int Value_Input::get_value() { return static_cast<int>(value()); }

void Value_Input::set_range(int min, int max) {
  // Keeps the parameter range and the toolkit bounds equal. The qualifier is needed because the
  // toolkit's valuator also has a member called range.
  PWid::range.min = min;
  PWid::range.max = max;
  bounds(min, max);
}

void Value_Input::take_on_release(bool on) {
  when(on ? FL_WHEN_RELEASE | FL_WHEN_ENTER_KEY : FL_WHEN_CHANGED);
  keep_enter();
}

void Value_Input::keep_enter() {
  // The toolkit hands the field this display's "when" on every event; the
  // field would then take Enter itself, and the keyboard would stay in it.
  input.when(input.when() & ~FL_WHEN_ENTER_KEY);
}

void Value_Input::show_value_again() {
  char shown[128];
  format(shown);
  input.value(no_value_ ? "" : shown);
}

void Value_Input::revert() {
  // The display reverts the parameter it edits.
  PWid* target = id == Param::value_display ? last_widget : this;
  if (!target) return;
  int v = 0;
  if (!revert_value(target->id, target->layer, &v)) return;
  // The old value goes into this entry, even when it belongs to last_widget, and this entry's
  // callback passes it on.
  value(v);
  do_callback();
}

int Value_Input::handle(int event) {
  if (take_right_button(event, false, [this] { revert(); })) return 1;
  switch (event) {
    case FL_MOUSEWHEEL: {
      const int n = wheel_notches(this);
      if (n == 0) return 0;
      const double before = value();
      const double lo = std::min(minimum(), maximum()), hi = std::max(minimum(), maximum());
      value(std::clamp(before + n * (step() > 0 ? step() : 1), lo, hi));
      if (value() != before) do_callback();
      return 1;
    }
    case FL_KEYBOARD:
      if (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) {
        // Take what was typed, then select up to the cursor so that the next
        // typing replaces the entry.
        const char* text = input.value();
        char* end = nullptr;
        const double typed = std::strtod(text, &end);
        const int cursor = input.position();
        if (end == text) {
          // Not a number: show the value again rather than sending 0.
          show_value_again();
        } else if (typed != value() || (when() & FL_WHEN_ENTER_KEY)) {
          value(typed);
          do_callback();
        }
        input.position(std::min(cursor, input.size()), 0);
        input.clear_changed();  // taken: leaving the field takes nothing more
        give_back_focus(this);
        return 1;
      }
      if (Fl::event_key() == FL_Escape && Fl::focus() == &input) {
        // What was typed is dropped, before the field's leaving could take it.
        show_value_again();
        input.clear_changed();
        if (give_back_focus(this)) return 1;
        break;
      }
      if (Fl::focus() == &input && types_a_character()) {
        // A character the number field refused is still the field's.
        Fl_Value_Input::handle(event);
        keep_enter();
        return 1;
      }
      break;
    case FL_DRAG:
      // Dragging the selectors would load programs or channels on every pixel.
      if (id == Param::value_display && last_widget &&
          (last_widget->id == Param::channel_select || last_widget->id == Param::program_select))
        return 1;
      break;
    case FL_LEAVE:
      if (window()) window()->cursor(FL_CURSOR_DEFAULT);
      break;
    default:
      break;
  }
  const int taken = Fl_Value_Input::handle(event);
  keep_enter();
  return taken;
}
