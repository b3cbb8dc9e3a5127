#include "device/Sync_Step.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Notices.h"
#include "app/Sync_View.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Name_Cache.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "device/Rom_Tables.h"
#include "device/Sync_State.h"
#include "device/Sync_Step_Parts.h"
#include "midi/Exchange_Flags.h"
#include "midi/Midi_Filter.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "model/Multisetup_Dump.h"

using namespace sync_step;

namespace {

// After it: the device's notes, controllers and pitch bend move the screen's
// controls too; the controller keyboard plays the device again.
void open_inputs() {
  if (midi) midi->set_input_filters(Midi_Filter::device_work, Midi_Filter::controller_input);
}

}  // namespace

double Sync_Step::tick() const { return s.windowed ? fast_tick_seconds : tick_seconds; }

int Sync_Step::wait_count() const { return s.windowed ? fast_wait_ticks : wait_ticks; }

double Sync_Step::step_pause() const {
  // The pause lets the replies still on the way arrive before the next
  // list; the windowed pacing has waited for each of them already.
  return packet_delay_seconds() + (s.windowed ? fast_tick_seconds : step_pause_seconds);
}

void Sync_Step::log_wait() const {
  // One mark per 10 ms of waiting in either pacing, so the log reads the same.
  if (!s.windowed || s.countdown % (fast_wait_ticks / wait_ticks) == 0) sync_log("*");
}

double Sync_Step::run() {
  if (s.windowed && midi) midi->poll_input_now();
  if (exchange().cancel_requested) return finish();
  if (!s.user_checked) {
    bool done = false;
    double next = check_user_bank(done);
    if (!done) return next;
  }
  if (s.setup_names_left != 0) {
    bool done = false;
    double next = setup_names(done);
    if (!done) return next;
  }
  return rom_names();
}

bool Sync_Step::another_round() {
  // Three rounds at least, and more (up to max_rounds) until three in a row
  // have brought no name in: a line that loses replies gives them up in the
  // end, a device that refuses a name does not.
  s.fruitless_rounds = s.names_in() > s.names_before_round ? 0 : s.fruitless_rounds + 1;
  if (s.round + 1 < tries) return true;
  return s.round + 1 < max_rounds && s.fruitless_rounds < tries;
}

// ---- B: one ROM slot and name type at a time -------------------------------------

void Sync_Step::next_slot() {
  s.rom_slot += 1;
  s.step = 1;
  s.to_fetch = 0;
}

void Sync_Step::next_step() {
  s.step += 1;
  s.to_fetch = 0;
}

double Sync_Step::rom_names() {
  if (s.rom_slot > p.identity().rom_count()) {
    p.names().set_synced(true);
    return finish();
  }
  if (s.step > last_step) {
    next_slot();
    return tick();
  }
  const bool user_bank = s.rom_slot == 0;
  if (s.step == 4 || s.step == 5 ||
      (user_bank && (s.step == Name_Type::instrument || s.step == Name_Type::riff))) {
    next_step();
    return tick();
  }
  if (p.identity().member() == audity_2000 && s.step == Name_Type::riff) {
    next_slot();  // the Audity 2000 has no riffs
    return tick();
  }
  ROM* rom = p.identity().rom(s.rom_slot);
  if (!rom) {
    next_slot();
    return tick();
  }
  if (s.to_fetch == 0) return start_list(*rom);
  if (s.to_fetch < 0) {
    // Read from the cache: nothing to ask for.
    next_step();
    return tick();
  }
  if (s.step == Name_Type::arp_pattern && s.rom_slot > 0) return patterns(*rom);
  // A list with a known count has no end marker: a name that cannot be
  // stored is one more name to ask for again, not the end of the list.
  if (!s.step_ok && s.known_count()) s.step_ok = true;
  return s.windowed ? windowed(*rom) : batched(*rom);
}

double Sync_Step::start_list(ROM& rom) {
  s.requested = 0;
  // The user bank of another device (or one changed elsewhere) is fetched
  // again; sound ROMs never change, so their caches always hold.
  if (s.rom_slot == 0 && s.user_bank_differs)
    s.to_fetch = rom.get_attribute(s.step);
  else
    s.to_fetch = rom.load_names(s.step);
  if (s.to_fetch == -1) {
    next_step();
    return tick();
  }
  if (s.to_fetch == 0 && s.step == Name_Type::arp_pattern) s.to_fetch = estimated_patterns;
  if (s.to_fetch == 0 && s.step == Name_Type::riff) s.to_fetch = estimated_riffs;
  if (s.to_fetch <= 0) {
    // A ROM without names of this kind: nothing to ask for.
    next_step();
    return tick();
  }
  s.step_ok = true;
  s.waiting = false;
  s.begin_list(s.to_fetch);
  char label[max_label + 1];
  if (s.rom_slot == 0)
    std::snprintf(label, sizeof label, "Syncing flash %s names...", step_label(s.step));
  else
    std::snprintf(label, sizeof label, "Syncing %s %s names...", rom.name().c_str(),
                  step_label(s.step));
  set_progress(label, s.to_fetch);
  s.received = 0;
  show_sync_window(s);
  const std::string title = list_title(s.step, s.rom_slot, rom.name());
  if (count_unknown(s.step, s.rom_slot))
    sync_logf("\n%s: fetching until the list ends\n", title.c_str());
  else
    sync_logf("\n%s: fetching %d\n", title.c_str(), s.to_fetch);
  return rom_names();
}

void Sync_Step::request(ROM& rom, int number) {
  rom.request_name(s.step, number);
  s.requested += 1;
  s.sent(number);
}

void Sync_Step::begin_wait() {
  s.waiting = true;
  exchange().reply_received = false;
  s.countdown = wait_count();
  s.answered = false;
}

// ---- C and D: batches of 12, each followed by a pause ------------------------------

double Sync_Step::batched(ROM& rom) {
  if (!s.step_ok) return end_round(rom);  // the list's end marker came
  if (s.waiting || s.next_request >= s.round_list.size()) return wait_for_batch(rom);
  if (s.next_request > 0) {
    if (!exchange().reply_received) {
      // Nothing of the last batch has arrived during the pause: the batch
      // gets the wait's full time-out before the device is taken as silent.
      begin_wait();
      return tick();
    }
  } else {
    exchange().reply_received = true;
  }
  show_progress(s.received);
  while (s.next_request < s.round_list.size()) {
    request(rom, s.round_list[s.next_request++]);
    if (s.next_request % batch_size == 0) {
      sync_log("R12");
      exchange().reply_received = false;
      // Should this be the last batch, the wait after it starts afresh.
      s.countdown = wait_count();
      s.answered = false;
      return packet_delay_seconds() + batch_pause;
    }
  }
  begin_wait();
  return tick();
}

double Sync_Step::wait_for_batch(ROM& rom) {
  if (exchange().reply_received) {
    sync_log("#");
    if (s.next_request >= s.round_list.size()) {
      if (!s.in_flight.empty()) {
        // The first names of the last batch are in; the others may still
        // be on the wire. The round waits for them, or for a quiet time-out.
        s.answered = true;
        s.waiting = true;
        exchange().reply_received = false;
        s.countdown = wait_count();
        show_progress(s.received);
        return tick();
      }
      return end_round(rom);
    }
    return progress_and_rearm();
  }
  log_wait();
  if (--s.countdown > 0) return tick();
  if (s.answered) return end_round(rom);  // the rest of the round was lost
  return device_stopped(rom);
}

// ---- Windowed pacing: a new request for each reply --------------------------------

double Sync_Step::windowed(ROM& rom) {
  const bool news = s.answers != s.answers_seen;
  if (news) {
    s.answers_seen = s.answers;
    s.countdown = wait_count();
    sync_log("#");
  }
  const bool list_ended = !s.step_ok;
  if (!list_ended && s.next_request < s.round_list.size()) {
    // The device keeps its packet delay after every 12 replies.
    if (s.answers_seen - s.pause_mark >= batch_size) {
      s.pause_mark = s.answers_seen - (s.answers_seen - s.pause_mark) % batch_size;
      const double delay = packet_delay_seconds();
      if (delay > tick()) return delay;
    }
    bool sent = false;
    while (s.in_flight.size() < window && s.next_request < s.round_list.size()) {
      request(rom, s.round_list[s.next_request++]);
      sent = true;
      if (s.requested % batch_size == 0) sync_log("R12");
    }
    if (sent) {
      s.countdown = wait_count();
      show_progress(s.received);
      return tick();
    }
  }
  if (s.in_flight.empty() && (list_ended || s.next_request >= s.round_list.size()))
    return end_round(rom);
  if (news) return tick();
  log_wait();
  if (--s.countdown > 0) return tick();
  // Nothing for the whole wait. A full window unanswered is a device that
  // stopped answering; anything less, replies lost on the way.
  if (s.round == 0 && s.in_flight.size() >= std::min<std::size_t>(window, s.round_list.size()))
    return device_stopped(rom);
  s.in_flight.clear();
  s.countdown = wait_count();
  if (list_ended || s.next_request >= s.round_list.size()) return end_round(rom);
  return tick();
}

// ---- Sound-ROM patterns: one dump at a time ---------------------------------------

double Sync_Step::patterns(ROM& rom) {
  if (s.waiting) {
    const int number = s.round_list[s.next_request - 1];
    if (!exchange().reply_received) {
      log_wait();
      if (--s.countdown > 0) return tick();
      withdraw_dump_request("pattern dump");
      return pattern_failed(rom, number, false);
    }
    sync_log("#");
    s.waiting = false;
    if (!s.step_ok) return end_round(rom);  // "(not used)": the end of the patterns
    if (number >= static_cast<int>(s.arrived.size()) || !s.arrived[number])
      return pattern_failed(rom, number, true);  // answered, but with no pattern of ours
    s.attempts = 0;
    s.silent_in_a_row = 0;
    show_progress(s.received);
    if (!s.windowed) return tick();
    // Windowed: the next pattern is asked for in the same tick.
  }
  if (s.next_request >= s.round_list.size()) return end_round(rom);
  request(rom, s.round_list[s.next_request++]);
  begin_wait();
  return tick();
}

double Sync_Step::pattern_failed(ROM& rom, int number, bool answered) {
  if (++s.attempts < tries) {
    sync_logf("\nArp pattern %d did not arrive; asking again.\n", number);
    s.next_request -= 1;
    s.waiting = false;
    return tick();
  }
  s.attempts = 0;
  s.waiting = false;
  s.silent_in_a_row = answered ? 0 : s.silent_in_a_row + 1;
  // One pattern lost on the way is skipped and asked for in the next round;
  // a device that never sent a pattern of this list, or stopped sending
  // them, ends the list here. Without its end marker it is not known to be
  // whole, so it is not cached.
  if (s.round == 0 && (s.names_in() == 0 || s.silent_in_a_row >= tries)) {
    sync_log("\nThe device stopped answering; the rest of this list is skipped.\n");
    return end_step(rom, false, "the list stopped without its end");
  }
  sync_logf("\nArp pattern %d did not arrive; going on.\n", number);
  return tick();
}

// ---- The end of a round and of a list --------------------------------------------

double Sync_Step::device_stopped(ROM& rom) {
  // Silence in a later round is the few names asked for again being lost
  // once more, not a device that stopped.
  if (s.round > 0) return end_round(rom);
  if (s.step == Name_Type::arp_pattern || s.step == Name_Type::riff) {
    sync_log("\nThe device stopped answering; the rest of this list is skipped.\n");
    s.waiting = false;
    return end_step(rom, false, "the device stopped answering");
  }
  sync_log("\nA program or instrument name did not arrive. Synchronization failed.\n");
  const std::string what = s.rom_slot == 0 ? std::string("the user program names")
                                           : std::string("the ") + kind_name(s.step) +
                                                 " names of the " + rom.name() + " ROM";
  return step_failed(what, true);
}

double Sync_Step::end_round(ROM& rom) {
  s.waiting = false;
  show_progress(s.received);
  std::vector<int> missing = s.missing();
  if (missing.empty()) {
    sync_log(" OK\n");
    return end_step(rom, true, nullptr);
  }
  if (another_round()) {
    sync_logf("\n%zu names did not arrive; asking for them again.\n", missing.size());
    s.begin_round(std::move(missing));
    return tick();
  }
  sync_logf("\n%zu names could not be fetched:%s\n", missing.size(), numbers_text(missing).c_str());
  s.names_missing += static_cast<int>(missing.size());
  return end_step(rom, false, nullptr);
}

double Sync_Step::end_step(ROM& rom, bool complete, const char* why) {
  const std::string title = list_title(s.step, s.rom_slot, rom.name());
  if (count_unknown(s.step, s.rom_slot))
    sync_logf("%s: %d\n", title.c_str(), s.received);
  else
    sync_logf("%s: %d of %d\n", title.c_str(), s.received, s.to_fetch);
  if (complete) {
    rom.save_names(s.step);
  } else {
    // What arrived stays in the tables (and on the screen); without a cache
    // the next connection fetches the list again.
    rom.mark_incomplete(s.step);
    const std::vector<int> missing = s.missing();
    char line[160];
    const std::string rom_label = s.rom_slot == 0 ? std::string("user bank") : rom.name();
    if (why) {
      std::snprintf(line, sizeof line, "%s %s names: %s after %d names.\n", rom_label.c_str(),
                    kind_name(s.step), why, s.received);
      if (missing.empty()) s.names_missing += 1;  // the list's end is what is missing
      s.names_missing += static_cast<int>(missing.size());
    } else {
      std::snprintf(line, sizeof line, "%s %s names: %zu missing.\n", rom_label.c_str(),
                    kind_name(s.step), missing.size());
    }
    s.missing_report += line;
    sync_logf("No name cache written for the %s names of the %s.\n", kind_name(s.step),
              rom_label.c_str());
  }
  next_step();
  return step_pause();
}

// ---- E and F ---------------------------------------------------------------------

double Sync_Step::progress_and_rearm() {
  show_progress(s.received);
  s.waiting = false;
  return tick();
}

double Sync_Step::finish() {
  if (p.images().setup_init()) {
    // The device gets back the multisetup it had before the names were
    // fetched (fetching them loads each multisetup in turn).
    p.setups().upload_initial();
    if (exchange().cancel_requested) {
      p.images().set_setup_init(nullptr);
      return packet_delay_seconds() + step_pause_seconds;
    }
  }
  if (midi) sync_log(midi->gauges().take().c_str());
  const bool failed = s.failed;
  const int missing = s.names_missing;
  const std::string report = s.missing_report;
  s.reset();
  if (sync_view) {
    sync_view->hide_sync_window();
    sync_view->show_main_window();
  }
  if (failed) {
    // The user chose to open the device again (or to look at another one).
    if (device_view) device_view->show_open_device_dialog();
    return stop;
  }
  if (exchange().cancel_requested) {
    const int id = configured_device_id();
    Process::current()->replace_device();  // p is gone from here on
    pxk->connect(false, id);
    if (device_view) device_view->show_open_device_dialog();
    if (!pxk->names().synced()) pxk->inquire(id < 0 ? Emu::any_device : id);
    return stop;
  }
  if (cfg) cfg->set_synchronised(true);
  open_inputs();
  if (p.images().setup_init())
    p.load_setup();
  else
    p.setups().fetch();
  master_volume(cfg ? cfg->get(Option::master_volume) : 0);
  if (missing > 0) {
    sync_logf("\n%d names could not be fetched.\n%s", missing, report.c_str());
    if (notices)
      notices->message("Synchronization finished, but " + std::to_string(missing) +
                       " names could not be fetched:\n" + report +
                       "They will be fetched again the next time the device is opened.");
  }
  return stop;
}
