/*
 * Works out the shared behaviour of parameter controls from the toolkit's current event and the
 * installed widget host. Revert values come from the host's device, where Param::absent means
 * there is nothing to read; touched values go to the host's displays, either of which may be null.
 * last_widget remembers the control whose range the value display holds, so touching the same
 * control again sends only the value.
 */
#include "ui/widgets/Widget_Rules.h"

#include <FL/Fl.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Widget.H>

#include <cctype>
#include <string>

#include "model/PWid.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "model/Widget_Table.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/Parameter_Callback.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Widget_Device.h"
#include "ui/widgets/Widget_Host.h"

namespace {
// Below this id a parameter belongs to the multisetup (and the arpeggiator
// pattern, which has its own revert rules).
constexpr int first_program_side_id = 788;
}  // namespace

int table_layer(int layer) { return layer < 0 ? 0 : layer; }

namespace {

bool contains_ignoring_case(const std::string& text, const std::string& part) {
  auto lower = [](std::string t) {
    // tolower is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  return lower(text).find(lower(part)) != std::string::npos;
}

// A control with an abbreviated label names its parameter in full at the
// start of its tooltip; what the tooltip said stays below. Binding again
// (the effects section) finds the name there and changes nothing.
void show_full_name(Fl_Widget* w, int id) {
  const char* full = param_full_name(id);
  if (!full) return;
  const char* tip = w->tooltip();
  if (tip && contains_ignoring_case(tip, full)) return;
  const std::string text = tip && *tip ? std::string(full) + "\n" + tip : std::string(full);
  // The text is a local string, so the widget has to take its own copy.
  w->copy_tooltip(text.c_str());
}

}  // namespace

void connect_parameter_callback(Fl_Widget* w, PWid* p) {
  // The user data is the address of p's own id, so p must live as long as the callback is bound.
  w->callback(parameter_callback, &p->id);
  show_full_name(w, p->id);
}

bool revert_value(int id, int layer, int* value) {
  if (id < 0) return false;
  int v = Param::absent;
  Widget_Device& device = widget_host->device();
  // Tested before the range check, because id 0 is also below 788.
  if (id == Param::master_volume)
    v = device.master_volume_default();
  else if (id < first_program_side_id)
    v = device.unedited_setup_value(id);
  else
    v = device.revert_value(id, table_layer(layer));
  if (v == Param::absent) return false;
  *value = v;
  return true;
}

Right_Button right_button(int event, bool on_press) {
  switch (event) {
    case FL_PUSH:
      if (Fl::event_button() != FL_RIGHT_MOUSE) return Right_Button::none;
      // The press is taken even when the revert waits for the release: the toolkit sends the drag
      // and the release to the widget that accepted the press.
      return on_press ? Right_Button::revert : Right_Button::taken;
    case FL_DRAG:
      // event_button() describes presses and releases; during a drag the held-button state is what
      // counts.
      return Fl::event_state(FL_BUTTON3) ? Right_Button::taken : Right_Button::none;
    case FL_RELEASE:
      if (Fl::event_button() != FL_RIGHT_MOUSE) return Right_Button::none;
      return on_press ? Right_Button::taken : Right_Button::revert;
    default:
      return Right_Button::none;
  }
}

void show_touched(PWid* p, int value) {
  if (p != last_widget) {
    last_widget = p;
    if (Value_Input* display = widget_host->value_display()) {
      const PWid::Range* r = p->get_range();
      display->set_range(r->min, r->max);
    }
  }
  if (Value_Input* display = widget_host->value_display()) display->set_value(value);
  if (Formatted_Output* formatted = widget_host->formatted_display())
    formatted->show(p->id, table_layer(p->layer), value);
}

void focus_on_hover(Fl_Widget* w) {
  if (!w->active_r() || !w->visible_focus()) return;
  if (Fl::focus() == w) return;
  if (dynamic_cast<Fl_Input_*>(Fl::focus())) return;
  w->take_focus();
}

int wheel_notches(Fl_Widget* w) {
  if (!Fl::event_inside(w)) return 0;
  // The toolkit counts scrolling down as positive.
  return -Fl::event_dy();
}

bool is_cord_amount(int id) {
  // Ids run in threes with the amount last: 935 - 933 = 2 is an amount, 936 gives 3 % 3 = 0 and is
  // not.
  if (id >= Param::program_cord_first && id <= Param::program_cord_last)
    return (id - Param::program_cord_first) % 3 == 2;
  if (id >= Param::layer_cord_first && id <= Param::layer_cord_last)
    return (id - Param::layer_cord_first) % 3 == 2;
  return false;
}
