#pragma once

#include "model/Param.h"

// What the controls read from the device object and hand to it: the one
// place where a widget reaches the device. Each widget asks the widget host
// for it; the bodies here do nothing and read nothing, so controls can be
// built where there is no device. The implementation over the device object
// and the MIDI link is Device_Link (src/ui).
class Widget_Device {
 public:
  virtual ~Widget_Device() = default;

  // ---- Edits and notes ------------------------------------------------------------
  // A device is connected and its names are known: controls may edit.
  virtual bool synced() { return false; }
  // The one way an edit reaches the device (parameter_callback calls it).
  virtual void edit_parameter(int id, int value, int layer) {
    (void)id;
    (void)value;
    (void)layer;
  }
  // The on-screen keyboards play the device.
  virtual void note_on(int key, int velocity) {
    (void)key;
    (void)velocity;
  }
  virtual void note_off(int key) { (void)key; }
  // A selector would replace the program in the edit buffer: its unsaved
  // edits may go (the user said "Dismiss", or there was nothing to ask).
  virtual bool may_dismiss_changes() { return true; }
  // A program chosen while COPY (32) or SAVE (45) of the program panel is
  // down: the copy or store of that kind onto that program location.
  virtual void copy_program(int code, int number) {
    (void)code;
    (void)number;
  }

  // ---- What the device object holds -------------------------------------------------
  // Values are Param::absent when there is nothing to read.
  // The basic channel, -1 when there is none.
  virtual int basic_channel() { return -1; }
  // The multisetup as edited, at a channel.
  virtual int setup_value(int id, int channel) {
    (void)id;
    (void)channel;
    return Param::absent;
  }
  // The multisetup as the device sent it, at the basic channel (0 when there
  // is none): what right-click revert goes back to.
  virtual int unedited_setup_value(int id) {
    (void)id;
    return Param::absent;
  }
  // The program as it was before it was edited, at a layer.
  virtual int revert_value(int id, int layer) {
    (void)id;
    (void)layer;
    return Param::absent;
  }
  // The master volume's default of the configuration.
  virtual int master_volume_default() { return Param::absent; }
  // A step's value of the arpeggiator pattern being edited.
  virtual int pattern_step_value(int id, int step) {
    (void)id;
    (void)step;
    return Param::absent;
  }
  // A program is in the edit buffer.
  virtual bool program_loaded() { return false; }
  // The edit buffer's extension (0 without one) and the device's family
  // member (-1 when there is no device object): they choose the patch cords.
  virtual int program_extension() { return 0; }
  virtual int device_member() { return -1; }

  // ---- Quiet resets -----------------------------------------------------------------
  // A ROM choice moved: the device resets the browser's parameter with it, so
  // the image takes value 0 without an edit of its own (multisetup: at the
  // basic channel; program: at a layer).
  virtual void reset_setup_value(int id) { (void)id; }
  virtual void reset_program_value(int id, int layer) {
    (void)id;
    (void)layer;
  }

  // ---- Names ------------------------------------------------------------------------
  // The device holds the ROM (or user bank, 0) with this id.
  virtual bool has_rom(int rom) {
    (void)rom;
    return false;
  }
  // How many names of a type (1 programs, 2 instruments, ...) it holds, and
  // one of them (not terminated: name_length characters), null when missing.
  virtual int name_count(int rom, int type) {
    (void)rom;
    (void)type;
    return 0;
  }
  virtual const char* name(int rom, int type, int entry) {
    (void)rom;
    (void)type;
    (void)entry;
    return nullptr;
  }
  static constexpr int name_length = 16;
};
