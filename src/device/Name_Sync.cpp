/*
 * Runs the name synchronisation of one device object and keeps its multisetup names. start() puts
 * sync_bro on the scheduler; the device's replies then come in through incoming_name() and the
 * pattern handlers, which store each name and report the outcome in state_, where the running step
 * finds it. Multisetup names go into one flat table of 16-byte records that is read from, and
 * written to, a cache file of exactly that size. delete_caches() ends the device object, removes
 * the matching cache files and connects a new one.
 */
#include "device/Name_Sync.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Notices.h"
#include "app/Scheduler.h"
#include "app/Setup_View.h"
#include "app/Sync_View.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Exchange_Flags.h"
#include "device/Name_Cache.h"
#include "device/PXK.h"
#include "device/Port_Names.h"
#include "device/ROM.h"
#include "midi/Builtin_Port.h"
#include "midi/Midi_Filter.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"

namespace {

// Whether the device ports open now are the built-in simulated synthesizer's.
bool builtin_synth_on_ports() {
  return midi && is_builtin_synth_port(Port_Names::output_name(midi->output_port())) &&
         is_builtin_synth_port(Port_Names::input_name(midi->input_port()));
}

constexpr int last_type = Name_Type::riff;

constexpr char factory_setup[] = "Factory Setup   ";
// The text is padded with spaces to 16 characters; sizeof also counts the terminator, which gives
// 17.
static_assert(sizeof factory_setup == Name_Cache::record + 1, "a whole name record");

int configured_device_id() { return cfg ? cfg->get(Option::device_id) : -1; }

const char* name_kind(int type) {
  const Name_Kind* k = name_kind_of(type);
  return k ? k->title : "Unknown";
}

// " of ROM Composer", " of the user bank", " of ROM id 9" (one not in this
// device); nothing for multisetup names.
std::string name_source(int type, int rom_id, const PXK& device) {
  if (type == Name_Type::setup) return "";
  if ((rom_id & 0xFF) == 0) return " of the user bank";
  const ROM* rom = device.identity().rom(device.identity().slot_of_rom(rom_id));
  return rom ? " of ROM " + rom->name() : " of ROM id " + std::to_string(rom_id);
}

std::string setup_line(int number, const char* record) {
  char line[32];
  // Records have no terminator, so the precision of 16 is what stops the read. A two-digit number
  // gives 4 + 16 characters, which fits the 32-byte buffer.
  std::snprintf(line, sizeof line, "%02d: %.16s", number, record);
  return line;
}

}  // namespace

bool Name_Sync::start() {
  if (synced_) return false;
  if (notices) notices->status("Synchronizing...");
  sync_logf("Synchronizing (packet delay %d ms)\n\n", cfg ? cfg->get(Option::packet_delay) : 0);
  started_ = true;
  // The inputs during a synchronisation carry what it needs: SysEx from the
  // device, nothing from the controller keyboard.
  if (midi) midi->set_input_filters(Midi_Filter::device_input, Midi_Filter::nothing);
  state_.reset();
  // The built-in synthesizer answers within the process: there is no MIDI
  // line to overrun, and a bank opened as the device is ready at once.
  state_.windowed = fast_sync_enabled() || builtin_synth_on_ports();
  if (scheduler) {
    scheduler->remove_timeout(&sync_bro, nullptr);
    // The address of synced_ is the key by which running() and stop() find the step of this very
    // object.
    scheduler->add_timeout(0, &sync_bro, &synced_);
  }
  return true;
}

void Name_Sync::cancel() {
  // Only raises the shared flag; the timer and state_ are left as they are here.
  exchange().cancel_requested = true;
  if (device_view) device_view->set_device_info("");
}

bool Name_Sync::running() const {
  // The scheduler's key is an address; it is only compared.
  return scheduler && scheduler->has_timeout(&sync_bro, const_cast<bool*>(&synced_));
}

void Name_Sync::stop() {
  // While a question is open the step is still in the middle of its call, so the state is reset
  // without looking for a timeout to remove.
  if (state_.asking) {
    // The step waiting for the answer to its failure sees the reset state
    // and stops without touching the device object.
    if (state_.window_shown && sync_view) sync_view->hide_sync_window();
    state_.reset();
    return;
  }
  if (!scheduler || !scheduler->has_timeout(&sync_bro, &synced_)) return;
  scheduler->remove_timeout(&sync_bro, &synced_);
  // window_shown has to be read before reset() puts the state back.
  if (state_.window_shown && sync_view) sync_view->hide_sync_window();
  state_.reset();
}

// ---- Names from the device --------------------------------------------------

void Name_Sync::incoming_name(const uint8_t* m, std::size_t length) {
  Generic_Name g;
  if (!parse_generic_name(m, length, g)) return;
  if (g.type <= last_type) {
    const std::string where = name_source(g.type, g.rom, p);
    sync_logf("\n%s name %d%s: \"%.16s\"\n", name_kind(g.type), g.number, where.c_str(), g.name);
  }
  // Without slot 0 the ROM slots are not filled yet and there is no table to take a name.
  if (!p.identity().rom(0)) return;
  // The running step learns what became of the name it asked for.
  const int answering_slot = p.identity().slot_of_rom(g.rom);
  auto answer = [&](Sync_State::Answer what) {
    state_.answered_by(g.type, answering_slot, g.number, what);
  };
  // A name that does not begin with a printable ASCII character (32 to 126) marks the end of a
  // list: the step is told to stop asking, and nothing is stored.
  if (g.name[0] < ' ' || g.name[0] > '~') {
    state_.step_ok = false;
    answer(Sync_State::Answer::end);
    return;
  }
  if (g.type < Name_Type::program || g.type > last_type) {
    if (notices) notices->status("*** Received unknown name type.");
    state_.step_ok = false;
    return;
  }
  int slot = -1;
  // Only the low byte of the ROM id counts. Zero is the user bank in slot 0; other ids are looked
  // up in slots 1 to rom_count(), and slot stays -1 when none matches.
  if ((g.rom & 0xFF) == 0) {
    slot = 0;
  } else {
    for (int i = 1; i <= p.identity().rom_count(); ++i)
      if (p.identity().rom_id(i) == (g.rom & 0xFF)) slot = i;
  }
  ROM* rom = slot < 0 ? nullptr : p.identity().rom(slot);
  if (!rom) {
    if (notices) notices->status("*** Received unknown name type.");
    return;
  }
  if (g.type == Name_Type::riff && g.name[0] == 'f' && g.name[1] == 'f') {
    state_.step_ok = false;  // the end of the riff list
    answer(Sync_State::Answer::end);
    return;
  }
  // Multisetup names belong to no ROM table, so they are handled before set_name(). They still
  // pass the slot lookup above, since they are requested with ROM id 0.
  if (g.type == Name_Type::setup) {
    // A number past the table has no record to go to: ignored.
    if (g.number < 0 || g.number > p.identity().last_setup_index()) return;
    if (!setup_names_) blank_setup_names();
    std::memcpy(setup_names_.get() + static_cast<std::size_t>(g.number) * Name_Cache::record,
                g.name, Name_Cache::record);
    // Names arriving during the synchronisation are not marked as changed, because
    // finish_setup_names() writes the complete table itself.
    if (synced_) setup_names_changed_ = true;
    answer(Sync_State::Answer::stored);
    state_.received += 1;
    return;
  }
  if (rom->set_name(g.type, g.number, g.name)) {
    answer(Sync_State::Answer::stored);
  } else {
    // A name the ROM's table does not take ends the list, just like an unprintable one, but it
    // still counts as received.
    state_.step_ok = false;
    answer(Sync_State::Answer::end);
  }
  state_.received += 1;
}

void Name_Sync::pattern_taken(int slot, int number, bool stored) {
  // A pattern that was not stored raises the count below but gives the waiting step no answer.
  if (stored) state_.answered_by(Name_Type::arp_pattern, slot, number, Sync_State::Answer::stored);
  state_.received += 1;
}

void Name_Sync::pattern_list_ended(int slot, int number) {
  state_.step_ok = false;
  state_.answered_by(Name_Type::arp_pattern, slot, number, Sync_State::Answer::end);
}

// ---- Multisetup names ---------------------------------------------------------

void Name_Sync::blank_setup_names() {
  const std::size_t size =
      static_cast<std::size_t>(p.identity().last_setup_index() + 1) * Name_Cache::record;
  setup_names_.reset(new char[size]);
  // Spaces make a record that was never filled show as an empty name. No terminators are written,
  // so readers must stop after 16 bytes.
  std::memset(setup_names_.get(), ' ', size);
}

// Needs an existing table: the callers load or blank one first.
void Name_Sync::show_setup_names() const {
  std::vector<std::string> lines;
  for (int i = 0; i <= p.identity().last_setup_index(); ++i)
    lines.push_back(
        setup_line(i, setup_names_.get() + static_cast<std::size_t>(i) * Name_Cache::record));
  if (setup_view) setup_view->set_setup_names(lines);
}

bool Name_Sync::load_setup_names() {
  // The old table goes first, so after a failed load there is none, and the next name to arrive
  // starts from a blank one.
  setup_names_.reset();
  if (!cfg) return false;
  const std::size_t size =
      static_cast<std::size_t>(p.identity().last_setup_index() + 1) * Name_Cache::record;
  std::vector<unsigned char> bytes;
  // The exact size ties the cache to the model: with a last index of 63 the file must have 64 * 16
  // = 1024 bytes, so a 256-byte file for 16 multisetups is refused.
  if (!Name_Cache::read_exact(Name_Cache::setup_path(cfg->directory(), configured_device_id()),
                              size, bytes))
    return false;
  setup_names_.reset(new char[size]);
  std::memcpy(setup_names_.get(), bytes.data(), size);
  setup_names_incomplete_ = false;
  show_setup_names();
  return true;
}

void Name_Sync::request_setup_name(int n) {
  const int last = p.identity().last_setup_index();
  if (n < 0 || n > last) return;
  if (n < last) {
    // The device is told to load the multisetup before its name is requested. With a last index of
    // 63, calls for 0 to 62 ask the device and the call for 63 finishes the table.
    copy_setup(n, -1);
    request_name(Name_Type::setup, n, 0);
    return;
  }
  finish_setup_names(true);
}

void Name_Sync::finish_setup_names(bool complete) {
  const int last = p.identity().last_setup_index();
  if (!setup_names_) blank_setup_names();
  // The last multisetup is never asked for: it is the factory one.
  std::memcpy(setup_names_.get() + static_cast<std::size_t>(last) * Name_Cache::record,
              factory_setup, Name_Cache::record);
  if (synced_) setup_names_changed_ = true;
  // Must be set before saving, because save_setup_names() refuses an incomplete table even with
  // force. A complete run also clears the mark left by an earlier incomplete one.
  setup_names_incomplete_ = !complete;
  if (complete) save_setup_names(true);
  show_setup_names();
}

bool Name_Sync::save_setup_names(bool force) {
  if (!setup_names_ || !cfg || setup_names_incomplete_) return false;
  if (!force && !(synced_ && setup_names_changed_)) return false;
  const std::size_t size =
      static_cast<std::size_t>(p.identity().last_setup_index() + 1) * Name_Cache::record;
  if (!Name_Cache::write(Name_Cache::setup_path(cfg->directory(), configured_device_id()),
                         setup_names_.get(), size))
    return false;
  // Cleared only after a successful write, so that after a failure the names still count as due.
  setup_names_changed_ = false;
  return true;
}

const char* Name_Sync::setup_name(int n) const {
  if (!setup_names_ || n < 0 || n > p.identity().last_setup_index()) return nullptr;
  // Points into the table itself: the record is not terminated, and the pointer is no longer valid
  // once load_setup_names() drops the table.
  return setup_names_.get() + static_cast<std::size_t>(n) * Name_Cache::record;
}

void Name_Sync::rename_setup(int n, const char* record) {
  if (n < 0 || n > p.identity().last_setup_index()) return;
  if (!setup_names_) blank_setup_names();
  // Always copies 16 bytes, so record must be a full, padded name record and not a shorter string.
  std::memcpy(setup_names_.get() + static_cast<std::size_t>(n) * Name_Cache::record, record,
              Name_Cache::record);
  if (synced_) setup_names_changed_ = true;
}

void Name_Sync::save_user_caches() {
  ROM* user = p.identity().rom(0);
  // Before the synchronisation is complete the user bank's names may be partial, and writing them
  // would leave a cache of the right size with names lacking.
  if (!user || !synced_) return;
  user->save_names(Name_Type::program);
  if (user->arp_names_changed()) user->save_names(Name_Type::arp_pattern);
}

// ---- Deleting caches -----------------------------------------------------------

void Name_Sync::delete_caches(int device, int rom) {
  if (!cfg || (device == -1 && rom == -1)) {
    if (device_view) device_view->close_cache_dialog();
    return;
  }
  // A copy, because the configuration store is gone after end_device() and the path is needed
  // until the last message.
  const std::string dir = cfg->directory();
  // The destructor writes the caches that are due: they go with the rest.
  // This object ends here, with its configuration store.
  Process::current()->end_device();
  std::vector<std::string> patterns;
  if (device >= 0) patterns.push_back(Name_Cache::user_pattern(device));
  if (rom > 0) patterns.push_back(Name_Cache::rom_pattern(rom));
  int deleted = 0;
  for (const std::string& name : Name_Cache::list(dir)) {
    bool match = false;
    for (const std::string& pattern : patterns)
      match = match || Name_Cache::matches(name.c_str(), pattern.c_str());
    if (!match) continue;
    const std::string path = dir + "/" + name;
    if (std::remove(path.c_str()) != 0) {
      // A file that cannot be removed is reported and left out of the count, and the loop goes on
      // with the others.
      if (notices) notices->alert("Could not delete\n" + path);
    } else {
      ++deleted;
    }
  }
  if (device_view) {
    device_view->close_cache_dialog();
    notices->message("OK. Deleted " + std::to_string(deleted) + " files from\n" + dir +
                     ".\nPress OK to synchronize missing data.");
  }
  Process::current()->replace_device().connect(true, -1);
}
