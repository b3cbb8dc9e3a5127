/*
 * Shows a two-valued parameter as a pressed or released button, with the meaning turned round for
 * the ids in inverted_ids. Showing and reading a value both report the parameter value, not the
 * button's position, to the host.
 */
#include "ui/widgets/Button.h"

#include <FL/Fl.H>

#include "model/Param.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Rules.h"

namespace {
constexpr int inverted_ids[] = {Param::fx_bypass, Param::master_arp_sync, Param::arp_sync,
                                Param::lfo1_sync, Param::lfo2_sync};
}  // namespace

Button::Button(int x, int y, int w, int h, const char* label) : Fl_Button(x, y, w, h, label) {}

bool Button::inverted(int id) {
  for (int i : inverted_ids)
    if (i == id) return true;
  return false;
}

void Button::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  PWid::range.min = 0;
  PWid::range.max = 1;
  connect_parameter_callback(this, this);
}

void Button::tell_host(int v) {
  switch (id) {
    case Param::fx_bypass:
      widget_host->fx_bypass_shown(v == 0, selection_color());
      break;
    case Param::channel_midi_enable:
      widget_host->midi_enable_changed(v != 0);
      break;
    case Param::channel_program_change:
      // An inactive button counts as disabled even when its value is on.
      widget_host->program_change_enabled(v != 0 && active());
      break;
    case Param::master_arp_active:
    case Param::arp_active:
      widget_host->arp_active_shown(id == Param::master_arp_active, v != 0, selection_color());
      break;
    default:
      break;
  }
}

void Button::set_value(int v) {
  // Tested before the inversion, since an absent value releases inverted buttons too. The host is
  // not told.
  if (v == Param::absent) {
    value(0);  // nothing to show: released
    return;
  }
  // Value 0 presses the fx_bypass button but releases a plain one.
  const bool down = inverted(id) ? v == 0 : v != 0;
  value(down ? 1 : 0);
  tell_host(v);
}

int Button::get_value() {
  // The reverse of set_value: a pressed lfo1_sync reads as 0.
  const int v = inverted(id) ? (value() ? 0 : 1) : (value() ? 1 : 0);
  tell_host(v);
  return v;
}

int Button::handle(int event) {
  if (take_right_button(event, false, [this] { revert_and_send(*this); })) return 1;
  return Fl_Button::handle(event);
}
