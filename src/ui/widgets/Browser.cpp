/*
 * Lists the names a ROM holds (programs, instruments, arpeggiator patterns or riffs) and lets one
 * be selected for a parameter or chosen as a copy target. The device supplies the names through
 * load(). The filter only hides lines, so a line number keeps meaning the same entry. An ordinary
 * click or the release of an arrow key ends in fire(), while a double click or Enter goes to
 * choose() first. The id must be set before the list is filled, since it decides the number format
 * and whether there is an "Off" line.
 */
#include "ui/widgets/Browser.h"

#include <FL/Fl.H>

#include <cstdio>
#include <cstring>

#include "model/Glob_Match.h"
#include "model/Param.h"
#include "model/Widget_Table.h"
#include "ui/widgets/Parameter_Callback.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Widget_Device.h"
#include "ui/widgets/Widget_Host.h"

static_assert(static_cast<std::size_t>(Browser::filter_chars) == Glob_Match::longest_query,
              "the filter input takes the whole query");

namespace {

constexpr int program_names = 1;
constexpr int instrument_names = 2;
constexpr int arp_names = 3;
constexpr int riff_names = 6;

// The copy and save target browsers take the copy kind as their id.
constexpr int first_target = 32;
constexpr int last_target = 45;

// The name type each browser lists.
struct Browser_Type {
  int id;
  int type;
};
constexpr Browser_Type browser_types[] = {
    {Param::program_select, program_names},
    {Param::master_riff, riff_names},
    {Param::master_arp_pattern, arp_names},
    {Param::riff, riff_names},
    {Param::arp_pattern, arp_names},
    {Param::link1_program, program_names},
    {Param::link2_program, program_names},
    {Param::instrument, instrument_names},
    {32, program_names},  // copy program
    {34, program_names},  // copy arpeggiator settings
    {45, program_names},  // save program
    {43, arp_names},      // copy arpeggiator pattern
};

// Where right-click revert finds a browser's ROM and selection.
struct Revert_Source {
  int browser;
  int rom_param;
  int value_param;
  bool in_setup;  // multisetup (else the program)
};
constexpr Revert_Source revert_sources[] = {
    {Param::master_riff, Param::master_riff_rom, Param::master_riff, true},
    {Param::master_arp_pattern, Param::master_arp_pattern_rom, Param::master_arp_pattern, true},
    {Param::program_select, Param::channel_rom, Param::channel_program, true},
    {Param::riff, Param::riff_rom, Param::riff, false},
    {Param::arp_pattern, Param::arp_pattern_rom, Param::arp_pattern, false},
    {Param::link1_program, Param::link1_rom, Param::link1_program, false},
    {Param::link2_program, Param::link2_rom, Param::link2_program, false},
    {Param::instrument, Param::instrument_rom, Param::instrument, false},
};

const Revert_Source* revert_source(int id) {
  for (const Revert_Source& r : revert_sources)
    if (r.browser == id) return &r;
  return nullptr;
}

Widget_Device& device() { return widget_host->device(); }

bool program_loaded() { return device().program_loaded(); }

// The instrument label starts after the number and its space ("0012 ").
constexpr int instrument_number_width = 5;

}  // namespace

Browser::Browser(int x, int y, int w, int h, const char* label)
    : Readable_Browser(x, y, w, h, label) {
  // The callback runs only when we fire it (click, key release, revert).
  when(FL_WHEN_NEVER);
}

Browser::~Browser() {
  // The table entry is cleared only while it still points here, so another browser bound to the
  // same id and layer since then keeps its place.
  auto leave = [this](int bound_id, int bound_layer) {
    if (widget_table.at(bound_id, bound_layer) == this) widget_table.unbind(bound_id, bound_layer);
  };
  leave(id, layer);
  // A target browser's id changes with the copy kind, so each id from 32 to 45 is checked and not
  // just the present one. Otherwise the table could keep a pointer to a destroyed browser.
  for (int target = first_target; target <= last_target; ++target) leave(target, 0);
  if (last_widget == this) set_last_widget(nullptr);
}

// An id not in the table, such as target 33, lists program names.
int Browser::name_type() const {
  for (const Browser_Type& t : browser_types)
    if (t.id == id) return t.type;
  return program_names;
}

bool Browser::is_link() const { return id == Param::link1_program || id == Param::link2_program; }

bool Browser::is_target() const { return id >= first_target && id <= last_target; }

// Link browsers accept -1 besides the entry numbers because of their extra "Off" line. The range
// is taken again at the end because its upper limit depends on the lines now in the list.
void Browser::set_id(int new_id, int new_layer) {
  range.min = (new_id == Param::link1_program || new_id == Param::link2_program) ? -1 : 0;
  callback(parameter_callback, &this->id);
  // A browser of a parameter without layer takes layer 0.
  bind_to_table(new_id, new_layer >= 0 && new_layer < Widget_Table::layers ? new_layer : 0);
  get_range();
}

PWid::Range* Browser::get_range() {
  // The highest value is the last line's; the "Off" line adds none.
  range.max = value_of(size());
  return &range;
}

// Selects without firing the callback. A value beyond the last line is ignored, so the right ROM's
// list has to be loaded first. The filter runs again after the selection, which hides the former
// line if it was shown only for being selected.
void Browser::set_value(int v) {
  const int line = line_of(v);
  if (v < range.min || line > size()) return;
  select_line(line);
  apply_filter();
  selection_changed();
}

// Reading the value also updates what depends on the selection (the mirror, the link controls or
// the instrument label). With nothing selected it returns Param::absent and updates nothing.
int Browser::get_value() {
  const int line = value();
  if (line < 1) return Param::absent;
  selection_changed();
  return value_of(line);
}

void Browser::select_line(int line) {
  if (line < 1 || line > size()) return;
  select(line);
  make_visible(line);
}

void Browser::selection_changed() {
  const int line = value();
  if (line < 1) return;
  // The mirror gets select_line() and not set_value(), so it does not call selection_changed() in
  // turn and two browsers mirroring each other cannot loop.
  if (id == Param::program_select && mirror_) mirror_->select_line(line);
  if (is_link()) {
    widget_host->link_controls_active(id == Param::link1_program ? 1 : 2, line != 1);
  } else if (id == Param::instrument) {
    const char* t = text(line);
    // "0012 Piano" is 10 characters long and gives the label "Piano"; a line that is only "0012 "
    // gives an empty label.
    const bool has_name = t && std::strlen(t) > instrument_number_width;
    widget_host->instrument_label(layer, has_name ? t + instrument_number_width : "", line != 1);
  }
}

void Browser::format_line(char* out, int size, int entry, const char* name) const {
  // The name is copied as a record of fixed length and ended here, so it need not carry a
  // terminating zero. Entry 7 starts with "0007 " in the instrument browser and "007 " in the
  // others.
  char record[Widget_Device::name_length + 1];
  std::memcpy(record, name, Widget_Device::name_length);
  record[Widget_Device::name_length] = 0;
  std::snprintf(out, size, id == Param::instrument ? "%04d %s" : "%03d %s", entry, record);
}

void Browser::fill(int rom, int type) {
  // The base class's clear() is called because Browser::clear() would also reset loaded_rom_,
  // which load() has just set.
  Fl_Hold_Browser::clear();
  if (is_link()) add("Off");
  const int count = device().name_count(rom, type);
  char line[32];
  for (int entry = 0; entry < count; ++entry) {
    const char* name = device().name(rom, type, entry);
    // Stopping at the first missing name, instead of skipping it, keeps line numbers and entry
    // numbers in step.
    if (!name) break;
    format_line(line, sizeof line, entry, name);
    add(line);
  }
}

// A negative entry asks for the whole list, any other for one changed name. The list is filled
// only when the ROM differs from the loaded one; reload() is the way to read the same ROM's names
// again.
void Browser::load(int type, int rom_id, int entry) {
  if (!device().has_rom(rom_id)) return;
  // Read before fill(), which empties the list and loses the selection. The same line number is
  // selected again if the new list is long enough.
  const int selected = value();
  if (rom_id != loaded_rom_) {
    // One changed name of a list that is not shown changes nothing here.
    if (entry >= 0) return;
    loaded_rom_ = rom_id;
    fill(rom_id, type);
    if (selected >= 1 && selected <= size()) select_line(selected);
    apply_filter();
  }
  if (entry >= 0) {
    const char* name = device().name(rom_id, type, entry);
    const int line = line_of(entry);
    if (name && line <= size()) {
      char text[32];
      format_line(text, sizeof text, entry, name);
      Fl_Hold_Browser::text(line, text);
      // The new name may match the query where the old one did not, or the reverse.
      apply_filter();
    }
  }
  if (id == Param::instrument && value() >= 1) selection_changed();
  redraw();
}

void Browser::reload() {
  if (!device().has_rom(loaded_rom_)) return;
  const int selected = value();
  fill(loaded_rom_, name_type());
  if (selected >= 1 && selected <= size()) select_line(selected);
  apply_filter();
  redraw();
}

void Browser::clear() {
  Fl_Hold_Browser::clear();
  // Forgetting the ROM makes the next load() fill the list again even for the same ROM.
  loaded_rom_ = -1;
}

void Browser::set_filter(const char* text) {
  filter_ = text ? text : "";
  apply_filter();
}

void Browser::apply_filter() {
  if (size() == 0) return;
  const int selected = value();
  // The query is found anywhere in the line, its number included.
  const std::string pattern = Glob_Match::browser_pattern(filter_);
  const bool everything = pattern.empty();
  for (int line = 1; line <= size(); ++line) {
    if (everything || Glob_Match::match(text(line), pattern.c_str()))
      show(line);
    else
      hide(line);
  }
  // The selected line stays visible even when the query does not match it, so the selection never
  // sits on a hidden line. The list goes back to the top first, and select_line() then scrolls
  // only as far as the line needs.
  if (selected >= 1) {
    show(selected);
    topline(1);
    deselect();
    select_line(selected);
  }
  redraw();
}

// Gives -1 outside the list area (the scrollbars), 0 on the empty space below the last line, else
// the line. handle() relies on telling the first two apart: the base class gets the one, and the
// other selects nothing.
int Browser::line_at_pointer() {
  int X, Y, W, H;
  bbox(X, Y, W, H);
  if (!Fl::event_inside(X, Y, W, H)) return -1;
  void* item = find_item(Fl::event_y());
  return item ? lineno(item) : 0;
}

// True means the choice was used up here, and the caller must not go on to select and fire.
// Without a loaded program, or outside a copy or save, it returns false.
bool Browser::choose(int line) {
  if (line < 1 || !program_loaded()) return false;
  const bool shift = Fl::event_state(FL_SHIFT) != 0;
  if (id == Param::program_select) {
    const int code = widget_host->program_target_code();
    if (code == 0) return false;
    device().copy_program(code, value_of(line));
    // Shift ends the target mode once the copy is made.
    if (shift) widget_host->release_target_mode();
    return true;
  }
  if (is_target()) {
    if (choose_) choose_(line, shift);
    return true;
  }
  return false;
}

void Browser::revert() {
  const Revert_Source* r = revert_source(id);
  if (!r) return;
  int rom = Param::absent;
  int v = Param::absent;
  if (r->in_setup) {
    rom = device().unedited_setup_value(r->rom_param);
    v = device().unedited_setup_value(r->value_param);
  } else {
    rom = device().revert_value(r->rom_param, layer);
    v = device().revert_value(r->value_param, layer);
  }
  // Checked before the ROM choice is touched, so a missing value leaves both ROM and selection as
  // they are.
  if (v == Param::absent) return;
  if (rom_choice_ && rom != Param::absent) {
    // The ROM goes first because set_value() checks the value against the list present at that
    // moment.
    rom_choice_->set_value(rom);
    // The program browser follows its ROM choice: the device loads the
    // channel's program from the ROM choice's edit.
    if (id != Param::program_select) rom_choice_->do_callback();
  }
  set_value(v);
  if (id == Param::program_select && rom_choice_)
    rom_choice_->do_callback();
  else
    fire();
}

int Browser::handle(int event) {
  switch (event) {
    case FL_PUSH: {
      // The push has to be accepted for the toolkit to send this widget the release, which is what
      // reverts.
      if (Fl::event_button() == FL_RIGHT_MOUSE) return 1;
      if (Fl::event_button() != FL_LEFT_MOUSE) return 1;
      const int line = line_at_pointer();
      if (line < 0) return Fl_Hold_Browser::handle(event);  // the scrollbars
      if (Fl::visible_focus()) take_focus();
      if (line == 0) return 1;
      // A second click opens the pattern editor for an arpeggiator pattern of ROM 0, else tries
      // choose(). If neither applies it counts as a plain click.
      if (Fl::event_clicks() > 0) {
        if ((id == Param::master_arp_pattern || id == Param::arp_pattern) && program_loaded() &&
            rom_choice_ && rom_choice_->get_rom() == 0) {
          select_line(line);
          widget_host->open_pattern_editor(id, line);
          return 1;
        }
        select_line(line);
        if (choose(line)) return 1;
      }
      select_line(line);
      fire();
      return 1;
    }
    case FL_DRAG:
      // Dragging over the lines does not select.
      if (line_at_pointer() < 0) return Fl_Hold_Browser::handle(event);
      return 1;
    case FL_RELEASE:
      if (Fl::event_button() == FL_RIGHT_MOUSE) {
        revert();
        return 1;
      }
      if (line_at_pointer() < 0) return Fl_Hold_Browser::handle(event);
      return 1;
    case FL_MOUSEWHEEL:
      if (!Fl::event_inside(this)) return 0;
      return Fl_Hold_Browser::handle(event);
    case FL_KEYBOARD:
    case FL_SHORTCUT: {
      const int key = Fl::event_key();
      // The toolkit offers unused keys as shortcuts to widgets without focus too; this list must
      // not move for them.
      if (event == FL_SHORTCUT && Fl::focus() != this) return 0;
      if (key == FL_Up || key == FL_Down) {
        const int from = value();
        int line = from;
        do {
          line += key == FL_Up ? -1 : 1;
        } while (line >= 1 && line <= size() && !visible(line));
        if (line < 1 || line > size()) return 1;  // at the end of the list
        select_line(line);
        arrow_moved_ = true;
        return 1;
      }
      if (key == FL_Enter || key == FL_KP_Enter || key == ' ') {
        // With no selection value() is 0, which choose() turns down, and the key goes to the base
        // class.
        if (choose(value())) return 1;
        return Fl_Hold_Browser::handle(event);
      }
      if (key == FL_BackSpace) {
        if (id == Param::program_select && widget_host->program_target_code() != 0) {
          widget_host->release_target_mode();
          return 1;
        }
        if (is_target()) {
          if (cancel_) cancel_();
          return 1;
        }
      }
      return Fl_Hold_Browser::handle(event);
    }
    case FL_KEYUP: {
      const int key = Fl::event_key();
      // Both arrows must be up: when Down is pressed before Up is let go, only the last release
      // fires, once.
      if ((key == FL_Up || key == FL_Down) && arrow_moved_ && !Fl::event_key(FL_Up) &&
          !Fl::event_key(FL_Down)) {
        // Holding an arrow walks the list; only the line where the key is
        // let go is loaded.
        arrow_moved_ = false;
        fire();
        return 1;
      }
      return Fl_Hold_Browser::handle(event);
    }
    default:
      return Fl_Hold_Browser::handle(event);
  }
}
