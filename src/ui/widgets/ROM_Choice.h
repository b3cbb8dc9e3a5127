#pragma once

#include <FL/Fl_Choice.H>

#include <vector>

#include "model/PWid.h"

class Browser;

// The ROM (or user bank) whose names a Browser lists. Its value is a ROM id;
// its entries are added by the device object as it finds the ROMs. Choosing
// another ROM resets the linked browser's selection to the first name and
// fills it with that ROM's names.
class ROM_Choice : public Fl_Choice, public PWid {
 public:
  ROM_Choice(int x, int y, int w, int h, const char* label = nullptr);
  // Takes itself out of widget_table.
  ~ROM_Choice() override;

  // ---- PWid ----
  void set_id(int id, int layer) override;
  // Selects the entry of ROM id rom and fills the linked browser (its
  // selection stays); an id the device does not have changes nothing.
  void set_value(int rom) override;
  // The chosen ROM's id; the linked browser is reset to its first name, the
  // bound parameter set to 0 in its image (not sent) and the browser filled.
  int get_value() override;

  int handle(int event) override;

  // Links this choice and the browser it feeds, both ways.
  void link(Browser* b);
  Browser* browser() const { return browser_; }

  // 1 when the first entry is the first sound ROM (instrument and riff ROM
  // choices: the user bank has no instruments or riffs), 0 when the first
  // entry is the user bank.
  int menu_offset() const;
  // An entry for a ROM the device has; the user bank (id 0) is not added to
  // a choice of offset 1. Sound ROMs start hidden in the arpeggiator-pattern
  // ROM choices until their first pattern name is known.
  void add_rom(int rom_id, const char* name);
  // Makes the entry of a sound ROM visible (its pattern names arrived).
  void show_arp_rom(int rom_id);
  // Removes every entry (the device object is replaced).
  void clear_roms();
  // The chosen ROM's id without any side effect; -1 when none is chosen.
  int get_rom() const;
  // Entry index of ROM rom_id; -1 when it has none.
  int index_of(int rom_id) const;

 private:
  bool hides_sound_roms() const;
  // What the chosen ROM switches beside the browser.
  void dependent_controls(int rom);
  // The bound parameter of the linked browser goes to 0 in its image.
  void reset_parameter();
  void revert();
  void step(int direction);

  Browser* browser_ = nullptr;
  std::vector<int> rom_ids_;  // per entry, in menu order
  // A revert puts back only the ROM: the browser's entry stays as it is.
  bool reverting_ = false;
};
