/*
 * Makes a row of buttons act as one parameter, translating between a value and the index of the
 * button that is down. A click on a button runs the group's own callback, and get_value() then
 * finds the value from the buttons, which hold the only copy of it. Both setting and reading a
 * value pass through tell_host(), which updates the controls that depend on it.
 */
#include "ui/widgets/Group.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

#include "app/Context.h"
#include "device/PXK.h"
#include "model/Effect_Types.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Rules.h"

namespace {

struct Group_Row {
  int id;
  int min, max;
  // The smallest value sits on child 0, so offset is -min: channel_mix runs from -1 to 3 with
  // offset 1, which puts -1 on child 0 and 3 on child 4.
  int offset;  // child index of value 0
};

constexpr Group_Row group_rows[] = {
    {Param::channel_select, 0, 15, 0},    {Param::channel_mix, -1, 3, 1},
    {Param::channel_arp, -2, 1, 2},       {Param::master_arp_mode, 0, 7, 0},
    {Param::arp_mode, 0, 7, 0},           {Param::master_arp_pattern_speed, -2, 2, 2},
    {Param::arp_pattern_speed, -2, 2, 2}, {Param::master_arp_recycle, 0, 2, 0},
    {Param::arp_recycle, 0, 2, 0},        {Param::layer_submix, 0, 3, 0},
    {Param::tempo_offset, -1, 1, 1},
};

const Group_Row* row_of(int id) {
  for (const Group_Row& r : group_rows)
    if (r.id == id) return &r;
  return nullptr;
}

constexpr int multi_mode = 2;
// The arpeggiator mode whose extra settings the section shows.
constexpr int arp_mode_with_extras = 7;

int setup_value(int id, int channel) {
  // Without a device or a setup image the answer is absent, which callers compare like any other
  // value.
  if (!pxk || !pxk->images().setup()) return Param::absent;
  return pxk->images().setup()->get_value(id, channel);
}

}  // namespace

Group::Group(int x, int y, int w, int h, const char* label) : Fl_Group(x, y, w, h, label) {}

int Group::child_offset() const {
  const Group_Row* r = row_of(id);
  return r ? r->offset : 0;
}

void Group::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  const Group_Row* r = row_of(new_id);
  // An id that is not in the table gets the range 0 to 0 and, through child_offset(), offset 0.
  PWid::range.min = r ? r->min : 0;
  PWid::range.max = r ? r->max : 0;
  connect_parameter_callback(this, this);
  for (int i = 0; i < children(); ++i) child(i)->callback(button_callback, this);
}

void Group::button_callback(Fl_Widget*, void* group) { static_cast<Group*>(group)->do_callback(); }

void Group::tell_host(int v) {
  switch (id) {
    case Param::channel_select:
      // Outside multi mode the effects section is left as it is.
      if (setup_value(Param::midi_mode, 0) == multi_mode)
        widget_host->effects_enabled(effects_section_active(setup_value(Param::fx_channel, 0), v));
      break;
    case Param::channel_mix:
      widget_host->layer_mix_controls_enabled(v == -1 ||
                                              setup_value(Param::midi_mode, 0) != multi_mode);
      break;
    case Param::channel_arp:
      widget_host->channel_arp_mode_shown(v);
      break;
    case Param::master_arp_mode:
    case Param::arp_mode:
      widget_host->arp_mode_shown(id == Param::master_arp_mode, v);
      break;
    default:
      break;
  }
}

void Group::set_value(int v) {
  if (v == Param::absent) {
    // No value means no button down, and the host is not told.
    for (int i = 0; i < children(); ++i)
      if (auto* b = dynamic_cast<Fl_Button*>(child(i))) b->value(0);
    return;
  }
  const int index = v + child_offset();
  // A value without a button leaves the buttons and the host as they were.
  if (index < 0 || index >= children()) return;
  if (!dynamic_cast<Fl_Button*>(child(index))) return;
  // Setting one button does not raise the others, so each is set here.
  for (int i = 0; i < children(); ++i)
    if (auto* b = dynamic_cast<Fl_Button*>(child(i))) b->value(i == index ? 1 : 0);
  tell_host(v);
}

int Group::get_value() {
  int v = 0;
  for (int i = 0; i < children(); ++i) {
    auto* b = dynamic_cast<Fl_Button*>(child(i));
    if (b && b->value()) {
      // The first button that is down decides; with none down the value stays 0.
      v = i - child_offset();
      break;
    }
  }
  tell_host(v);
  return v;
}

int Group::handle(int event) {
  // A release is looked at even when the pointer has left the group.
  if (Fl::event_inside(this) || event == FL_RELEASE) {
    if (take_right_button(event, false, [this] { revert_and_send(*this); })) return 1;
  }
  return Fl_Group::handle(event);
}
