#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "device/ROM.h"

// The connected synthesizer. Exactly one exists at a time, reached through
// the global pxk (app/Context.h); it is replaced by a fresh one whenever the
// user opens another device, changes the device id, cancels a
// synchronisation or deletes the name caches.
//
// Lifecycle: created -> inquiring (inquiry_pending) -> identified (family
// 516, hardware configuration requested) -> configured (ROM slots filled) ->
// synchronising -> synchronised (synced).
//
// The incoming_* handlers are called by the SysEx dispatcher
// (device/Sysex_Dispatch.h) under the exchange flags; they are virtual so a
// test can watch the routing.
class PXK {
 public:
  static constexpr int rom_slots = 5;  // the user bank and up to four sound ROMs
  static constexpr int max_sound_roms = rom_slots - 1;
  static constexpr int no_layer_volume = -100;
  static constexpr int no_layer = 5;

  // Sends nothing. Clears request_pending: a request left unanswered by the
  // previous device object must not block this one's identification.
  PXK();
  // Writes what is due and destroys the configuration store, in the order
  // the device and the name caches need (see PXK.cpp).
  virtual ~PXK();
  PXK(const PXK&) = delete;
  PXK& operator=(const PXK&) = delete;

  // Opens the configured ports (when autoconnect) and inquires; shows the
  // "Open device" dialog when the ports are not set or do not open.
  void connect(bool autoconnect, int id);
  // Sends the device inquiry for id (-1 or 127: any device) twice; after
  // 0.6 s without a valid reply the "Open device" dialog is shown.
  void inquire(int id);

  // Handlers of incoming messages (m is the whole message, F0 ... F7).
  virtual void incoming_inquiry_data(const uint8_t* m, std::size_t length);
  virtual void incoming_hardware_config(const uint8_t* m, std::size_t length);
  // The handlers below belong to synchronisation and the transfers; their
  // bodies are filled by those steps and do nothing yet.
  virtual void incoming_generic_name(const uint8_t* m, std::size_t length);
  virtual void incoming_preset_dump(const uint8_t* m, std::size_t length);
  virtual void incoming_arp_dump(const uint8_t* m, std::size_t length);
  virtual void incoming_setup_dump(const uint8_t* m, std::size_t length);
  virtual void incoming_ACK(int packet);
  virtual void incoming_NAK(int packet);

  // Fills the device-information box and starts the sync log with the same
  // text. Does nothing before the hardware configuration arrived.
  void show_device_info();
  // The text show_device_info() shows; empty before the hardware configuration.
  std::string device_info() const;
  static std::string model_name(int code);

  // Entry point of the name synchronisation. For now it only records that
  // synchronisation was asked for (synchronisation_started); the
  // synchronisation step fills in its body. Returns true when a
  // synchronisation was started.
  bool Synchronize();

  const ROM* rom(int slot) const {
    return slot >= 0 && slot < rom_slots ? roms[slot].get() : nullptr;
  }
  ROM* rom(int slot) { return slot >= 0 && slot < rom_slots ? roms[slot].get() : nullptr; }

  // ---- Fields, in this order ---------------------------------------------
  // Id asked for in the inquiry (-1 before; 127 any device), then the id of
  // the device that answered.
  signed char device_id = -1;
  bool synced = false;
  std::map<int, int> controller_map;  // MIDI controller number -> control 1-15
  std::map<int, int> control_map;     // control 1-15 -> MIDI controller number
  uint8_t nak_count = 0;
  int family = -1;  // -1 while no valid inquiry reply has arrived
  int member = -1;  // model code
  char os_version[5] = {0, 0, 0, 0, 0};
  int user_program_count = 0;
  bool inquiry_pending = false;
  // The current and unedited multisetups are held here once the multisetup
  // transfer is in place.
  signed char basic_channel = -1;
  signed char channel_rom = -1;
  int channel_program = -1;
  signed char setup_number = -1;
  std::unique_ptr<char[]> setup_names;  // 16 (Audity 2000) or 64 records of 16 bytes
  bool setup_names_changed = false;
  signed char multisetup_mode_values[2] = {-1, -1};  // parameters 385 and 140
  // The initial multisetup (fetched when synchronisation starts) goes here.
  int rom_ids[rom_slots] = {-1, -1, -1, -1, -1};  // low 8 bits of each slot's id
  std::unique_ptr<ROM> roms[rom_slots];
  uint8_t rom_count = 0;  // sound ROMs reported and held (0-4)
  int layer_volume[4] = {no_layer_volume, no_layer_volume, no_layer_volume, no_layer_volume};
  uint8_t mute_solo[4] = {0, 0, 0, 0};
  bool randomized = false;
  // The edit buffer and its revert copy go here with the program transfer.
  int current_layer = no_layer;
  // The arpeggiator pattern goes here with the pattern transfer.

  // Set by Synchronize() until the synchronisation step replaces it.
  bool synchronisation_started = false;

 private:
  static void inquiry_timeout(void* self);
  static void hardware_config_timeout(void* self);
  void replace_config_store(int id);
  void apply_model_features();
  void clear_rom_slots();
};
