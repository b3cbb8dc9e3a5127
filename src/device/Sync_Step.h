#pragma once

#include <string>

class PXK;
class ROM;
struct Sync_State;

// One run of the synchronisation's timer step: first a look at the user
// bank (its first and last program name against the cache: another device,
// or a bank changed elsewhere, has its user lists fetched again), then the
// multisetup names, then for the user bank and each sound ROM the program,
// instrument, arpeggiator pattern and riff names, each read from its cache
// or fetched from the device; at the end the device gets its multisetup
// back and normal work begins.
//
// A list (the multisetup names too) is fetched in rounds: the names that did
// not arrive in one are asked for again in the next, three rounds at least
// and more while they still bring names in. Its cache is written only when
// every name is in; otherwise the numbers still missing go to the sync log
// and to the closing report, and the next connection fetches the list
// again. No name fails the synchronisation: only a device that stops
// answering does, and then the user is asked whether to try the step again
// or to open the device anew.
class Sync_Step {
 public:
  // The value run() returns when the synchronisation is over.
  static constexpr double stop = -1;

  Sync_Step(PXK& device, Sync_State& state) : p(device), s(state) {}

  // The delay until the next run, or stop.
  double run();

 private:
  double tick() const;
  int wait_count() const;
  double step_pause() const;
  void log_wait() const;
  double check_user_bank(bool& done);
  double setup_names(bool& done);
  double end_setup_round(bool& done);
  double request_next_setup_name();
  bool another_round();
  double step_failed(const std::string& what, bool list);
  double rom_names();
  double start_list(ROM& rom);
  double batched(ROM& rom);
  double wait_for_batch(ROM& rom);
  double windowed(ROM& rom);
  double patterns(ROM& rom);
  double pattern_failed(ROM& rom, int number, bool answered);
  double device_stopped(ROM& rom);
  double end_round(ROM& rom);
  double end_step(ROM& rom, bool complete, const char* why);
  void request(ROM& rom, int number);
  void begin_wait();
  void next_slot();
  void next_step();
  double progress_and_rearm();
  double finish();

  PXK& p;
  Sync_State& s;
};
