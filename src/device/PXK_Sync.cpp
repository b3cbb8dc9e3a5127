// The device object's part of synchronisation: starting and stopping it,
// the names the device sends, the multisetup names and their cache, the
// user-bank caches due when the object goes, and deleting caches.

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
#include "device/ROM.h"
#include "device/Rom_Tables.h"
#include "device/Sync_State.h"
#include "midi/Sync_Log.h"

namespace {

constexpr int last_type = Name_Type::riff;

constexpr char factory_setup[] = "Factory Setup   ";
static_assert(sizeof factory_setup == Name_Cache::record + 1, "a whole name record");

int configured_device_id() { return cfg ? cfg->get(Option::device_id) : -1; }

// The sync log's words for a name the device sent.
const char* name_kind(int type) {
  switch (type) {
    case Name_Type::program:
      return "Program";
    case Name_Type::instrument:
      return "Instrument";
    case Name_Type::arp_pattern:
      return "Arp pattern";
    case Name_Type::setup:
      return "Multisetup";
    case Name_Type::riff:
      return "Riff";
    default:
      return "Unknown";
  }
}

// " of ROM Composer", " of the user bank", " of ROM id 9" (one not in this
// device); nothing for multisetup names.
std::string name_source(int type, int rom_id, const PXK& device) {
  if (type == Name_Type::setup) return "";
  if ((rom_id & 0xFF) == 0) return " of the user bank";
  const ROM* rom = device.rom(device.slot_of_rom(rom_id));
  return rom ? " of ROM " + rom->name() : " of ROM id " + std::to_string(rom_id);
}

std::string setup_line(int number, const char* record) {
  char line[32];
  std::snprintf(line, sizeof line, "%02d: %.16s", number, record);
  return line;
}

}  // namespace

bool PXK::Synchronize() {
  if (synced) return false;
  if (notices) notices->status("Synchronizing...");
  sync_logf("Synchronizing (packet delay %d ms)\n\n", cfg ? cfg->get(Option::packet_delay) : 0);
  synchronisation_started = true;
  sync_start(&synced);
  return true;
}

void PXK::cancel_synchronisation() {
  cancel_requested = true;
  if (device_view) device_view->set_device_info("");
}

void PXK::stop_synchronisation() {
  if (sync_state.asking) {
    // The step waiting for the answer to its failure sees the reset state
    // and stops without touching this object.
    if (sync_state.window_shown && sync_view) sync_view->hide_sync_window();
    sync_state.reset();
    return;
  }
  if (!scheduler || !scheduler->has_timeout(&sync_bro, &synced)) return;
  scheduler->remove_timeout(&sync_bro, &synced);
  if (sync_state.window_shown && sync_view) sync_view->hide_sync_window();
  sync_state.reset();
}

// ---- Names from the device --------------------------------------------------

void PXK::incoming_generic_name(const uint8_t* m, std::size_t length) {
  Generic_Name g;
  if (!parse_generic_name(m, length, g)) return;
  if (g.type <= last_type) {
    const std::string where = name_source(g.type, g.rom, *this);
    sync_logf("\n%s name %d%s: \"%.16s\"\n", name_kind(g.type), g.number, where.c_str(), g.name);
  }
  if (!roms[0]) return;
  // The running step learns what became of the name it asked for.
  const int answering_slot = slot_of_rom(g.rom);
  auto answer = [&](Sync_State::Answer what) {
    sync_state.answered_by(g.type, answering_slot, g.number, what);
  };
  if (g.name[0] < ' ' || g.name[0] > '~') {
    sync_state.step_ok = false;
    answer(Sync_State::Answer::end);
    return;
  }
  if (g.type < Name_Type::program || g.type > last_type) {
    if (notices) notices->status("*** Received unknown name type.");
    sync_state.step_ok = false;
    return;
  }
  int slot = -1;
  if ((g.rom & 0xFF) == 0) {
    slot = 0;
  } else {
    for (int i = 1; i <= rom_count; ++i)
      if (rom_ids[i] == (g.rom & 0xFF)) slot = i;
  }
  if (slot < 0 || !roms[slot]) {
    if (notices) notices->status("*** Received unknown name type.");
    return;
  }
  if (g.type == Name_Type::riff && g.name[0] == 'f' && g.name[1] == 'f') {
    sync_state.step_ok = false;  // the end of the riff list
    answer(Sync_State::Answer::end);
    return;
  }
  if (g.type == Name_Type::setup) {
    // A number past the table has no record to go to: ignored.
    if (g.number < 0 || g.number > last_setup_index()) return;
    if (!setup_names) {
      const std::size_t size =
          static_cast<std::size_t>(last_setup_index() + 1) * Name_Cache::record;
      setup_names.reset(new char[size]);
      std::memset(setup_names.get(), ' ', size);
    }
    std::memcpy(setup_names.get() + static_cast<std::size_t>(g.number) * Name_Cache::record, g.name,
                Name_Cache::record);
    if (synced) setup_names_changed = true;
    answer(Sync_State::Answer::stored);
    sync_state.received += 1;
    return;
  }
  if (roms[slot]->set_name(g.type, g.number, g.name)) {
    answer(Sync_State::Answer::stored);
  } else {
    sync_state.step_ok = false;
    answer(Sync_State::Answer::end);
  }
  sync_state.received += 1;
}

// ---- Multisetup names ---------------------------------------------------------

int PXK::last_setup_index() const { return member == audity_2000 ? 15 : 63; }

bool PXK::load_setup_names() {
  setup_names.reset();
  if (!cfg) return false;
  const std::size_t size = static_cast<std::size_t>(last_setup_index() + 1) * Name_Cache::record;
  std::vector<unsigned char> bytes;
  if (!Name_Cache::read_exact(Name_Cache::setup_path(cfg->directory(), configured_device_id()),
                              size, bytes))
    return false;
  setup_names.reset(new char[size]);
  std::memcpy(setup_names.get(), bytes.data(), size);
  setup_names_incomplete = false;
  std::vector<std::string> lines;
  for (int i = 0; i <= last_setup_index(); ++i)
    lines.push_back(
        setup_line(i, setup_names.get() + static_cast<std::size_t>(i) * Name_Cache::record));
  if (setup_view) setup_view->set_setup_names(lines);
  return true;
}

void PXK::request_setup_name(int n) {
  const int last = last_setup_index();
  if (n < 0 || n > last) return;
  if (n < last) {
    copy_setup(n, -1);
    request_name(Name_Type::setup, n, 0);
    return;
  }
  finish_setup_names(true);
}

void PXK::finish_setup_names(bool complete) {
  const int last = last_setup_index();
  const std::size_t size = static_cast<std::size_t>(last + 1) * Name_Cache::record;
  if (!setup_names) {
    setup_names.reset(new char[size]);
    std::memset(setup_names.get(), ' ', size);
  }
  // The last multisetup is never asked for: it is the factory one.
  std::memcpy(setup_names.get() + static_cast<std::size_t>(last) * Name_Cache::record,
              factory_setup, Name_Cache::record);
  if (synced) setup_names_changed = true;
  setup_names_incomplete = !complete;
  if (complete) save_setup_names(true);
  std::vector<std::string> lines;
  for (int i = 0; i <= last; ++i)
    lines.push_back(
        setup_line(i, setup_names.get() + static_cast<std::size_t>(i) * Name_Cache::record));
  if (setup_view) setup_view->set_setup_names(lines);
}

bool PXK::save_setup_names(bool force) {
  if (!setup_names || !cfg || setup_names_incomplete) return false;
  if (!force && !(synced && setup_names_changed)) return false;
  const std::size_t size = static_cast<std::size_t>(last_setup_index() + 1) * Name_Cache::record;
  if (!Name_Cache::write(Name_Cache::setup_path(cfg->directory(), configured_device_id()),
                         setup_names.get(), size))
    return false;
  setup_names_changed = false;
  return true;
}

void PXK::save_user_caches() {
  ROM* user = roms[0].get();
  if (!user || !synced) return;
  user->save_names(Name_Type::program);
  if (user->arp_names_changed()) user->save_names(Name_Type::arp_pattern);
}

// ---- Deleting caches -----------------------------------------------------------

void PXK::delete_caches(int device, int rom) {
  if (!cfg || (device == -1 && rom == -1)) {
    if (device_view) device_view->close_cache_dialog();
    return;
  }
  const std::string dir = cfg->directory();
  // The destructor writes the caches that are due: they go with the rest.
  PXK* old = pxk;
  pxk = nullptr;
  delete old;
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
  pxk = new PXK();
  pxk->connect(true, -1);
}
