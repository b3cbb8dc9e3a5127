// The synchronisation's timer step, continued: the user bank compared with
// its cache, the multisetup names, and the question after a step that failed
// for good.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Notices.h"
#include "device/Emu_Messages.h"
#include "device/Name_Cache.h"
#include "device/ROM.h"
#include "device/Sync_Step.h"
#include "device/Sync_Step_Parts.h"

using namespace sync_step;

// ---- A step that failed for good ---------------------------------------------------

double Sync_Step::step_failed(const std::string& what, bool list) {
  const int id = configured_device_id();
  const std::string text =
      "Sync failed at " + what + ": the device stopped answering.\n" +
      "Check that it is switched on, that both MIDI cables are plugged in (its MIDI Out "
      "to the interface's In and back) and that its SysEx device id is " +
      (id >= 0 && id < 127 ? std::to_string(id) : std::string("the one chosen")) +
      ".\nThe sync log shows what arrived.";
  // The question waits for the user with the timer stopped; nothing of the
  // step has been cached, so both answers leave the files as they were.
  s.asking = true;
  const std::weak_ptr<const char> device_alive = p.names().lifetime();
  const int answer = notices ? notices->choice(text, "Retry", "Open device...", "") : 1;
  // The device object (and with it this state) may have gone while the
  // question was open, or its synchronisation was stopped.
  if (device_alive.expired() || !s.asking) return stop;
  s.asking = false;
  if (answer == 0) {
    sync_logf("\nTrying %s again.\n", what.c_str());
    s.attempts = 0;
    s.silent_in_a_row = 0;
    s.waiting = false;
    if (list) {
      // The names still missing, asked for as in the first pass.
      const int round = s.round;
      s.begin_round(s.missing());
      s.round = round;
    } else if (s.setup_names_left > 0 && p.images().setup_init() && s.next_request > 0) {
      s.next_request -= 1;  // the multisetup name that got no answer
    }
    return tick();
  }
  s.failed = true;
  return finish();
}

// ---- Before the caches are read: is the user bank the cached one? ----------------

double Sync_Step::check_user_bank(bool& done) {
  ROM* user = p.identity().rom(0);
  if (s.check_numbers.empty()) {
    const int count = user ? user->get_attribute(Name_Type::program) : 0;
    std::vector<unsigned char> bytes;
    // Without a whole cache there is nothing to compare: the names are
    // fetched anyway.
    if (!cfg || count <= 0 ||
        !Name_Cache::read_exact(
            Name_Cache::user_path(cfg->directory(), Name_Type::program, user->cache_id()),
            static_cast<std::size_t>(count) * Name_Cache::record, bytes)) {
      s.user_checked = true;
      done = true;
      return tick();
    }
    // The first and the last user program: cheap, and a bank written by
    // another device or by hand differs in them.
    s.check_numbers = {0};
    if (count > 1) s.check_numbers.push_back(count - 1);
    for (int n : s.check_numbers)
      s.check_cached.emplace_back(reinterpret_cast<const char*>(bytes.data()) +
                                      static_cast<std::size_t>(n) * Name_Cache::record,
                                  Name_Cache::record);
    s.check_arrived.assign(s.check_numbers.size(), 0);
    s.attempts = 0;
    s.waiting = false;
  }
  const bool all_in =
      std::find(s.check_arrived.begin(), s.check_arrived.end(), 0) == s.check_arrived.end();
  if (!s.waiting || (!all_in && --s.countdown <= 0 && ++s.attempts < tries)) {
    for (std::size_t i = 0; i < s.check_numbers.size(); ++i)
      if (!s.check_arrived[i]) user->request_name(Name_Type::program, s.check_numbers[i]);
    s.waiting = true;
    s.countdown = wait_count();
    return tick();
  }
  if (!all_in && s.countdown > 0) return tick();
  for (std::size_t i = 0; i < s.check_numbers.size(); ++i) {
    if (!s.check_arrived[i]) continue;
    const char* name = user->get_name(Name_Type::program, s.check_numbers[i]);
    if (name && std::string(name, Name_Cache::record) != s.check_cached[i])
      s.user_bank_differs = true;
  }
  if (s.user_bank_differs) {
    sync_log("The user bank's names differ from its cache; fetching them again.\n");
    // The files are another bank's: should a list not come whole this time,
    // no stale cache may stand in for it at the next start.
    const std::string dir = cfg->directory();
    const int id = user->cache_id();
    for (const std::string& path :
         {Name_Cache::user_path(dir, Name_Type::program, id),
          Name_Cache::user_path(dir, Name_Type::arp_pattern, id), Name_Cache::setup_path(dir, id)})
      std::remove(path.c_str());
  } else if (!all_in)
    sync_log("The user bank could not be compared with its cache; the cache is used.\n");
  s.user_checked = true;
  s.waiting = false;
  s.attempts = 0;
  s.check_numbers.clear();
  s.check_cached.clear();
  s.check_arrived.clear();
  done = true;
  return tick();
}

// ---- A: the multisetup names, one at a time -----------------------------------

double Sync_Step::setup_names(bool& done) {
  if (s.setup_names_left == -1) {
    // Another device's (or a changed bank's) multisetup names are no use.
    const bool cached = !s.user_bank_differs && p.names().load_setup_names();
    s.setup_names_left = static_cast<signed char>(cached ? 0 : p.identity().last_setup_index());
  }
  if (s.setup_names_left == 0) {
    done = true;
    return tick();
  }
  if (!p.images().setup_init()) {
    if (!s.waiting) {
      if (s.attempts == 0) {
        set_progress("Syncing multisetup names...", s.setup_names_left);
        s.received = 0;
        show_sync_window(s);
        sync_log("Asking for the device's current multisetup\n");
      } else {
        sync_log("Asking for the device's current multisetup again\n");
      }
      request_setup_dump();
      s.waiting = true;
      s.countdown = wait_count();
      return tick();
    }
    log_wait();
    if (--s.countdown > 0) return tick();
    withdraw_dump_request("multisetup dump");
    if (++s.attempts < tries) {
      s.waiting = false;
      return tick();
    }
    sync_log("\nThe device did not send its current multisetup. Synchronization failed.\n");
    return step_failed("the multisetup dump", false);
  }
  if (s.requested == 0 && s.round_list.empty()) {
    sync_logf("# OK\n\nMultisetup names: fetching %d\n", s.setup_names_left);
    s.attempts = 0;
    s.begin_list(s.setup_names_left);
  }
  if (!s.waiting) {
    if (s.next_request < s.round_list.size()) return request_next_setup_name();
    return end_setup_round(done);
  }
  // A reply that brought no name (CANCEL, a garbled one) is no name: the
  // multisetup is asked for again, as after a lost reply.
  const int number = s.round_list[s.next_request - 1];
  if (exchange().reply_received && s.received > s.answers_seen) {
    sync_log("#");
    s.attempts = 0;
    s.silent_in_a_row = 0;
    s.waiting = false;
    show_progress(s.received);
    // Windowed: the next name goes out in the same tick as the reply is seen.
    if (s.windowed && s.next_request < s.round_list.size()) return request_next_setup_name();
    return tick();
  }
  const bool answered = exchange().reply_received;
  if (answered) {
    sync_log("#");
  } else {
    log_wait();
    if (--s.countdown > 0) return tick();
  }
  if (++s.attempts < tries) {
    sync_logf("\nMultisetup name %d did not arrive; asking again.\n", number);
    s.answers_seen = s.received;
    p.names().request_setup_name(number);
    exchange().reply_received = false;
    s.countdown = wait_count();
    return tick();
  }
  s.attempts = 0;
  s.waiting = false;
  // Names that were answered without a name leave the device alive; names in
  // a row that got no answer at all, from the start of the list or three of
  // them, are a device that stopped answering.
  if (!answered)
    s.silent_in_a_row += 1;
  else
    s.silent_in_a_row = 0;
  if (!answered && (s.names_in() == 0 || s.silent_in_a_row >= tries) && s.round == 0) {
    sync_log("\nA multisetup name did not arrive. Synchronization failed.\n");
    return step_failed("the multisetup names", false);
  }
  sync_logf("\nMultisetup name %d did not arrive; going on.\n", number);
  return tick();
}

double Sync_Step::end_setup_round(bool& done) {
  std::vector<int> missing = s.missing();
  if (!missing.empty() && another_round()) {
    sync_logf("\n%zu multisetup names did not arrive; asking for them again.\n", missing.size());
    s.begin_round(std::move(missing));
    return tick();
  }
  if (missing.empty()) {
    sync_log(" OK\n");
  } else {
    sync_logf("\n%zu multisetup names could not be fetched:%s\n", missing.size(),
              numbers_text(missing).c_str());
    s.names_missing += static_cast<int>(missing.size());
    s.missing_report += "Multisetup names: " + std::to_string(missing.size()) + " missing.\n";
    sync_log("No name cache written for the multisetup names.\n");
  }
  p.names().finish_setup_names(missing.empty());
  s.setup_names_left = 0;
  s.round_list.clear();
  s.arrived.clear();
  s.requested = 0;
  done = true;
  show_progress(s.received);
  return tick();
}

double Sync_Step::request_next_setup_name() {
  s.answers_seen = s.received;  // a new name raises received
  p.names().request_setup_name(s.round_list[s.next_request++]);
  s.requested += 1;
  s.waiting = true;
  exchange().reply_received = false;
  s.countdown = wait_count();
  return tick();
}
