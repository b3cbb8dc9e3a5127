// The synchronisation's state and its timer step, sync_bro; the phases of a
// step are Sync_Step's.

#include "device/Sync_State.h"

#include <algorithm>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Scheduler.h"
#include "app/Side_Settings.h"
#include "device/Emu_Protocol.h"
#include "device/PXK.h"
#include "device/Sync_Step.h"
#include "midi/Midi_Filter.h"
#include "midi/Midi_Link.h"

const char fast_sync_label[] = "Fast synchronization";
const char fast_sync_tooltip[] =
    "Keep the device busy with name requests instead of pausing after each batch:\n"
    "synchronizes in less time. Switch it off when names come back garbled.";

// The setting belongs to the device's configuration; without one the
// value last set stands.
bool fast_sync_enabled() {
  Process* process = Process::current();
  const bool last_set = process && process->state().fast_sync;
  return cfg ? cfg->side().get_bool(Side_Key::fast_sync, last_set) : last_set;
}

void set_fast_sync(bool on) {
  if (Process* process = Process::current()) process->state().fast_sync = on;
  if (cfg) cfg->side().set_bool(Side_Key::fast_sync, on);
}

// ---- The names of the running step -----------------------------------------------

bool Sync_State::known_count() const {
  return step == Name_Type::program || step == Name_Type::instrument ||
         (step == Name_Type::arp_pattern && rom_slot == 0);
}

void Sync_State::begin_list(int count) {
  std::vector<int> all(static_cast<std::size_t>(count > 0 ? count : 0));
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  arrived.assign(all.size(), 0);
  list_end = count;
  answers = 0;
  answers_seen = 0;
  pause_mark = 0;
  fruitless_rounds = 0;
  begin_round(std::move(all));
  round = 0;
}

void Sync_State::begin_round(std::vector<int> numbers) {
  round += 1;
  round_list = std::move(numbers);
  next_request = 0;
  in_flight.clear();
  answered = false;
  attempts = 0;
  silent_in_a_row = 0;
  names_before_round = names_in();
  step_ok = true;
  waiting = false;
}

std::vector<int> Sync_State::missing() const {
  std::vector<int> out;
  const int end = std::min(list_end, static_cast<int>(arrived.size()));
  for (int n = 0; n < end; ++n)
    if (!arrived[static_cast<std::size_t>(n)]) out.push_back(n);
  return out;
}

void Sync_State::sent(int number) { in_flight.push_back(number); }

void Sync_State::answered_by(int type, int slot, int number, Answer what) {
  if (!user_checked && !check_numbers.empty()) {
    // The user programs asked for to compare the user bank with its cache.
    if (type != Name_Type::program || slot != 0 || what != Answer::stored) return;
    for (std::size_t i = 0; i < check_numbers.size(); ++i)
      if (check_numbers[i] == number) check_arrived[i] = 1;
    return;
  }
  if (type == Name_Type::setup) {
    // The multisetup names are fetched before the ROM lists, one at a time.
    if (setup_names_left <= 0 || slot != 0) return;
    answers += 1;
    if (what == Answer::stored && number >= 0 && number < static_cast<int>(arrived.size()))
      arrived[static_cast<std::size_t>(number)] = 1;
    return;
  }
  // Answers left over from an earlier step (or none running) are not ours.
  if (type != step || slot != rom_slot || to_fetch <= 0) return;
  answers += 1;
  // The device answers in order: requests sent before this one and still
  // unanswered have lost their replies.
  auto it = std::find(in_flight.begin(), in_flight.end(), number);
  if (it != in_flight.end()) in_flight.erase(in_flight.begin(), it + 1);
  if (number < 0 || number >= static_cast<int>(arrived.size())) return;
  if (what == Answer::stored)
    arrived[static_cast<std::size_t>(number)] = 1;
  else if (!known_count() && number < list_end)
    list_end = number;
}

int Sync_State::names_in() const {
  const int end = std::min(list_end, static_cast<int>(arrived.size()));
  int n = 0;
  for (int i = 0; i < end; ++i) n += arrived[static_cast<std::size_t>(i)] ? 1 : 0;
  return n;
}

void Sync_State::cancel_answered() {
  if (to_fetch <= 0) return;
  answers += 1;
  if (!in_flight.empty()) in_flight.pop_front();
}

// ---- The timer step ------------------------------------------------------------

void sync_bro(void* data) {
  bool* synced = static_cast<bool*>(data);
  // The device object that started this run is gone, and its state with it.
  if (!pxk || synced != &pxk->names().synced_) return;
  Sync_Step step(*pxk, pxk->names().state());
  const double next = step.run();
  // After a stop the object may have been replaced: synced is not touched.
  if (next == Sync_Step::stop || *synced) return;
  if (scheduler) scheduler->repeat_timeout(next, &sync_bro, synced);
}
