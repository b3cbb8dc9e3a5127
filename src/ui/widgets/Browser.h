#pragma once

#include <functional>
#include <string>

#include "model/PWid.h"
#include "ui/widgets/Readable_Browser.h"

class ROM_Choice;

// A list of the names of one category (programs, instruments, arpeggiator
// patterns or riffs) held by one ROM or the user bank, bound to the
// parameter its selection sets. Line k shows entry k - 1 as "%03d %s"
// ("%04d %s" for instruments); the link program browsers (1281, 1290) start
// with an "Off" line, so their line k shows entry k - 2 and value -1 is "Off".
//
// The same class is the target list of the copy and save dialogs (ids
// 32-45), where double-click, Enter or Space carries out the copy.
class Browser : public Readable_Browser, public PWid {
 public:
  // Longest query the filter uses; the filter inputs take no more.
  static constexpr int filter_chars = 16;

  Browser(int x, int y, int w, int h, const char* label = nullptr);
  // Takes itself out of widget_table (under every target id it was bound to).
  ~Browser() override;

  // ---- PWid ----
  void set_id(int id, int layer) override;
  // Selects the line of value; values beyond the lines are ignored.
  void set_value(int value) override;
  // The selected line as a value; -999 when nothing is selected.
  int get_value() override;
  // max becomes the highest value the lines offer.
  Range* get_range() override;

  int handle(int event) override;

  // Fills the lines with the names of type (1 programs, 2 instruments, 3
  // arpeggiator patterns, 6 riffs) of the device's ROM with id rom, only when
  // that ROM is not the one shown already. entry >= 0: that one name changed
  // and its line is written again.
  void load(int type, int rom, int entry = -1);
  // Fills the lines again from the ROM shown (names changed in bulk), keeping
  // the selection and the filter.
  void reload();
  // Removes every line; no ROM is shown.
  void clear();
  // Replaces the query (null or empty: none) and applies it.
  void set_filter(const char* text);
  const std::string& filter_text() const { return filter_; }
  // Id of the ROM whose names are shown; -1 for none.
  int loaded_rom() const { return loaded_rom_; }
  // The name type this browser lists (by its id).
  int name_type() const;
  // True for the browsers with the "Off" line.
  bool is_link() const;
  // The value of a line and the line of a value.
  int line_of(int value) const { return value + (is_link() ? 2 : 1); }
  int value_of(int line) const { return line - (is_link() ? 2 : 1); }

  // The ROM choice that feeds this browser (it links back with
  // ROM_Choice::link).
  void set_rom_choice(ROM_Choice* c) { rom_choice_ = c; }
  ROM_Choice* rom_choice() const { return rom_choice_; }
  // The program browser (897) shows its selection in the copy/save target
  // browser too.
  void set_mirror(Browser* target) { mirror_ = target; }

  // The copy and save dialogs: what a chosen target does (line counting
  // from 1; close when Shift was held) and what Backspace does.
  void set_target_actions(std::function<void(int line, bool close)> choose,
                          std::function<void()> cancel) {
    choose_ = std::move(choose);
    cancel_ = std::move(cancel);
  }

  // Selects line (counting from 1) without calling back; keeps it in view.
  void select_line(int line);
  // The first line that shows a name (2 in the link browsers).
  int first_name_line() const { return is_link() ? 2 : 1; }

 private:
  bool is_target() const;
  // The side effects of a new selection (mirror, link controls, instrument
  // label).
  void selection_changed();
  void apply_filter();
  void fill(int rom, int type);
  void format_line(char* out, int size, int entry, const char* name) const;
  // A double-click, Enter or Space on line; true when it was taken.
  bool choose(int line);
  void revert();
  int line_at_pointer();
  void fire() { do_callback(); }

  int loaded_rom_ = -1;
  std::string filter_;
  ROM_Choice* rom_choice_ = nullptr;
  Browser* mirror_ = nullptr;
  bool arrow_moved_ = false;
  std::function<void(int, bool)> choose_;
  std::function<void()> cancel_;
};
