/*
 * Builds the menu bar from one table and gives each item its enum value as callback data, so that
 * a single static callback serves them all. The same value finds an item again later: the state
 * methods search the live menu by callback and data, not by label or position. A choice in the
 * menu reaches the action through item_picked(), a choice made by code through pick(). The table
 * gives only the starting flags; from then on ticks, visibility and activity live in the toolkit's
 * items.
 */
#include "ui/Main_Menu.h"

#include <FL/Enumerations.H>

#include <cstdint>

#include "ui/widgets/Menu_Style.h"
#include "ui/widgets/Text_Keys.h"

namespace {

using Item = Main_Menu::Item;

// In path, "/" parts the menu from its item, "&" marks the key letter and "&&" shows a single "&".
// A shortcut of 0 means none.
struct Row {
  Item item;
  const char* path;
  int shortcut;
  int flags;
};

constexpr int toggle = FL_MENU_TOGGLE;
// The line is drawn below the item that carries the flag, so it belongs on the last item of a
// group.
constexpr int divider = FL_MENU_DIVIDER;
// Usable only while a bank file is the device.
constexpr int inactive = FL_MENU_INACTIVE;

// The items in menu order. Plain-letter shortcuts act only while the
// keyboard is not in a text field.
constexpr Row rows[] = {
    {Item::open_device, "&File/&Open device...", 'o', 0},
    {Item::save, "&File/&Save...", FL_CTRL + 's', 0},
    {Item::save_quick, "&File/Save (quick)", FL_CTRL + FL_SHIFT + 's', 0},
    {Item::import_program, "&File/Import program...", FL_CTRL + 'o', 0},
    {Item::export_program, "&File/Export", FL_CTRL + 'x', 0},
    {Item::export_program_as, "&File/Export program as...", 0, divider},
    {Item::backup_device, "&File/Back up device...", 0, 0},
    {Item::restore_device, "&File/Restore device...", 0, divider},
    {Item::open_bank, "&File/Open bank as device...", 0, 0},
    {Item::save_bank, "&File/Save bank", 0, inactive},
    {Item::save_bank_as, "&File/Save bank as...", 0, inactive | divider},
    {Item::synchronize, "&File/Synchronize...", 0, divider},
    {Item::exit, "&File/Exit", 0, 0},
    {Item::undo, "&Edit/Undo", FL_CTRL + 'z', 0},
    {Item::redo, "&Edit/Redo", FL_CTRL + FL_SHIFT + 'z', 0},
    {Item::start_over, "&Edit/Start over", FL_CTRL + 'u', divider},
    {Item::copy, "&Edit/Copy...", FL_CTRL + 'c', 0},
    {Item::compare, "&Edit/Compare...", 0, 0},
    {Item::randomize, "&Edit/&Randomize", FL_CTRL + 'r', divider},
    {Item::audit, "&Edit/A&udit", 'u', toggle},
    {Item::edit_all, "&Edit/&Edit All", 'e', toggle},
    {Item::fx_bypass, "&Edit/F&X Bypass", 'x', toggle | divider},
    {Item::preferences, "&Edit/&Preferences...", 'p', 0},
    {Item::window_main, "&Window/M&ain", 'a', 0},
    {Item::window_master, "&Window/Main - Maste&r", 'r', divider},
    {Item::window_voice_1, "&Window/Voice &1", '1', 0},
    {Item::window_voice_2, "&Window/Voice &2", '2', 0},
    {Item::window_voice_3, "&Window/Voice &3", '3', 0},
    {Item::window_voice_4, "&Window/Voice &4", '4', divider},
    {Item::window_program, "&Window/Pro&gram", 'g', 0},
    {Item::window_links, "&Window/Program - &Links", 'l', divider},
    {Item::window_keyboard, "&Window/&Keyboard && Ranges", 'k', 0},
    {Item::window_arp_editor, "&Window/Arp editor", '`', divider},
    {Item::window_message_log, "&Window/&Message log", 'm', 0},
    {Item::window_sync_log, "&Window/Sync log", 0, divider},
    {Item::window_library, "&Window/Librar&y", 'y', 0},
    {Item::all_notes_off, "&MIDI/All notes off", 0, 0},
    {Item::all_notes_off_all, "&MIDI/All notes off (all channels)", 0, divider},
    {Item::all_sound_off, "&MIDI/All sound off", 0, 0},
    {Item::all_sound_off_all, "&MIDI/All sound off (all channels)", 0, divider},
    {Item::kill_stale_sound, "&MIDI/Kill stale sound (last resort)", 0, divider},
    {Item::reset_controllers, "&MIDI/Reset all controllers", 0, 0},
    {Item::reset_controllers_all, "&MIDI/Reset all controllers (all channels)", 0, 0},
    {Item::tooltips, "&Help/Toolt&ips", 'i', toggle | divider},
    {Item::online_manual, "&Help/Online manual...", FL_F + 1, 0},
    {Item::bug_tracker, "&Help/Bugs and feature requests...", FL_F + 2, divider},
    {Item::about, "&Help/About...", FL_F + 3, 0},
};

// Searches by value, so the table may be in another order than the enum. Null means that no row
// has the item; both callers check for it.
const Row* row_of(Item item) {
  for (const Row& r : rows)
    if (r.item == item) return &r;
  return nullptr;
}

}  // namespace

Main_Menu::Main_Menu(int x, int y, int w, int h, Action action)
    : Fl_Menu_Bar(x, y, w, h), action_(action) {
  for (const Row& r : rows) {
    // The enum value travels as a pointer-sized integer, which item_picked() and item_of() compare
    // or cast back.
    const int index = add(r.path, r.shortcut, item_picked,
                          reinterpret_cast<void*>(static_cast<intptr_t>(r.item)), r.flags);
    // add() can move the item array as it grows, so the item is fetched through menu() after each
    // call and no pointer is kept from one round to the next.
    if (r.shortcut && index >= 0)
      Menu_Style::space_shortcut(const_cast<Fl_Menu_Item*>(&menu()[index]));
  }
  Menu_Style::pop_up_flat(this);
}

void Main_Menu::draw() {
  // The box is what the menus pop up in; the bar itself is drawn raised.
  const Fl_Boxtype popup = box();
  box(FL_UP_BOX);
  Fl_Menu_Bar::draw();
  // Put back at once, because a menu that opens after this drawing takes its box from here.
  box(popup);
}

int Main_Menu::handle(int event) {
  // Returning 0 tells the toolkit that the bar did not use the key. Without this, typing "u" into
  // a text field could tick Audit. Other events, mouse clicks among them, pass on to the bar as
  // usual.
  if (event == FL_SHORTCUT && focus_in_text_field() && types_a_character()) return 0;
  return Fl_Menu_Bar::handle(event);
}

// Gives the path as the table has it, "&" marks included, and an empty string rather than null for
// an item without a row.
const char* Main_Menu::path(Item item) {
  const Row* r = row_of(item);
  return r ? r->path : "";
}

const Fl_Menu_Item* Main_Menu::item_of(Item item) const {
  // Shares the one search below, which changes nothing; the result goes out const again.
  return const_cast<Main_Menu*>(this)->item_of(item);
}

Fl_Menu_Item* Main_Menu::item_of(Item item) {
  // find_item() matches the path without the "&" marks it was added with.
  const Row* r = row_of(item);
  if (!r) return nullptr;
  for (int i = 0; i < size(); ++i) {
    Fl_Menu_Item* m = const_cast<Fl_Menu_Item*>(&menu()[i]);
    // The array also holds menu titles and the unlabelled entries that end each submenu. The label
    // and callback tests pass over them; data alone would not do, since open_device is 0 and so
    // looks like the null data of a title.
    if (m->label() && m->callback() == item_picked &&
        m->user_data() == reinterpret_cast<void*>(static_cast<intptr_t>(item)))
      return m;
  }
  return nullptr;
}

void Main_Menu::item_picked(Fl_Widget* w, void* data) {
  auto* self = static_cast<Main_Menu*>(w);
  // An empty action is skipped, as calling an empty std::function throws.
  if (self->action_) self->action_(static_cast<Item>(reinterpret_cast<intptr_t>(data)));
}

// Changes the tick without running the action, so code that follows a button can call it without
// setting off the action again.
void Main_Menu::set_tick(Item item, bool on) {
  if (Fl_Menu_Item* m = item_of(item)) on ? m->set() : m->clear();
}

bool Main_Menu::tick(Item item) const {
  const Fl_Menu_Item* m = item_of(item);
  return m && m->value();
}

// A hidden item stays in the array, so item_of() still finds it and it can be shown again.
void Main_Menu::set_item_shown(Item item, bool shown) {
  if (Fl_Menu_Item* m = item_of(item)) shown ? m->show() : m->hide();
}

bool Main_Menu::item_shown(Item item) const {
  const Fl_Menu_Item* m = item_of(item);
  return m && m->visible();
}

void Main_Menu::set_item_active(Item item, bool active) {
  if (Fl_Menu_Item* m = item_of(item)) active ? m->activate() : m->deactivate();
}

bool Main_Menu::item_active(Item item) const {
  const Fl_Menu_Item* m = item_of(item);
  return m && m->active();
}

void Main_Menu::pick(Item item) {
  // A toggle flips its tick as choosing it from the menu does.
  if (Fl_Menu_Item* m = item_of(item))
    if (m->flags & FL_MENU_TOGGLE) m->value() ? m->clear() : m->set();
  // Runs after the flip, so an action that asks tick() gets the new state. The item's visibility
  // and activity are not consulted.
  if (action_) action_(item);
}
