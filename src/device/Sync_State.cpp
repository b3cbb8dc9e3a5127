// The synchronisation's timer step, sync_bro: multisetup names, then for
// the user bank and each sound ROM the program, instrument, arpeggiator
// pattern and riff names, each read from its cache or fetched from the
// device in paced batches; at the end the device gets its multisetup back
// and normal work begins.

#include "device/Sync_State.h"

#include <cstdio>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Scheduler.h"
#include "app/User_Interface.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Rom_Tables.h"
#include "midi/Midi_Filter.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "model/Multisetup_Dump.h"

Sync_State sync_state;

namespace {

constexpr double tick_seconds = 0.01;
constexpr int wait_ticks = 50;  // 0.5 s without a reply ends a wait
constexpr int batch_size = 12;
constexpr double batch_pause = 0.12;  // seconds after each batch, plus the packet delay
constexpr double step_pause = 0.5;    // seconds after each fetched step, plus the packet delay
// The device does not report how many patterns and riffs a sound ROM has.
constexpr int estimated_patterns = 300;
constexpr int estimated_riffs = 1000;
constexpr int last_step = Name_Type::riff;
constexpr int max_label = 63;
// The runs of sync_bro: a pause of some length, or the end of the run.
constexpr double stop = -1;

struct Step_Label {
  int step;
  const char* label;
};
constexpr Step_Label step_labels[] = {
    {Name_Type::program, "preset"},
    {Name_Type::instrument, "instrument"},
    {Name_Type::arp_pattern, "arp (estimated progress)"},
    {Name_Type::riff, "riff (estimated progress)"},
};

const char* step_label(int step) {
  for (const Step_Label& s : step_labels)
    if (s.step == step) return s.label;
  return "";
}

double packet_delay_seconds() { return cfg ? cfg->get(Option::packet_delay) / 1000.0 : 0.0; }

int configured_device_id() { return cfg ? cfg->get(Option::device_id) : -1; }

void show_sync_window() {
  if (sync_state.window_shown) return;
  sync_state.window_shown = true;
  if (ui) ui->show_sync_window();
}

void set_progress(const char* label, int maximum) {
  if (!ui) return;
  ui->set_sync_progress_label(label);
  ui->set_sync_progress_maximum(maximum);
  ui->set_sync_progress_value(0);
}

void show_progress(int value) {
  if (ui) ui->set_sync_progress_value(value);
}

// After it: the device's notes, controllers and pitch bend move the screen's
// controls too; the controller keyboard plays the device again.
void open_inputs() {
  if (midi) midi->set_input_filters(Midi_Filter::device_work, Midi_Filter::controller_input);
}

void replace_device_object() {
  PXK* old = pxk;
  pxk = nullptr;
  delete old;
  pxk = new PXK();
}

// ---- The phases of one timer step -------------------------------------------

class Sync_Step {
 public:
  Sync_Step(PXK& device, Sync_State& state) : p(device), s(state) {}

  // The delay until the next run, or stop.
  double run() {
    if (cancel_requested) return finish();
    if (s.setup_names_left != 0) {
      bool done = false;
      double next = setup_names(done);
      if (!done) return next;
    }
    return rom_names();
  }

 private:
  // A: the multisetup names, one at a time. done: go on with the ROM names.
  double setup_names(bool& done) {
    if (s.setup_names_left == -1)
      s.setup_names_left =
          static_cast<signed char>(p.load_setup_names() ? 0 : p.last_setup_index());
    if (s.setup_names_left == 0) {
      done = true;
      return tick_seconds;
    }
    if (!p.setup_init) {
      if (!s.waiting) {
        set_progress("Syncing multisetup names...", s.setup_names_left);
        s.received = 0;
        show_sync_window();
        sync_log("sync_bro: Requesting initial setup dump\n");
        request_setup_dump();
        s.waiting = true;
        s.countdown = wait_ticks;
        return tick_seconds;
      }
      sync_log("*");
      if (--s.countdown <= 0) {
        sync_log("\nsync_bro: request for initial setup timed out. Giving up.\n");
        s.failed = true;
        return finish();
      }
      return tick_seconds;
    }
    if (s.requested == 0) {
      sync_log("# OK\n\nsync_bro: Loading setup names\n");
      s.waiting = false;
    }
    if (s.setup_names_left < s.requested) {
      done = true;
      return tick_seconds;
    }
    if (!s.waiting && s.requested < s.setup_names_left) {
      p.request_setup_name(s.requested);
      s.requested += 1;
      s.waiting = true;
      reply_received = false;
      s.countdown = wait_ticks;
      return tick_seconds;
    }
    if (reply_received) {
      sync_log("#");
      if (s.requested == s.setup_names_left) {
        sync_log(" OK\n");
        p.request_setup_name(s.setup_names_left);
        s.setup_names_left = 0;
      }
      return progress_and_rearm();
    }
    sync_log("*");
    if (--s.countdown <= 0) {
      sync_log("\nsync_bro: timeout syncing setup name. Giving up.\n");
      s.failed = true;
      return finish();
    }
    return tick_seconds;
  }

  void next_slot() {
    s.rom_slot += 1;
    s.step = 1;
    s.to_fetch = 0;
  }

  void next_step() {
    s.step += 1;
    s.to_fetch = 0;
  }

  // B: one ROM slot and name type at a time.
  double rom_names() {
    if (s.rom_slot > p.rom_count) {
      p.synced = true;
      return finish();
    }
    if (s.step > last_step) {
      next_slot();
      return tick_seconds;
    }
    const bool user_bank = s.rom_slot == 0;
    if (s.step == 4 || s.step == 5 ||
        (user_bank && (s.step == Name_Type::instrument || s.step == Name_Type::riff))) {
      next_step();
      return tick_seconds;
    }
    if (p.member == audity_2000 && s.step == Name_Type::riff) {
      next_slot();  // the Audity 2000 has no riffs
      return tick_seconds;
    }
    ROM* rom = p.rom(s.rom_slot);
    if (!rom) {
      next_slot();
      return tick_seconds;
    }
    if (s.to_fetch == 0) {
      s.requested = 0;
      s.to_fetch = rom->load_names(s.step);
      if (s.to_fetch != -1) {
        if (s.to_fetch == 0 && s.step == Name_Type::arp_pattern) s.to_fetch = estimated_patterns;
        if (s.to_fetch == 0 && s.step == Name_Type::riff) s.to_fetch = estimated_riffs;
        if (s.to_fetch <= 0) {
          // A ROM without names of this kind: nothing to ask for.
          next_step();
          return tick_seconds;
        }
        s.step_ok = true;
        s.waiting = false;
        char label[max_label + 1];
        if (user_bank)
          std::snprintf(label, sizeof label, "Syncing flash %s names...", step_label(s.step));
        else
          std::snprintf(label, sizeof label, "Syncing %s %s names...", rom->name().c_str(),
                        step_label(s.step));
        set_progress(label, s.to_fetch);
        s.received = 0;
        show_sync_window();
        sync_logf("\nsync_bro: Loading %s\n", label);
      }
    }
    return step_progress(*rom);
  }

  // C: requests in batches (sound-ROM patterns one dump at a time).
  double step_progress(ROM& rom) {
    if (!s.step_ok || s.requested > s.to_fetch) {
      if (s.requested > 0) {
        rom.save_names(s.step);
        next_step();
        return packet_delay_seconds() + step_pause;
      }
      next_step();
      return tick_seconds;
    }
    if (s.waiting || s.requested >= s.to_fetch) return wait_for_reply();
    if (s.step == Name_Type::arp_pattern && s.rom_slot > 0) {
      rom.request_name(Name_Type::arp_pattern, s.requested);
      s.requested += 1;
      begin_wait();
      return tick_seconds;
    }
    if (s.requested > 0) {
      if (!reply_received) {
        // Nothing of the last batch has arrived during the pause. Ending the
        // step here would cache blanks for every name not yet fetched (a
        // sound ROM's cache is never written again) and carry on as if all
        // were well; instead the batch gets the wait's full time-out, whose
        // end is reported like any other unanswered wait.
        begin_wait();
        return tick_seconds;
      }
    } else {
      reply_received = true;
    }
    show_progress(s.received);
    while (s.requested < s.to_fetch) {
      rom.request_name(s.step, s.requested);
      s.requested += 1;
      if (s.requested % batch_size == 0) {
        sync_log("R12");
        reply_received = false;
        // Should this be the last batch, the wait after it starts afresh.
        s.countdown = wait_ticks;
        s.answered = false;
        return packet_delay_seconds() + batch_pause;
      }
    }
    begin_wait();
    return tick_seconds;
  }

  void begin_wait() {
    s.waiting = true;
    reply_received = false;
    s.countdown = wait_ticks;
    s.answered = false;
  }

  // D: the reply to the last request of a batch or of a pattern.
  double wait_for_reply() {
    if (reply_received) {
      sync_log("#");
      if (s.requested == s.to_fetch) {
        if (s.step_ok && s.received < s.requested) {
          // The first names of the last batch are in; the others may still
          // be on the wire. The step (and its cache) waits for them, or for
          // a quiet time-out.
          s.answered = true;
          s.waiting = true;
          reply_received = false;
          s.countdown = wait_ticks;
          show_progress(s.received);
          return tick_seconds;
        }
        sync_log(" OK\n");
        s.step_ok = false;
      }
      return progress_and_rearm();
    }
    sync_log("*");
    if (--s.countdown > 0) return tick_seconds;
    if (s.answered) {
      // The rest of the last batch never came: the step ends with what arrived.
      sync_log(" OK\n");
      s.step_ok = false;
      return progress_and_rearm();
    }
    if (s.step == Name_Type::arp_pattern || s.step == Name_Type::riff) {
      sync_log("\nsync_bro: timed out syncing RIFF/ARP name. Skipping.\n");
      s.step_ok = false;
      // The wait is over too: the next list must start with its requests,
      // not inherit this time-out.
      s.waiting = false;
      return tick_seconds;
    }
    sync_log("\nsync_bro: timed out syncing ROM name. Giving up.\n");
    s.failed = true;
    return finish();
  }

  // E
  double progress_and_rearm() {
    show_progress(s.received);
    s.waiting = false;
    return tick_seconds;
  }

  // F: the end, successful, failed or cancelled.
  double finish() {
    if (p.setup_init) {
      // The device gets back the multisetup it had before the names were
      // fetched (fetching them loads each multisetup in turn).
      p.upload_setup();
      if (cancel_requested) {
        p.setup_init.reset();
        return packet_delay_seconds() + step_pause;
      }
    }
    if (midi) sync_log(midi->take_statistics().c_str());
    const bool failed = s.failed;
    s.reset();
    if (ui) {
      ui->hide_sync_window();
      ui->show_main_window();
    }
    if (failed) {
      if (ui) {
        ui->alert(std::string("Sync failed. Please send the init log to ") +
                  TESSARAN_SUPPORT_ADDRESS + " and check your cables & MIDI drivers etc.");
        ui->show_sync_log_window();
      }
      return stop;
    }
    if (cancel_requested) {
      const int id = configured_device_id();
      replace_device_object();  // p is gone from here on
      pxk->connect(false, id);
      if (ui) ui->show_open_device_dialog();
      if (!pxk->synced) pxk->inquire(id < 0 ? Emu::any_device : id);
      return stop;
    }
    if (cfg) cfg->set_synchronised(true);
    open_inputs();
    if (p.setup_init)
      p.load_setup();
    else
      request_setup_dump();
    master_volume(cfg ? cfg->get(Option::master_volume) : 0);
    return stop;
  }

  PXK& p;
  Sync_State& s;
};

}  // namespace

void sync_bro(void* data) {
  bool* synced = static_cast<bool*>(data);
  if (!pxk || synced != &pxk->synced) {
    // The device object that started this run is gone.
    sync_state.reset();
    return;
  }
  Sync_Step step(*pxk, sync_state);
  const double next = step.run();
  // After a stop the object may have been replaced: synced is not touched.
  if (next == stop || *synced) return;
  if (scheduler) scheduler->repeat_timeout(next, &sync_bro, synced);
}

void sync_start(bool* synced) {
  // The inputs during a synchronisation carry what it needs: SysEx from the
  // device, nothing from the controller keyboard.
  if (midi) midi->set_input_filters(Midi_Filter::device_input, Midi_Filter::nothing);
  sync_state.reset();
  if (scheduler) {
    scheduler->remove_timeout(&sync_bro, nullptr);
    scheduler->add_timeout(0, &sync_bro, synced);
  }
}
