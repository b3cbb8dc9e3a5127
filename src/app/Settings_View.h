#pragma once

#include <string>

#include "app/Screen_Views.h"

// What the core shows of the settings applied from the configuration: the preferences dialog's
// fields, colours, the main window's size. The window that shows it implements it; while none
// does, the core speaks to an instance that does nothing.
class Settings_View {
 public:
  virtual ~Settings_View() = default;

  virtual void show_portable_labels(bool /*shown*/) {}
  // Toolkit colour index (49, 7, 0, 15, 8) set from red, green, blue.
  virtual void set_colour(int /*index*/, int /*r*/, int /*g*/, int /*b*/) {}
  // Theme colour numbers 0-4 for knobs and knob scales.
  virtual void set_knob_colours(int /*knob*/, int /*scale*/) {}
  virtual void set_envelope_shared_mode(int /*mode*/) {}
  virtual void set_device_id_fields(int /*id*/) {}
  virtual void set_master_volume(int /*volume*/) {}
  virtual void set_controller_channel_choice(int /*channel*/) {}
  virtual void set_map_controller(bool /*on*/) {}
  // Item index 0-4 of the packet-delay choice.
  virtual void set_packet_delay_choice(int /*item*/) {}
  virtual void set_confirmations(bool /*exit*/, bool /*randomize*/, bool /*dismiss*/) {}
  virtual void set_knob_drag_mode(int /*mode*/) {}
  virtual void set_closed_loop(bool /*upload*/, bool /*download*/) {}
  virtual void set_export_directory_field(const std::string& /*path*/) {}
  // The "Fast synchronization" check of the preferences.
  virtual void set_fast_sync_field(bool /*on*/) {}
  // The "Show values under knobs" check of the preferences, and the knobs.
  virtual void set_show_values(bool /*on*/) {}
  virtual void set_tooltips(bool /*on*/) {}
  virtual void set_value_display_on_release(bool /*on*/) {}
  virtual void set_log_switches(bool /*out_sysex*/, bool /*in_sysex*/, bool /*out_events*/,
                                bool /*in_events*/) {}
  // The size remembered for the device in percent (0: none yet: the screen
  // decides), before the main window's size.
  virtual void set_size_percent(int /*percent*/) {}
  virtual void resize_main_window(int /*w*/, int /*h*/) {}

  // What leaving the program stores of the screen: the envelope editors'
  // shared mode (0 or 1; -1 with no editors to ask) and the main window's
  // size (false with no main window).
  virtual int envelope_shared_mode() { return -1; }
  // The size to remember for the device (0: none to store).
  virtual int size_percent() { return 0; }
  virtual bool main_window_size(int& w, int& h) {
    w = h = 0;
    return false;
  }
};

inline constexpr Screen_Part<Settings_View, &Screen_Views::settings_view> settings_view{};
