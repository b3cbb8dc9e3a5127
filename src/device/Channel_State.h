#pragma once

#include <map>

// The device object's view of the multisetup in use: its number, the basic
// channel with the program it plays, the MIDI mode and effects channel, and
// which MIDI controllers the multisetup assigns to the editor's controls.
// All -1 until the first multisetup arrived.
class Channel_State {
 public:
  int basic_channel() const { return basic_channel_; }
  void set_basic_channel(int channel) { basic_channel_ = static_cast<signed char>(channel); }
  // The bank (ROM id) and the number of the basic channel's program.
  int channel_rom() const { return channel_rom_; }
  void set_channel_rom(int rom) { channel_rom_ = static_cast<signed char>(rom); }
  int channel_program() const { return channel_program_; }
  void set_channel_program(int number) { channel_program_ = number; }
  int setup_number() const { return setup_number_; }
  void set_setup_number(int n) { setup_number_ = static_cast<signed char>(n); }
  // The multisetup's MIDI mode and effects channel (parameters 385 and 140).
  int midi_mode() const { return mode_values_[0]; }
  void set_midi_mode(int mode) { mode_values_[0] = static_cast<signed char>(mode); }
  int fx_channel() const { return mode_values_[1]; }
  void set_fx_channel(int channel) { mode_values_[1] = static_cast<signed char>(channel); }

  // MIDI controller number -> control 1-15, and back.
  const std::map<int, int>& controller_map() const { return controller_map_; }
  const std::map<int, int>& control_map() const { return control_map_; }
  // The control (1-15) a MIDI controller moves; 0 when it moves none.
  int control_of(int controller) const;
  void clear_controls();
  void assign_control(int controller, int control);

 private:
  signed char basic_channel_ = -1;
  signed char channel_rom_ = -1;
  int channel_program_ = -1;
  signed char setup_number_ = -1;
  signed char mode_values_[2] = {-1, -1};
  std::map<int, int> controller_map_;
  std::map<int, int> control_map_;
};
