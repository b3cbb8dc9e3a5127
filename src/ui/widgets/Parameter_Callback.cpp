#include "ui/widgets/Parameter_Callback.h"

#include <FL/Fl_Widget.H>

#include <algorithm>

#include "model/PWid.h"
#include "model/Param.h"
#include "model/Widget_Table.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Value_Label.h"
#include "ui/widgets/Widget_Device.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Rules.h"

namespace {

// The ROM choice of the copy and save dialogs: choosing fills their browser.
constexpr int target_rom_choice = 2;
// The target browsers of those dialogs act on double-click, Enter or Space.
constexpr int target_browser_first = 32;
constexpr int target_browser_last = 45;

bool is_selector(int id) {
  return id == Param::channel_select || id == Param::channel_rom || id == Param::program_select;
}

bool picks_target_only(int id) {
  return id == Param::program_select && widget_host->program_target_mode();
}

Widget_Device& device() { return widget_host->device(); }

// Every edit of a control reaches the device here.
void send_edit(int id, int value, int layer) { device().edit_parameter(id, value, layer); }

// What the selector showed before the user touched it.
int selector_value(int id) {
  const int basic = device().basic_channel();
  const int channel = basic >= 0 ? basic : 0;
  if (id == Param::channel_select) return basic;
  if (id == Param::channel_rom) return device().setup_value(Param::channel_rom, channel);
  return device().setup_value(Param::channel_program, channel);
}

// A selector would throw away unsaved edits: asks, and when the answer is
// not "Dismiss" puts the selector (and the value display, when it was the
// one used) back. False when the change is to stop.
bool may_dismiss(PWid* selector, int id) {
  if (!is_selector(id) || picks_target_only(id)) return true;
  if (device().may_dismiss_changes()) return true;
  const int v = selector_value(id);
  if (v != Param::absent) {
    if (selector) selector->set_value(v);
    if (Value_Input* display = widget_host->value_display())
      if (last_widget == selector) display->set_value(v);
  }
  widget_host->after_dismiss_cancel(id);
  return false;
}

// The value display edits the control touched last.
void value_display_changed(Value_Input* display) {
  PWid* w = last_widget;
  if (!w) return;
  int v = display->get_value();
  if (w->id == Param::layer_volume && v == Param::absent) return;
  const PWid::Range* r = w->get_range();
  const int lo = std::min(r->min, r->max), hi = std::max(r->min, r->max);
  const int clamped = std::clamp(v, lo, hi);
  if (clamped != v) {
    v = clamped;
    display->set_value(v);
  }
  if (!may_dismiss(w, w->id)) return;
  w->set_value(v);
  // Send what the control took (its own mapping may differ from what was
  // typed); the layer volume reports -999 after set_value and took v.
  int taken = w->get_value();
  if (taken == Param::absent) taken = v;
  if (taken != v) display->set_value(taken);
  if (Formatted_Output* formatted = widget_host->formatted_display())
    formatted->show(w->id, table_layer(w->layer), taken);
  if (picks_target_only(w->id)) return;
  send_edit(w->id, taken, w->layer);
}

}  // namespace

void Parameter_Editor::connect(Fl_Widget* self) { self->callback(parameter_callback); }

void Parameter_Editor::report_edit(Fl_Widget* self, int id, int value, int layer) {
  edit_ = Edit{id, value, layer};
  self->do_callback();
}

void parameter_callback(Fl_Widget* fw, void* data) {
  // Changes that come from no event of the control (a spinner's repeat).
  Value_Label::follow(fw);
  if (const auto* editor = dynamic_cast<const Parameter_Editor*>(fw)) {
    const Parameter_Editor::Edit& e = editor->edit();
    send_edit(e.id, e.value, e.layer);
    return;
  }
  if (!device().synced() || !data) return;
  const int32_t* fields = static_cast<const int32_t*>(data);
  const int id = fields[0];
  const int layer = fields[1];
  PWid* self = dynamic_cast<PWid*>(fw);

  if (id == Param::value_display) {
    if (auto* display = dynamic_cast<Value_Input*>(fw)) value_display_changed(display);
    return;
  }
  if (id == target_rom_choice) {
    if (self) self->get_value();
    return;
  }
  if (id >= target_browser_first && id <= target_browser_last) return;

  // The control that changed; the table holds it too, unless it is one that
  // is not registered (the master volume knob).
  PWid* w = self ? self : widget_table.at(id, table_layer(layer));
  if (!w) return;
  if (!may_dismiss(w, id)) return;
  if (w != last_widget) {
    last_widget = w;
    if (Value_Input* display = widget_host->value_display()) {
      const PWid::Range* r = w->get_range();
      display->set_range(r->min, r->max);
    }
  }
  const int v = w->get_value();
  if (id == Param::layer_volume && v == Param::absent) return;
  if (Value_Input* display = widget_host->value_display()) display->set_value(v);
  if (Formatted_Output* formatted = widget_host->formatted_display())
    formatted->show(id, table_layer(layer), v);
  if (picks_target_only(id)) return;
  send_edit(id, v, layer);
}
