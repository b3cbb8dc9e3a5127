#pragma once

#include <map>
#include <string>
#include <vector>

#include "sim/Sim_Config.h"
#include "sim/Sim_Content.h"
#include "sim/Sim_Multisetup.h"
#include "sim/Sim_Pattern.h"
#include "sim/Sim_Program.h"
#include "sim/Sim_Tables.h"

// The memory of one simulated device and what it does with edits: the user
// bank, the sound ROMs, the edit buffer, the multisetups and the user
// arpeggiator patterns. It knows nothing of messages or time.
class Sim_State {
 public:
  explicit Sim_State(const Sim_Config& config);

  const Sim_Model& model() const { return model_; }
  const Sim_Content& content() const { return content_; }
  int device_id() const { return device_id_; }
  const std::string& revision() const { return revision_; }
  const std::vector<int>& roms() const { return content_.roms(); }
  bool has_rom(int id) const;
  int user_programs() const { return model_.user_programs; }
  int setup_count() const { return model_.setups; }

  // A stored program (user bank or ROM); empty when there is none there.
  Sim_Program program(int rom, int number) const;
  bool store_user_program(int number, const Sim_Program& image);
  bool copy_program(int source, int target, int rom);
  bool copy_arp_settings(int source, int target, int rom);

  Sim_Program& edit_buffer() { return edit_buffer_; }
  int edit_rom() const { return edit_rom_; }
  int edit_number() const { return edit_number_; }
  bool load_program(int rom, int number);  // into the edit buffer
  void set_edit_buffer(const Sim_Program& image);

  // The name of an object, with the end markers of the riff and pattern
  // lists past their ends; false when the device has no such object.
  bool name(int type, int number, int rom, std::string& out) const;
  bool pattern(int number, int rom, Sim_Pattern& out) const;
  bool copy_arp_pattern(int source, int target, int rom);
  const Sim_Pattern* user_pattern(int number) const;
  // A pattern dump sent to the device: stored as that user pattern.
  bool take_pattern_dump(const std::vector<uint8_t>& message);

  Sim_Multisetup& current_setup() { return current_setup_; }
  const Sim_Multisetup& stored_setup(int n) const { return setups_[n]; }
  bool copy_setup(int source, int target);
  // A multisetup dump sent to the device: it becomes the current multisetup.
  bool take_setup_dump(const std::vector<uint8_t>& message);
  int packet_delay_ms() const;

  // A parameter edit as the device applies it.
  void edit(int id, int value);
  int selected_layer() const { return selected_layer_; }
  int edit_channel() const { return edit_channel_; }
  int master_volume() const { return master_volume_; }
  void set_master_volume(int v) { master_volume_ = v; }

  // ---- A bank file as the device's memory ----
  // Empties the user memory: every user program, stored multisetup and user
  // pattern blank, so that what is stored afterwards is all the device holds.
  void clear_user_memory();
  // A multisetup dump stored as multisetup number; the current one stays.
  bool store_setup_dump(int number, const std::vector<uint8_t>& message);
  // The stored multisetup 0 made current, as at power-on.
  void power_on_setup();
  // Counts every change of the user memory (stores, copies, pattern edits),
  // so that an owner can tell whether anything changed since it looked.
  long user_changes() const { return user_changes_; }

  void set_random_seeds(int a, int b);
  void randomize();

  // Channel messages.
  void control_change(int channel, int controller, int value);
  void program_change(int channel, int program);

 private:
  int basic_channel() const;
  void load_channel_program(int channel);
  void make_current(const Sim_Multisetup& setup);
  void program_change_select(int number);
  void edit_program(int id, int value);
  void edit_pattern(int id, int value);
  Sim_Pattern& user_pattern_for_edit(int number);

  Sim_Model model_;
  int device_id_;
  std::string revision_;
  Sim_Content content_;
  std::map<int, Sim_Program> user_programs_;  // programs written since power-on
  std::map<int, Sim_Pattern> user_patterns_;  // patterns written since power-on
  std::vector<Sim_Multisetup> setups_;
  Sim_Multisetup current_setup_;
  Sim_Program edit_buffer_;
  int edit_rom_ = 0;
  int edit_number_ = 0;
  int selected_layer_ = 0;
  int edit_channel_ = 0;
  int select_rom_ = 0;  // ROM of the front panel's program selection (138)
  int pattern_number_ = 0;
  int pattern_step_ = 0;
  int master_volume_ = 127;
  int bank_msb_[16] = {};
  int bank_lsb_[16] = {};
  uint64_t random_seed_;
  int random_count_ = 0;
  long user_changes_ = 0;
};
