/*
 * Offers the ROMs as a menu and keeps a linked browser showing the names of the chosen one.
 * rom_ids_ is read by menu index, so adding and clearing must treat the menu and that list
 * together. set_id has to come before add_rom, because the id decides whether the user bank is
 * accepted and which entries start hidden. set_value shows a ROM without running the callback;
 * get_value also sends the browser to its first entry and resets its parameter, unless revert is
 * under way.
 */
#include "ui/widgets/ROM_Choice.h"

#include <FL/Fl.H>

#include <string>

#include "model/Param.h"
#include "model/Widget_Table.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Menu_Style.h"
#include "ui/widgets/Parameter_Callback.h"
#include "ui/widgets/Widget_Device.h"
#include "ui/widgets/Widget_Host.h"

namespace {

// The ROM choice of the copy and save target dialog.
constexpr int copy_dialog_rom = 2;
// Ids below this are multisetup parameters when reverting.
constexpr int first_program_revert_id = 788;

// The ROM choices whose first entry is the user bank.
constexpr int user_bank_first[] = {
    copy_dialog_rom,        Param::channel_rom, Param::master_arp_pattern_rom,
    Param::arp_pattern_rom, Param::link1_rom,   Param::link2_rom};

// The browsers whose parameter lives in the multisetup; the others of the
// reset rule live in the edit buffer.
constexpr int setup_browsers[] = {Param::master_riff, Param::master_arp_pattern};
constexpr int program_browsers[] = {Param::riff, Param::arp_pattern, Param::link1_program,
                                    Param::link2_program, Param::instrument};

template <typename T, std::size_t N>
bool listed(const T (&list)[N], int id) {
  for (int v : list)
    if (v == id) return true;
  return false;
}

// Menu labels are taken literally: no submenus, no shortcut marks.
std::string menu_label(const char* name) {
  std::string out;
  for (const char* c = name; *c; ++c) {
    // In a menu path a slash opens a submenu, a backslash escapes and a leading underscore draws a
    // divider, while an ampersand marks a shortcut. The name A/B & C therefore becomes A\/B && C.
    if (*c == '/' || *c == '\\' || *c == '_') out += '\\';
    if (*c == '&') out += '&';
    out += *c;
  }
  return out;
}

}  // namespace

ROM_Choice::ROM_Choice(int x, int y, int w, int h, const char* label)
    : Fl_Choice(x, y, w, h, label) {
  Menu_Style::pop_up_flat(this);
}

ROM_Choice::~ROM_Choice() {
  // Another control may have been bound to the same id and layer since; its entry must stay.
  if (widget_table.at(id, layer) == this) widget_table.unbind(id, layer);
  // Otherwise last_widget would go on pointing at a destroyed control.
  if (last_widget == this) set_last_widget(nullptr);
}

// An offset of 1 means that the list leaves out ROM 0, the user bank; add_rom then refuses it.
int ROM_Choice::menu_offset() const { return listed(user_bank_first, id) ? 0 : 1; }

bool ROM_Choice::hides_sound_roms() const {
  return id == Param::master_arp_pattern_rom || id == Param::arp_pattern_rom;
}

void ROM_Choice::set_id(int new_id, int new_layer) {
  range.min = 0;
  range.max = 255;
  // The callback gets the address of the id field, not its value, so a later change of id needs no
  // new callback.
  callback(parameter_callback, &this->id);
  bind_to_table(new_id, new_layer >= 0 && new_layer < Widget_Table::layers ? new_layer : 0);
}

void ROM_Choice::link(Browser* b) {
  browser_ = b;
  if (b) b->set_rom_choice(this);
}

void ROM_Choice::add_rom(int rom_id, const char* name) {
  if (rom_id == 0 && menu_offset() == 1) return;
  // A ROM already listed is skipped, so index_of has one answer for each id.
  if (index_of(rom_id) >= 0) return;
  const int flags = hides_sound_roms() && rom_id != 0 ? FL_MENU_INVISIBLE : 0;
  add(menu_label(name).c_str(), 0, nullptr, nullptr, flags);
  rom_ids_.push_back(rom_id);
  // Something is always chosen once there is anything to choose.
  if (Fl_Choice::value() < 0) Fl_Choice::value(0);
}

// Uncovers an entry that add_rom hid in the pattern lists. A ROM that is not listed is ignored.
void ROM_Choice::show_arp_rom(int rom_id) {
  const int i = index_of(rom_id);
  if (i < 0) return;
  Fl_Menu_Item* items = const_cast<Fl_Menu_Item*>(menu());
  items[i].show();
  redraw();
}

void ROM_Choice::clear_roms() {
  clear();
  rom_ids_.clear();
  redraw();
}

int ROM_Choice::index_of(int rom_id) const {
  for (std::size_t i = 0; i < rom_ids_.size(); ++i)
    if (rom_ids_[i] == rom_id) return static_cast<int>(i);
  return -1;
}

int ROM_Choice::get_rom() const {
  const int i = Fl_Choice::value();
  return i >= 0 && i < static_cast<int>(rom_ids_.size()) ? rom_ids_[i] : -1;
}

// A ROM that is not in the list or not in the device leaves the choice and the browser as they
// were.
void ROM_Choice::set_value(int rom) {
  const int i = index_of(rom);
  if (i < 0 || !widget_host->device().has_rom(rom)) return;
  Fl_Choice::value(i);
  if (browser_) browser_->load(browser_->name_type(), rom, -1);
  dependent_controls(rom);
}

// More than a getter: it reloads the browser and, outside a revert, resets the browser's
// parameter, because a number from the old ROM means nothing in the new one. Call it to act on a
// new choice; get_rom only reads.
int ROM_Choice::get_value() {
  const int rom = get_rom();
  if (rom < 0) return Param::absent;
  if (browser_) {
    browser_->load(browser_->name_type(), rom, -1);
    if (!reverting_) {
      browser_->set_value(0);  // the first name (after "Off" in the link browsers)
      reset_parameter();
    }
  }
  dependent_controls(rom);
  return rom;
}

// Needs a linked browser; get_value checks for one. A browser whose id is in neither list keeps
// its parameter.
void ROM_Choice::reset_parameter() {
  const int bound = browser_->id;
  if (listed(setup_browsers, bound))
    widget_host->device().reset_setup_value(bound);
  else if (listed(program_browsers, bound))
    widget_host->device().reset_program_value(bound, browser_->layer);
}

void ROM_Choice::dependent_controls(int rom) {
  const bool user = rom == 0;
  if (id == Param::master_arp_pattern_rom)
    widget_host->pattern_edit_active(Param::master_arp_pattern, user);
  else if (id == Param::arp_pattern_rom)
    widget_host->pattern_edit_active(Param::arp_pattern, user);
  else if (id == Param::channel_rom)
    widget_host->user_bank_chosen(user);
}

void ROM_Choice::revert() {
  if (id == copy_dialog_rom || id <= 0) return;
  Widget_Device& device = widget_host->device();
  // Id 787 is still read from the multisetup, 788 already through revert_value with the layer.
  const int v = id < first_program_revert_id ? device.unedited_setup_value(id)
                                             : device.revert_value(id, layer);
  if (v == Param::absent) return;
  set_value(v);
  // The program's ROM comes back; its instrument (or pattern, riff,
  // program) number is not also zeroed by the reset rule.
  reverting_ = true;
  // Runs the same callback as a choice by the user, so the restored ROM takes the usual way out.
  do_callback();
  reverting_ = false;
}

void ROM_Choice::step(int direction) {
  const int n = static_cast<int>(rom_ids_.size());
  if (n == 0) return;
  const int from = Fl_Choice::value();
  int i = from;
  for (int tries = 0; tries < n; ++tries) {
    // The second remainder keeps the index positive: with five entries, a step of -1 from 0 gives
    // (-1 + 5) % 5 = 4. Hidden entries are passed over, and n tries end the search even if no
    // entry is visible.
    i = ((i + direction) % n + n) % n;
    if (menu()[i].visible()) break;
  }
  if (i != from && menu()[i].visible()) Fl_Choice::value(i);
}

int ROM_Choice::handle(int event) {
  switch (event) {
    case FL_PUSH:
      // Taking the right press here keeps the menu from opening; the revert follows on release.
      if (Fl::event_button() == FL_RIGHT_MOUSE) return 1;
      break;
    case FL_RELEASE:
      if (Fl::event_button() == FL_RIGHT_MOUSE) {
        revert();
        return 1;
      }
      break;
    case FL_MOUSEWHEEL: {
      // Returning 0 leaves the wheel to other widgets, such as a scrolling parent.
      if (!Fl::event_inside(this) || !active_r()) return 0;
      const int dy = Fl::event_dy();
      const int before = Fl_Choice::value();
      for (int k = 0; k < (dy < 0 ? -dy : dy); ++k) step(dy > 0 ? 1 : -1);
      // One callback for the whole turn, however many entries it passed, and none if it ended
      // where it began.
      if (Fl_Choice::value() != before) do_callback();
      return 1;
    }
    default:
      break;
  }
  return Fl_Choice::handle(event);
}
