#pragma once

#include <deque>
#include <string>
#include <vector>

// The state of the name synchronisation. Each device object's name
// synchronisation (device/Name_Sync.h) holds one; it is reset when a
// synchronisation starts and ends, and goes with its device object.
//
// The name handlers of the device object take part in it: every name stored
// while synchronising counts in `received` (the progress value), and a name
// that ends a list (an end marker, a refused store) clears `step_ok`. They
// also report each answer (answered, cancel_answered), so that the step knows
// which names of its list have arrived and which requests are still out.
struct Sync_State {
  // What a name message from the device did for the running step.
  enum class Answer {
    stored,  // the name is in its table
    end,     // an end marker (or a name that cannot be stored): the list stops here
  };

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

  // A name arrived during the wait that follows the round's last request:
  // the rest of that batch may still be on the wire, so the round waits for
  // them (or for a quiet time-out) before it ends.
  bool answered = false;
  // A step that failed is asking the user what to do; the device object
  // going meanwhile resets the state, which ends the question's step.
  bool asking = false;
  // The "Synchronizing" window is shown by this synchronisation.
  bool window_shown = false;
  // Keep at most a window of name requests outstanding instead of pausing
  // after each batch (the "Fast synchronization" preference, taken when the
  // synchronisation starts).
  bool windowed = false;

  // ---- The names of the running step ----
  int round = 0;                       // 0 the first pass, 1 and 2 the requests again
  std::vector<int> round_list;         // the numbers this round asks for, in order
  std::size_t next_request = 0;        // index in round_list of the next request
  std::vector<unsigned char> arrived;  // per number: its name is in the table
  int list_end = 0;                    // numbers from here on are past the end marker
  std::deque<int> in_flight;           // requests sent and not yet answered, in order
  int answers = 0;                     // answers to this step's requests so far
  int answers_seen = 0;                // ... of which the pacing has taken note
  int pause_mark = 0;                  // answers at the last packet-delay pause (windowed)
  int attempts = 0;                    // tries of the one dump (or name) being awaited
  int names_before_round = 0;          // names of the list in when the round began
  int silent_in_a_row = 0;             // names (or dumps) in a row that got no answer at all
  int fruitless_rounds = 0;            // rounds in a row that brought no name in

  // ---- The user bank against its cache, before anything is read from it ----
  bool user_checked = false;                 // the check is over (or there was nothing to check)
  bool user_bank_differs = false;            // the device's user names are not the cached ones
  std::vector<int> check_numbers;            // user programs asked for by the check
  std::vector<std::string> check_cached;     // their names in the cache
  std::vector<unsigned char> check_arrived;  // per check number: its name came

  // Names the synchronisation could not fetch, for its closing report.
  int names_missing = 0;
  std::string missing_report;

  // Back to the initial values.
  void reset() { *this = Sync_State(); }

  // The running step's list has a count the device reported (programs,
  // instruments, the user bank's 100 patterns): it has no end marker, and a
  // name that cannot be stored is only a name still missing.
  bool known_count() const;
  // Starts the bookkeeping of a step that asks for names 0 ... count-1.
  void begin_list(int count);
  // Starts the next round with the given numbers.
  void begin_round(std::vector<int> numbers);
  // The numbers below the list's end whose names have not arrived.
  std::vector<int> missing() const;
  // A request for name number went out.
  void sent(int number);
  // A name message (type, ROM slot, number) came in; what it did.
  void answered_by(int type, int slot, int number, Answer what);
  // The device answered a request with CANCEL.
  void cancel_answered();
  // The names of the list that are in.
  int names_in() const;
};

// The "Fast synchronization" preference: windowed pacing of the name
// requests instead of batches with pauses. Off by default; kept by the
// caller in a settings file of its own (not the 40-option configuration).
// A change takes effect at the next synchronisation.
bool fast_sync_enabled();
void set_fast_sync(bool on);
// The preference's label and tooltip, for the dialog that shows it.
extern const char fast_sync_label[];
extern const char fast_sync_tooltip[];

// One timer step of the synchronisation; synced points at the synced flag of
// the device object that started it (Name_Sync::start). Re-arms itself
// every 0.01 s (longer during the pauses) until the synchronisation ends.
void sync_bro(void* synced);
