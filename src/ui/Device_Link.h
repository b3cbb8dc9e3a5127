#pragma once

#include "ui/widgets/Widget_Device.h"

class ROM;

// The controls' view of the device: the device object, the MIDI link and the
// configuration of the running program, read when asked, so it follows a
// device object that was replaced.
class Device_Link : public Widget_Device {
 public:
  bool synced() override;
  void edit_parameter(int id, int value, int layer) override;
  void note_on(int key, int velocity) override;
  void note_off(int key) override;
  bool may_dismiss_changes() override;
  void copy_program(int code, int number) override;

  int basic_channel() override;
  int setup_value(int id, int channel) override;
  int unedited_setup_value(int id) override;
  int revert_value(int id, int layer) override;
  int master_volume_default() override;
  int pattern_step_value(int id, int step) override;
  bool program_loaded() override;
  int program_extension() override;
  int device_member() override;

  void reset_setup_value(int id) override;
  void reset_program_value(int id, int layer) override;

  bool has_rom(int rom) override;
  int name_count(int rom, int type) override;
  const char* name(int rom, int type, int entry) override;
};

// The device's ROM (or user bank, 0) with this id, null when it has none.
const ROM* find_rom(int rom);
