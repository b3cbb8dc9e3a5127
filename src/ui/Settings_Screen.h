#pragma once

#include <string>

#include "app/Settings_View.h"

class Editor_UI;

// The settings applied from the configuration, as the preferences, the
// "Open device" dialog and the main window show them.
class Settings_Screen : public Settings_View {
 public:
  explicit Settings_Screen(Editor_UI& ui) : ui_(ui) {}

  void show_portable_labels(bool shown) override;
  void set_colour(int index, int r, int g, int b) override;
  void set_knob_colours(int knob, int scale) override;
  void set_envelope_shared_mode(int mode) override;
  void set_device_id_fields(int id) override;
  void set_master_volume(int volume) override;
  void set_controller_channel_choice(int channel) override;
  void set_map_controller(bool on) override;
  void set_packet_delay_choice(int item) override;
  void set_confirmations(bool exit, bool randomize, bool dismiss) override;
  void set_knob_drag_mode(int mode) override;
  void set_closed_loop(bool upload, bool download) override;
  void set_export_directory_field(const std::string& path) override;
  void set_fast_sync_field(bool on) override;
  void set_show_values(bool on) override;
  void set_tooltips(bool on) override;
  void set_value_display_on_release(bool on) override;
  void set_log_switches(bool out_sysex, bool in_sysex, bool out_events, bool in_events) override;
  void set_size_percent(int percent) override;
  void resize_main_window(int w, int h) override;
  int envelope_shared_mode() override;
  bool main_window_size(int& w, int& h) override;
  int size_percent() override;

  // The knobs of every editor window show their values under their names
  // where there is room (on), or none does; measured again each time.
  void show_values_under_knobs(bool on);

 private:
  Editor_UI& ui_;
};
