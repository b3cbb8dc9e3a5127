#pragma once

// The state of the name synchronisation. One synchronisation runs at a time,
// so the state is program-wide; it is reset when a synchronisation ends and
// when the device object that started it is destroyed, so a new PXK always
// starts from the initial values.
//
// The name handlers of the device object take part in it: every name stored
// while synchronising counts in `received` (the progress value), and a name
// that ends a list (an end marker, a refused store) clears `step_ok`.
struct Sync_State {
  // -1: not decided yet; otherwise the index of the last multisetup (15 or
  // 63): the names below it are fetched, the last one is set locally; 0 when
  // the multisetup names are done.
  signed char setup_names_left = -1;
  int requested = 0;     // names requested in the current step
  bool waiting = false;  // a reply is awaited
  int countdown = 0;     // timer ticks left before the wait times out
  bool failed = false;   // the synchronisation gave up
  int rom_slot = 0;      // ROM slot being synchronised (0 = user bank)
  int step = 1;          // 1 programs, 2 instruments, 3 arpeggiator patterns, 6 riffs
  int to_fetch = 0;      // names to fetch; 0 step not started; -1 read from the cache
  bool step_ok = false;  // the step is running
  int received = 0;      // names received in this step

  // A name arrived during the wait that follows the step's last request:
  // the rest of that batch may still be on the wire, so the step waits for
  // them (or for a quiet time-out) before its cache is written.
  bool answered = false;
  // The "Synchronizing" window is shown by this synchronisation.
  bool window_shown = false;

  // Back to the initial values.
  void reset() { *this = Sync_State(); }
};

extern Sync_State sync_state;

// One timer step of the synchronisation; synced points at the synced flag of
// the device object that started it. Re-arms itself every 0.01 s (longer
// during the pauses) until the synchronisation ends.
void sync_bro(void* synced);
// Starts sync_bro at once (after resetting the state) for the device object
// whose synced flag this is, with the inputs narrowed to what
// synchronisation needs: SysEx from the device, nothing from the controller.
void sync_start(bool* synced);
