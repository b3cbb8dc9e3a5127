#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "device/ROM.h"

// What the connected device said about itself: the SysEx id it answers to,
// its family, model and operating-system version from the inquiry reply,
// and the user bank and sound ROMs of its hardware configuration, one ROM
// slot each (slot 0 the user bank, 1-4 the sound ROMs).
class Device_Identity {
 public:
  static constexpr int rom_slots = 5;  // the user bank and up to four sound ROMs
  static constexpr int max_sound_roms = rom_slots - 1;

  // Id asked for in the inquiry (-1 before; 127 any device), then the id of
  // the device that answered.
  int device_id() const { return device_id_; }
  void set_device_id(int id) { device_id_ = static_cast<signed char>(id); }
  // An inquiry has been sent and no valid reply taken yet.
  bool inquiry_pending() const { return inquiry_pending_; }
  void set_inquiry_pending(bool on) { inquiry_pending_ = on; }
  // -1 while no valid inquiry reply has arrived.
  int family() const { return family_; }
  void set_family(int code) { family_ = code; }
  // The model code.
  int member() const { return member_; }
  void set_member(int code) { member_ = code; }
  // Four printable characters ("2.1?" when one was not), empty before.
  const char* os_version() const { return os_version_; }
  void set_os_version(const uint8_t* four);
  int user_program_count() const { return user_program_count_; }
  void set_user_program_count(int n) { user_program_count_ = n; }

  const ROM* rom(int slot) const { return valid(slot) ? roms_[slot].get() : nullptr; }
  ROM* rom(int slot) { return valid(slot) ? roms_[slot].get() : nullptr; }
  void set_rom(int slot, std::unique_ptr<ROM> rom);
  // The low 8 bits of the id of the ROM in slot (0 the user bank), -1 for
  // an empty slot.
  int rom_id(int slot) const { return valid(slot) ? rom_ids_[slot] : -1; }
  void set_rom_id(int slot, int id);
  // Sound ROMs reported and held (0-4).
  int rom_count() const { return rom_count_; }
  void set_rom_count(int n) { rom_count_ = static_cast<uint8_t>(n); }
  // Slot of a ROM id (low 8 bits compared, 0 the user bank); -1 when none.
  int slot_of_rom(int rom_id) const;
  // Empties every slot; true when one held a ROM.
  bool clear_roms();

  // "Proteus 2000 (1.00) with 2 ROMs:" and a line per sound ROM; empty
  // before the hardware configuration.
  std::string device_info() const;
  // The model's name ("Proteus 2000"; "Unknown (19)" for a code not known).
  std::string model_name() const;
  // The index of the last multisetup: 15 on the Audity 2000, else 63.
  int last_setup_index() const;

 private:
  static bool valid(int slot) { return slot >= 0 && slot < rom_slots; }

  signed char device_id_ = -1;
  bool inquiry_pending_ = false;
  int family_ = -1;
  int member_ = -1;
  char os_version_[5] = {0, 0, 0, 0, 0};
  int user_program_count_ = 0;
  int rom_ids_[rom_slots] = {-1, -1, -1, -1, -1};
  std::unique_ptr<ROM> roms_[rom_slots];
  uint8_t rom_count_ = 0;
};
