// Multisetup and arpeggiator-pattern transfers: taking over a received
// multisetup, the controller map derived from it, loading and storing
// multisetups on the device, and the pattern dumps in both of their roles
// (a pattern to edit, or a name fetched by the synchronisation).

#include <cstdio>
#include <cstring>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "app/Setup_View.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "device/Reply_Timer.h"
#include "device/Sync_State.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

namespace {

// The controls moved by incoming controllers and the multisetup parameter
// that assigns each its MIDI controller number. When two assignments name
// the same controller, the later row wins.
struct Controller_Row {
  int index;
  int id;
};
constexpr Controller_Row controller_rows[] = {
    {1, 391},  {2, 392},  {3, 393},  {4, 394},
    {5, 395},  {6, 396},  {7, 397},  {8, 398},   // real-time controllers A-H
    {9, 406},  {10, 407}, {11, 408}, {12, 409},  // I-L
    {13, 399}, {14, 400}, {15, 401},             // footswitches 1-3
};

constexpr double setup_show_delay = 0.1;
// Seconds the multisetup is waited for, besides the packet delay: one
// message of a few hundred bytes.
constexpr double setup_wait = 1.0;
// Seconds a try of the channel's program waits beyond its reply timer.
constexpr double program_wait_margin = 0.5;
constexpr int arp_name_type = 3;
constexpr int audity_2000 = 2;
constexpr int name_length = 16;
// The channel's "Arp" setting that plays the master arpeggiator's pattern.
constexpr int channel_arp_master = 1;
constexpr int user_patterns = ROM::user_arp_count;

std::string trimmed(const char* text, int length) {
  std::string s(text, static_cast<std::size_t>(length));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool printable(char c) { return c >= ' ' && c <= '~'; }

// "Open device..." when the multisetup did not come: as the menu's "Open
// device", a fresh device object inquires with the dialog shown (the
// synchronised one would not inquire again).
void open_device_anew(PXK& device) {
  if (pxk != &device || device.ask_dismiss_changes(2) != 1) return;
  const int id = cfg ? cfg->get(Option::device_id) : -1;
  pxk = nullptr;
  delete &device;
  pxk = new PXK();
  pxk->connect(false, id);
  if (device_view) device_view->show_open_device_dialog();
  // Ports open but not yet saved: connect has inquired already.
  if (!pxk->synced && !pxk->inquiry_pending) pxk->inquire(id < 0 ? Emu::any_device : id);
}

}  // namespace

void PXK::incoming_setup_dump(const uint8_t* m, std::size_t length) {
  if (!m || length <= static_cast<std::size_t>(Multisetup_Dump::number_offset)) return;
  setup_number = static_cast<signed char>(m[Multisetup_Dump::number_offset]);
  const int len = static_cast<int>(length);
  if (synced) {
    setup_request.answered();
    setup = std::make_unique<Multisetup_Dump>(len, m);
    setup_unedited = std::make_unique<Multisetup_Dump>(len, m);
    setup->note_overlap();
    load_setup();
    return;
  }
  sync_logf("\nThe device's current multisetup arrived (%d bytes)\n", len);
  setup_init = std::make_unique<Multisetup_Dump>(len, m);
  setup_init->note_overlap();
}

void PXK::load_setup() {
  if (notices) notices->status("Loading multisetup...");
  if (setup_init) {
    setup = std::make_unique<Multisetup_Dump>(setup_init->length(), setup_init->bytes());
    setup_unedited = std::make_unique<Multisetup_Dump>(setup_init->length(), setup_init->bytes());
    setup_init.reset();
  }
  if (!setup) return;
  multisetup_mode_values[0] = static_cast<signed char>(setup->get_value(Param::midi_mode, 0));
  multisetup_mode_values[1] = static_cast<signed char>(setup->get_value(Param::fx_channel, 0));
  if (midi) midi->set_midi_mode(multisetup_mode_values[0]);
  if (device_view) device_view->reset_cache_rom_choice();
  build_controller_map();
  if (setup_view) {
    setup_view->select_setup_line(setup_number + 1);
    setup_view->set_setup_browser_active(true);
    const int names = member == audity_2000 ? 16 : 64;
    if (setup_names && setup_number >= 0 && setup_number < names)
      setup_view->set_setup_name_field(
          trimmed(setup_names.get() + name_length * setup_number, name_length));
  }
  if (scheduler) {
    scheduler->remove_timeout(&PXK::setup_show_timeout, this);
    scheduler->add_timeout(setup_show_delay, &PXK::setup_show_timeout, this);
  }
}

void PXK::setup_show_timeout(void* self) {
  PXK* device = static_cast<PXK*>(self);
  if (!device->setup) return;
  device->setup->show();
  const int channel = device->setup->get_value(Param::basic_channel, 0);
  if (program_view) program_view->set_basic_channel_selector(channel);
  if (!device->startup_program_asked) {
    // The first multisetup shown is the start-up's: its program is the
    // last thing the start-up waits for, and is tried again.
    device->startup_program_asked = true;
    device->program_request.start();
    return;
  }
  // The selector's own action: the channel is selected and its program asked for.
  device->edit_parameter(Param::channel_select, channel, Param::no_layer);
}

void PXK::build_controller_map() {
  controller_map.clear();
  control_map.clear();
  if (!setup) return;
  for (const Controller_Row& r : controller_rows) {
    const int controller = setup->get_value(r.id, 0);
    if (controller == Param::absent) continue;
    controller_map[controller] = r.index;
    control_map[r.index] = controller;
  }
}

void PXK::select_setup(int line) {
  if (line < 1) return;
  if (edit_buffer && edit_buffer->is_modified() && ask_dismiss_changes(0) != 1) return;
  if (edit_buffer) edit_buffer->set_modified(false);
  if (program_view) {
    program_view->set_undo_active(false);
    program_view->set_redo_active(false);
    setup_view->set_setup_browser_active(false);
  }
  copy_setup(line - 1, -1);
  request_setup_dump();
}

void PXK::store_setup(int n, const char* name) {
  if (n == setup_number) {
    if (notices) notices->alert("Target must be different from currently\nselected setup.");
    return;
  }
  if (!setup || n < 0) return;
  // Every other location holds a multisetup of its own.
  if (!notices ||
      notices->choice("Overwrite " + setup_words(n) + "?", "Cancel", "Overwrite", "") != 1)
    return;
  setup_number = static_cast<signed char>(n);
  char clean[Multisetup_Dump::name_length + 1];
  if (Multisetup_Dump::clean_name(name ? name : "", clean) && setup_view)
    setup_view->set_setup_name_field(trimmed(clean, name_length));
  for (int i = 0; i < name_length; ++i) {
    send_parameter(Param::setup_name_first + i, static_cast<uint8_t>(clean[i]));
    setup->set_value(Param::setup_name_first + i, static_cast<uint8_t>(clean[i]), 0);
  }
  copy_setup(-1, n);
  setup->set_value(Param::setup_number, n, 0);
  const int names = member == audity_2000 ? 16 : 64;
  if (n < names) {
    if (!setup_names) {
      setup_names = std::make_unique<char[]>(names * name_length);
      std::memset(setup_names.get(), ' ', names * name_length);
    }
    std::memcpy(setup_names.get() + n * name_length, clean, name_length);
    if (synced) setup_names_changed = true;
  }
  if (setup_view) {
    char line[16];
    std::snprintf(line, sizeof line, "%02d: ", n);
    setup_view->set_setup_line(n + 1, line + std::string(clean, name_length));
    setup_view->select_setup_line(n + 1);
    notices->status("Multisetup saved to " + setup_words(n) + ".");
  }
}

void PXK::fetch_setup() { setup_request.start(); }

Retried_Request::Step PXK::setup_step() {
  Retried_Request::Step s;
  s.name = "multisetup request";
  s.send = [] {
    // The previous try's request was not answered: it is withdrawn.
    request_pending = false;
    request_setup_dump();
  };
  s.timeout = [] { return setup_wait + (cfg ? cfg->get(Option::packet_delay) : 0) / 1000.0; };
  s.failure_text = [this](const Retried_Request& r) {
    if (r.last_refused()) return refusal_text("to send its multisetup", r);
    return "The device did not send its multisetup after " + std::to_string(r.tries_sent()) +
           " tries.\n" + device_id_advice();
  };
  s.given_up = [] { request_pending = false; };
  s.open_device = [this] { open_device_anew(*this); };
  return s;
}

std::string PXK::setup_words(int n) const {
  char line[16];
  std::snprintf(line, sizeof line, "%02d", n);
  const int names = member == audity_2000 ? 16 : 64;
  if (!setup_names || n < 0 || n >= names) return line;
  std::string name(setup_names.get() + n * name_length, name_length);
  name.erase(name.find_last_not_of(' ') + 1);
  return name.empty() ? std::string(line) : std::string(line) + ": " + name;
}

Retried_Request::Step PXK::program_step() {
  Retried_Request::Step s;
  s.name = "program request";
  s.send = [this] {
    // The first try is the selector's own action: the channel is selected
    // and its program asked for. The later ones ask for the program again.
    if (program_request.tries_sent() == 1 && setup)
      edit_parameter(Param::channel_select, setup->get_value(Param::basic_channel, 0),
                     Param::no_layer);
    else
      request_edit_buffer(0);
  };
  s.timeout = [] {
    // The reply timer of the request runs out first and ends the exchange;
    // an open-loop request waits the packet delay before it goes.
    const int delay = cfg ? cfg->get(Option::packet_delay) : 0;
    const bool closed = cfg && cfg->get(Option::closed_loop_download) != 0;
    return reply_timer_seconds(false, closed, delay) + delay / 1000.0 + program_wait_margin;
  };
  s.failure_text = [this](const Retried_Request& r) {
    const std::string what = "the program of channel " + std::to_string(basic_channel + 1);
    if (r.last_refused()) return refusal_text(("to send " + what).c_str(), r);
    return "The device did not send " + what + " after " + std::to_string(r.tries_sent()) +
           " tries.\n" + device_id_advice();
  };
  s.open_device = [this] { open_device_anew(*this); };
  return s;
}

void PXK::upload_setup() {
  if (!setup_init) return;
  if (notices) {
    notices->status("Uploading user multisetup...");
    notices->flush();
  }
  if (midi) midi->send_sysex(setup_init->bytes(), static_cast<std::size_t>(setup_init->length()));
}

void PXK::release_images() {
  if (scheduler) {
    scheduler->remove_timeout(&PXK::show_program_timeout, this);
    scheduler->remove_timeout(&PXK::setup_show_timeout, this);
    scheduler->remove_timeout(&PXK::basic_channel_restore_timeout, this);
  }
  edit_buffer.reset();
  revert_copy.reset();
  setup.reset();
  setup_unedited.reset();
  if (setup_init) {
    upload_setup();
    setup_init.reset();
  }
  arp_pattern.reset();
}

void PXK::incoming_arp_dump(const uint8_t* m, std::size_t length) {
  // The dispatcher guarantees the name and the ROM id are inside the message.
  if (!m || length < 29) return;
  if (synced && !sync_state.window_shown) {
    const bool stored =
        stored_pattern >= 0 && read14u(m + 6) == stored_pattern && read14u(m + length - 3) == 0;
    arp_pattern = std::make_unique<Arp_Pattern_Dump>(static_cast<unsigned>(length), m);
    if (notices)
      notices->status(stored ? "Stored as user pattern " + std::to_string(stored_pattern) +
                                   "; the editor edits it now."
                             : std::string("Arp pattern loaded."));
    stored_pattern = -1;
    return;
  }
  const int number = read14u(m + 6);
  const int rom_id = read14u(m + length - 3);
  const char* name = reinterpret_cast<const char*>(m + Arp_Pattern_Dump::name_offset);
  {
    const ROM* from = rom(slot_of_rom(rom_id));
    const std::string where = (rom_id & 0xFF) == 0 ? std::string("the user bank")
                              : from               ? "ROM " + from->name()
                                                   : "ROM id " + std::to_string(rom_id);
    sync_logf("\nArp pattern %d of %s: \"%.*s\" (%d bytes)\n ", number, where.c_str(),
              Arp_Pattern_Dump::name_length, name, static_cast<int>(length));
  }
  if (!rom(0)) return;
  if (printable(name[0]) && std::strncmp(name, "(not", 4) != 0) {
    const int slot = slot_of_rom(rom_id);
    if (slot < 0) return;
    // The pattern name fills the first 12 bytes of a 16-byte record.
    char record[name_length];
    std::memset(record, ' ', sizeof record);
    std::memcpy(record, name, Arp_Pattern_Dump::name_length);
    if (roms[slot]->set_name(arp_name_type, number, record))
      sync_state.answered_by(arp_name_type, slot, number, Sync_State::Answer::stored);
    sync_state.received += 1;
    return;
  }
  // An empty slot or a name that is none ends the patterns of this ROM.
  sync_state.step_ok = false;
  sync_state.answered_by(arp_name_type, slot_of_rom(rom_id), number, Sync_State::Answer::end);
}

void PXK::request_pattern(int line) {
  if (line < 1) return;
  if (arp_pattern && arp_pattern->number() == line - 1 && arp_pattern->rom_id() == 0) {
    if (program_view) program_view->show_pattern_editor();
    return;
  }
  request_arp_dump(line - 1, 0);
}

void PXK::upload_pattern() {
  // A sound ROM's pattern cannot be written: nothing of it was changed.
  if (arp_pattern && arp_pattern->rom_id() == 0) arp_pattern->resend();
}

PXK::Pattern_Ref PXK::pattern_in_use() const {
  Pattern_Ref ref;
  if (!setup || basic_channel < 0) return ref;
  if (setup->get_value(Param::channel_arp, basic_channel) == channel_arp_master) {
    ref.number = setup->get_value(Param::master_arp_pattern, 0);
    ref.rom = setup->get_value(Param::master_arp_pattern_rom, 0);
    ref.master = true;
  } else if (edit_buffer && edit_buffer->has_image()) {
    ref.number = edit_buffer->get_value(Param::arp_pattern);
    ref.rom = edit_buffer->get_value(Param::arp_pattern_rom);
  }
  if (ref.number < 0 || ref.rom < 0) ref = Pattern_Ref();
  return ref;
}

void PXK::edit_pattern_in_use() {
  const Pattern_Ref ref = pattern_in_use();
  const bool held = arp_pattern && arp_pattern->has_image() && ref.number >= 0 &&
                    arp_pattern->number() == ref.number && arp_pattern->rom_id() == ref.rom;
  if (ref.number < 0 || held) {
    if (program_view) program_view->show_pattern_editor();
    return;
  }
  if (ref.rom != 0 && slot_of_rom(ref.rom) < 0) {
    if (notices) notices->status("*** The pattern's sound ROM is not in this device.");
    if (program_view) program_view->show_pattern_editor();
    return;
  }
  request_arp_dump(ref.number, ref.rom);
}

bool PXK::store_pattern(int target) {
  if (!arp_pattern || !arp_pattern->has_image() || target < 0 || target >= user_patterns)
    return false;
  const int source = arp_pattern->number();
  const int source_rom = arp_pattern->rom_id();
  if (source_rom == 0 && source == target) {
    // Edits of a user pattern are in it already.
    if (notices)
      notices->status("User pattern " + std::to_string(target) + " holds these edits already.");
    return false;
  }
  copy_arp_pattern(source, target, source_rom);
  ROM* user = rom(0);
  if (user) {
    char record[name_length];
    std::memset(record, ' ', sizeof record);
    std::memcpy(record, arp_pattern->name(), Arp_Pattern_Dump::name_length);
    user->set_name(arp_name_type, target, record);
  }
  if (program_view) program_view->refresh_user_pattern_browsers();
  if (notices) notices->status("Stored as user pattern " + std::to_string(target) + ".");
  // The copy is what the editor edits from now on; its arrival says so.
  stored_pattern = target;
  request_arp_dump(target, 0);
  return true;
}
