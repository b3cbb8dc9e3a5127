#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "device/Sync_State.h"

class PXK;

// The device object's name synchronisation: it starts and stops the timer
// step (sync_bro), owns the state of the running synchronisation, takes in
// the names the device sends and keeps the multisetup names with their
// cache. One exists per device object, so a new device object always
// starts from a synchronisation state of its own.
class Name_Sync {
 public:
  explicit Name_Sync(PXK& device) : p(device) {}
  Name_Sync(const Name_Sync&) = delete;
  Name_Sync& operator=(const Name_Sync&) = delete;

  // Starts the synchronisation unless the device is synchronised; true when
  // one was started.
  bool start();
  // Set whenever start() started a synchronisation.
  bool started() const { return started_; }
  // started() reports only synchronisations started from now on.
  void forget_start() { started_ = false; }
  // The "Cancel" button of the "Synchronizing" window.
  void cancel();
  // The names are complete and the device is in use; set by the last step.
  bool synced() const { return synced_; }
  void set_synced(bool on) { synced_ = on; }
  // A synchronisation of this device object is on the timer.
  bool running() const;
  // Deletes name caches (device: -1 none, 127 every device, else that id;
  // rom: -1 none, 1 every sound ROM, else that ROM id), then replaces the
  // device object and reconnects so the missing names are fetched again.
  // Static: the device object of the moment does not survive it.
  static void delete_caches(int device, int rom);
  // Takes a running synchronisation off the timer (and ends a question it
  // is asking).
  void stop();
  // The "Synchronizing" window is shown by the running synchronisation.
  bool window_shown() const { return state_.window_shown; }

  // A name message from the device (F0 ... F7).
  void incoming_name(const uint8_t* m, std::size_t length);
  // Pattern number of ROM slot slot arrived with a name; stored: the name
  // is in its table.
  void pattern_taken(int slot, int number, bool stored);
  // Pattern number of ROM slot slot is empty: the list ends there.
  void pattern_list_ended(int slot, int number);
  // The device answered a name request with CANCEL.
  void cancel_answered() { state_.cancel_answered(); }

  // The multisetup-name cache: true when it had the model's exact size and
  // the multisetup browser was filled from it.
  bool load_setup_names();
  // n below the last index: the device loads multisetup n and is asked for
  // its name. n the last index: that record becomes "Factory Setup", the
  // cache is written and the browser filled.
  void request_setup_name(int n);
  // Ends the multisetup names: the last record becomes "Factory Setup" and
  // the browser is filled. When some names could not be fetched the cache
  // is not written, now or later, so the next connection fetches them.
  void finish_setup_names(bool complete);
  // Writes the multisetup-name cache when the names changed after
  // synchronisation, or always with force; true when written.
  bool save_setup_names(bool force);
  // The 16-byte record of multisetup n; null without a table or past it.
  const char* setup_name(int n) const;
  // Multisetup n has been renamed to record (16 bytes) on the device.
  void rename_setup(int n, const char* record);
  bool setup_names_changed() const { return setup_names_changed_; }
  // The user-bank caches due when the device object goes: the program
  // names (when synchronised) and the pattern names (when one changed).
  void save_user_caches();

  // The running synchronisation's state, for its timer step and for rigs
  // that look into it.
  const Sync_State& state() const { return state_; }
  Sync_State& state() { return state_; }
  // Expires when this object goes: a step that waited for the user's
  // answer learns whether the device object survived the question.
  std::weak_ptr<const char> lifetime() const { return alive_; }

 private:
  // The timer step is keyed on synced_: a step left by an object gone
  // finds another key and does nothing.
  friend void sync_bro(void* synced);
  void blank_setup_names();
  void show_setup_names() const;

  PXK& p;
  Sync_State state_;
  bool started_ = false;
  bool synced_ = false;
  std::unique_ptr<char[]> setup_names_;  // 16 (Audity 2000) or 64 records of 16 bytes
  bool setup_names_changed_ = false;
  // Some multisetup names could not be fetched: the table is never cached.
  bool setup_names_incomplete_ = false;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};
