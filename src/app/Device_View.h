#pragma once

#include <string>

#include "app/Screen_Views.h"

// What the core shows of the device: the "Open device" dialog and its ports, and the controls
// that follow the model and the ROMs of the device found. The window that shows it implements it;
// while none does, the core speaks to an instance that does nothing.
class Device_View {
 public:
  virtual ~Device_View() = default;

  // An output port, appended to the "Open device" dialog's OUT menu.
  virtual void add_output_port(const std::string& /*name*/) {}
  // An input port, appended to the IN menu and the controller-port menu.
  virtual void add_input_port(const std::string& /*name*/) {}
  // Why a MIDI system lists no ports today ("JACK: the JACK server has gone
  // away."), shown with the ports; empty when every system is there.
  virtual void show_port_problems(const std::string& /*text*/) {}
  // The "Open device" dialog: shown when no device answers or the ports are
  // not set; while it is shown the user starts synchronisation with "Open".
  virtual void show_open_device_dialog() {}
  virtual bool open_device_dialog_shown() { return false; }
  virtual void activate_open_button() {}
  // The dialog's device-information box; empty text clears it.
  virtual void set_device_info(const std::string& /*text*/) {}
  // The dialog's device-id spinner, after a device answered a broadcast inquiry.
  virtual void set_dialog_device_id(int /*id*/) {}
  // A port that was opened automatically is shown as chosen in the dialog.
  virtual void select_output_port(int /*index*/) {}
  virtual void select_input_port(int /*index*/) {}
  virtual void select_controller_port(int /*index*/) {}
  // Controls that depend on the model (the Audity 2000 has no audition, no
  // riffs and a single arpeggiator delay):
  // the Audition button (active) and its menu entry (shown).
  virtual void set_audition_available(bool /*on*/) {}
  // The "SUPERBEATS" and "MASTER RIFF" groups of the main tab and the "RIFF"
  // group of the program editor.
  virtual void set_riff_controls_active(bool /*on*/) {}
  // The two arpeggiator "Post D" knobs (main tab and program editor).
  virtual void set_arp_post_delay_shown(bool /*on*/) {}
  // The label of the two arpeggiator "Pre D" knobs ("Pre D" or "Delay").
  virtual void set_arp_pre_delay_label(const std::string& /*label*/) {}
  // A ROM entry for the ROM choices: the program and arpeggiator-pattern ROM
  // choices always; for a sound ROM also the four layers' instrument ROM
  // choices, the riff ROM choices and the cache-deletion dialog. A sound
  // ROM's entry in the arpeggiator-pattern ROM choices starts hidden.
  virtual void add_rom(int /*id*/, const std::string& /*name*/, bool /*sound_rom*/) {}
  // Makes a sound ROM's entry in the arpeggiator-pattern ROM choices visible.
  virtual void show_arp_rom(int /*id*/) {}
  // Removes every ROM entry added by add_rom (the device object is replaced).
  virtual void clear_rom_choices() {}
  // Empties every program, instrument, arpeggiator, riff and multisetup name list.
  virtual void clear_name_lists() {}
  // The cache-deletion dialog is done: hidden, its OK button active again.
  virtual void close_cache_dialog() {}
  // The ROM choice of the cache-deletion dialog back at its first entry.
  virtual void reset_cache_rom_choice() {}
};

inline constexpr Screen_Part<Device_View, &Screen_Views::device_view> device_view{};
