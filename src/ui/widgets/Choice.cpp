/*
 * Translates between parameter values and menu positions for drop-down lists, driven by one
 * constexpr table keyed by parameter id. Values coming in run through index_of to a menu index,
 * and a user's pick runs back through value_at, so the two must stay exact inverses apart from the
 * missing tempo controller 0. Showing and reading a value both pass it to the host, which updates
 * dependent controls. Only user actions such as the wheel and the right-button revert fire the
 * callback; set_value stays silent.
 */
#include "ui/widgets/Choice.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>

#include "model/Filter_Types.h"
#include "model/Param.h"
#include "ui/widgets/Menu_Style.h"
#include "ui/widgets/Widget_Host.h"
#include "ui/widgets/Widget_Rules.h"

namespace {

// How a value becomes a menu index.
enum class Map { plain, offset, tempo_controller, filter };

// One parameter's legal range and mapping. min and max are parameter values, not menu indexes;
// set_id copies them into the PWid range.
struct Choice_Row {
  int id;
  int min, max;
  Map map;
  int offset;  // index = value + offset for Map::offset
};

// With offset 1, channel value -1 lands on index 0 and 15 on index 16. With offset -1, master
// effect type 1 lands on index 0 and 44 on index 43.
constexpr Choice_Row choice_rows[] = {
    {Param::fx_channel, -1, 15, Map::offset, 1},
    {Param::superbeats_channel, -1, 15, Map::offset, 1},
    {Param::superbeats_trigger_channel, -1, 15, Map::offset, 1},
    {Param::lfo1_shape, -1, 15, Map::offset, 1},
    {Param::lfo2_shape, -1, 15, Map::offset, 1},
    {Param::tempo_channel, 0, 15, Map::plain, 0},
    {Param::velocity_curve, 0, 13, Map::plain, 0},
    {Param::superbeats_mode, 0, 3, Map::plain, 0},
    {Param::master_arp_midi_transmit, 0, 3, Map::plain, 0},
    {Param::master_arp_song_start, 0, 3, Map::plain, 0},
    {Param::midi_mode, 0, 2, Map::plain, 0},
    {Param::tempo_ctrl_up, -3, 31, Map::tempo_controller, 0},
    {Param::tempo_ctrl_down, -3, 31, Map::tempo_controller, 0},
    // The master effects have no "Master A/B" entry: their types start at 1.
    {Param::master_fx_a_type, 1, 44, Map::offset, -1},
    {Param::fx_a_type, 0, 44, Map::plain, 0},
    {Param::master_fx_b_type, 1, 32, Map::offset, -1},
    {Param::fx_b_type, 0, 32, Map::plain, 0},
    {Param::keyboard_tuning, 0, 11, Map::plain, 0},
    {Param::solo_mode, 0, 8, Map::plain, 0},
    {Param::assign_group, 0, 23, Map::plain, 0},
    {Param::filter_type, 0, 163, Map::filter, 0},
};

// Null means the id has no row; callers then use the value itself as the menu index.
const Choice_Row* row_of(int id) {
  for (const Choice_Row& r : choice_rows)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace

Choice::Choice(int x, int y, int w, int h, const char* label) : Fl_Choice(x, y, w, h, label) {
  Menu_Style::pop_up_flat(this);
}

// Without a row only the minimum is fixed here, because the maximum depends on the menu entries
// and is worked out in get_range.
void Choice::set_id(int new_id, int new_layer) {
  bind_to_table(new_id, new_layer);
  if (const Choice_Row* r = row_of(new_id)) {
    PWid::range.min = r->min;
    PWid::range.max = r->max;
  } else {
    PWid::range.min = 0;
  }
  connect_parameter_callback(this, this);
}

PWid::Range* Choice::get_range() {
  if (!row_of(id)) {
    int last = 0;
    // size() counts the closing terminator of the menu, hence the - 1. Submenu titles are skipped
    // so they can't supply the maximum.
    for (int i = 0; i < size() - 1; ++i)
      if (selectable(i)) last = value_at(i);
    // The maximum only grows: a menu that gets shorter later keeps the larger range.
    if (last > PWid::range.max) PWid::range.max = last;
  }
  return &(PWid::range);
}

// Does not check that the index exists in the menu; set_value leaves that to selectable().
int Choice::index_of(int v) const {
  const Choice_Row* r = row_of(id);
  if (!r) return v;
  switch (r->map) {
    case Map::plain:
      return v;
    case Map::offset:
      return v + r->offset;
    // Values -3 to -1 take indexes 0 to 2, and 1 to 31 take 3 to 33. Value 0 gives 0 + 3 = 3, the
    // same index as 1.
    case Map::tempo_controller:
      // There is no entry for 0: it shows as 1.
      return v <= 0 ? v + 3 : v + 2;
    case Map::filter:
      return filter_menu_position(v);
  }
  return -1;
}

// Must mirror index_of case by case. For the tempo controllers index 2 gives -1 and index 3 gives
// 1, so a shown 0 reads back as 1.
int Choice::value_at(int index) const {
  const Choice_Row* r = row_of(id);
  if (!r) return index;
  switch (r->map) {
    case Map::plain:
      return index;
    case Map::offset:
      return index - r->offset;
    case Map::tempo_controller:
      return index <= 2 ? index - 3 : index - 2;
    case Map::filter:
      return filter_id_at_menu_position(index);
  }
  return index;
}

// An item with a null label is the toolkit's end mark of a menu or submenu. On an empty menu
// size() is 0, so every index fails the range test before the items are touched.
bool Choice::selectable(int index) const {
  if (index < 0 || index >= size() - 1) return false;
  const Fl_Menu_Item* items = menu();
  if (!items) return false;
  const Fl_Menu_Item& item = items[index];
  return item.label() != nullptr && !item.submenu();
}

void Choice::tell_host(int v) {
  switch (id) {
    case Param::fx_channel:
      widget_host->fx_channel_shown(v);
      break;
    case Param::superbeats_mode:
      widget_host->superbeats_mode_shown(v);
      break;
    case Param::midi_mode:
      widget_host->midi_mode_shown(v);
      break;
    case Param::master_fx_a_type:
    case Param::master_fx_b_type:
    case Param::fx_a_type:
    case Param::fx_b_type:
      widget_host->effect_type_shown(id, v);
      break;
    case Param::filter_type:
      widget_host->filter_off(table_layer(layer), v == ::filter_off);
      break;
    default:
      break;
  }
}

// An absent value blanks the list without telling the host. A value without a selectable entry
// leaves the old selection, and the host hears nothing of it either.
void Choice::set_value(int v) {
  if (v == Param::absent) {
    value(-1);  // nothing to show
    redraw();
    return;
  }
  const int index = index_of(v);
  if (!selectable(index)) return;
  value(index);
  // The toolkit keeps the tooltip pointer without copying the text, so the description must
  // outlive its use here.
  if (id == Param::filter_type)
    if (const Filter_Type* type = find_filter_type(v)) tooltip(type->description);
  tell_host(v);
}

// Reading has a side effect: the host is told the value on each call.
int Choice::get_value() {
  const int v = value_at(value());
  tell_host(v);
  return v;
}

void Choice::revert() {
  int v = 0;
  if (!revert_value(id, layer, &v)) return;
  // set_value doesn't call back, so the callback is fired separately to pass the restored value
  // on.
  set_value(v);
  do_callback();
}

int Choice::handle(int event) {
  if (take_right_button(event, false, [this] { revert(); })) return 1;
  if (event == FL_MOUSEWHEEL) {
    // Returning 0 leaves wheel turns outside the list to other widgets.
    if (!Fl::event_inside(this)) return 0;
    const int items = size() - 1;
    if (items <= 0 || Fl::event_dy() == 0) return 1;
    // Down selects the next entry, up the previous, wrapping around and
    // stepping over submenu titles and ends.
    const int direction = Fl::event_dy() > 0 ? 1 : -1;
    const int notches = Fl::event_dy() > 0 ? Fl::event_dy() : -Fl::event_dy();
    int index = value();
    for (int n = 0; n < notches; ++n)
      for (int tries = 0; tries < items; ++tries) {
        // Adding items keeps the remainder non-negative: with 5 items, going up from 0 gives (0 -
        // 1 + 5) % 5 = 4. The tries limit ends the search when no entry is selectable.
        index = (index + direction + items) % items;
        if (selectable(index)) break;
      }
    // Wrapping can come back to the starting entry; then there is no change and no callback, but
    // the event still counts as used.
    if (selectable(index) && index != value()) {
      value(index);
      do_callback();
    }
    return 1;
  }
  return Fl_Choice::handle(event);
}
