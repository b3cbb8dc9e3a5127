#pragma once

#include <string>

#include "app/Device_View.h"

class Editor_UI;

// The device as the screen shows it: the "Open device" dialog and its ports,
// and the controls that follow the model and the ROMs of the device found.
class Device_Screen : public Device_View {
 public:
  explicit Device_Screen(Editor_UI& ui) : ui_(ui) {}

  void add_output_port(const std::string& name) override;
  void add_input_port(const std::string& name) override;
  void show_port_problems(const std::string& text) override;
  void show_open_device_dialog() override;
  bool open_device_dialog_shown() override;
  void activate_open_button() override;
  void set_device_info(const std::string& text) override;
  void set_dialog_device_id(int id) override;
  void select_output_port(int index) override;
  void select_input_port(int index) override;
  void select_controller_port(int index) override;
  void set_audition_available(bool on) override;
  void set_riff_controls_active(bool on) override;
  void set_arp_post_delay_shown(bool on) override;
  void set_arp_pre_delay_label(const std::string& label) override;
  void add_rom(int id, const std::string& name, bool sound_rom) override;
  void show_arp_rom(int id) override;
  void clear_rom_choices() override;
  void clear_name_lists() override;
  void close_cache_dialog() override;
  void reset_cache_rom_choice() override;

 private:
  Editor_UI& ui_;
};
