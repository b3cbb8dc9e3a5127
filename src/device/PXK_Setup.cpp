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
  Process::current()->replace_device().connect(false, id);
  if (device_view) device_view->show_open_device_dialog();
  // Ports open but not yet saved: connect has inquired already.
  if (!pxk->synced && !pxk->identity().inquiry_pending())
    pxk->inquire(id < 0 ? Emu::any_device : id);
}

}  // namespace

void PXK::incoming_setup_dump(const uint8_t* m, std::size_t length) {
  if (!m || length <= static_cast<std::size_t>(Multisetup_Dump::number_offset)) return;
  channel_.set_setup_number(m[Multisetup_Dump::number_offset]);
  const int len = static_cast<int>(length);
  if (synced) {
    setup_request.answered();
    images_.set_setup(std::make_unique<Multisetup_Dump>(len, m));
    images_.set_setup_unedited(std::make_unique<Multisetup_Dump>(len, m));
    images_.setup()->note_overlap();
    load_setup();
    return;
  }
  sync_logf("\nThe device's current multisetup arrived (%d bytes)\n", len);
  images_.set_setup_init(std::make_unique<Multisetup_Dump>(len, m));
  images_.setup_init()->note_overlap();
}

void PXK::load_setup() {
  if (notices) notices->status("Loading multisetup...");
  if (images_.setup_init()) {
    images_.set_setup(std::make_unique<Multisetup_Dump>(images_.setup_init()->length(),
                                                        images_.setup_init()->bytes()));
    images_.set_setup_unedited(std::make_unique<Multisetup_Dump>(images_.setup_init()->length(),
                                                                 images_.setup_init()->bytes()));
    images_.set_setup_init(nullptr);
  }
  if (!images_.setup()) return;
  channel_.set_midi_mode(images_.setup()->get_value(Param::midi_mode, 0));
  channel_.set_fx_channel(images_.setup()->get_value(Param::fx_channel, 0));
  if (midi) midi->set_midi_mode(channel_.midi_mode());
  if (device_view) device_view->reset_cache_rom_choice();
  build_controller_map();
  if (setup_view) {
    setup_view->select_setup_line(channel_.setup_number() + 1);
    setup_view->set_setup_browser_active(true);
    if (const char* record = names_.setup_name(channel_.setup_number()))
      setup_view->set_setup_name_field(trimmed(record, name_length));
  }
  if (scheduler) {
    scheduler->remove_timeout(&PXK::setup_show_timeout, this);
    scheduler->add_timeout(setup_show_delay, &PXK::setup_show_timeout, this);
  }
}

void PXK::setup_show_timeout(void* self) {
  PXK* device = static_cast<PXK*>(self);
  if (!device->images().setup()) return;
  device->images().setup()->show();
  const int channel = device->images().setup()->get_value(Param::basic_channel, 0);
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
  channel_.clear_controls();
  if (!images_.setup()) return;
  for (const Controller_Row& r : controller_rows) {
    const int controller = images_.setup()->get_value(r.id, 0);
    if (controller == Param::absent) continue;
    channel_.assign_control(controller, r.index);
  }
}

void PXK::select_setup(int line) {
  if (line < 1) return;
  if (images_.edit_buffer() && images_.edit_buffer()->is_modified() && ask_dismiss_changes(0) != 1)
    return;
  if (images_.edit_buffer()) images_.edit_buffer()->set_modified(false);
  if (program_view) {
    program_view->set_undo_active(false);
    program_view->set_redo_active(false);
    setup_view->set_setup_browser_active(false);
  }
  copy_setup(line - 1, -1);
  request_setup_dump();
}

void PXK::store_setup(int n, const char* name) {
  if (n == channel_.setup_number()) {
    if (notices) notices->alert("Target must be different from currently\nselected setup.");
    return;
  }
  if (!images_.setup() || n < 0) return;
  // Every other location holds a multisetup of its own.
  if (!notices ||
      notices->choice("Overwrite " + setup_words(n) + "?", "Cancel", "Overwrite", "") != 1)
    return;
  channel_.set_setup_number(n);
  char clean[Multisetup_Dump::name_length + 1];
  if (Multisetup_Dump::clean_name(name ? name : "", clean) && setup_view)
    setup_view->set_setup_name_field(trimmed(clean, name_length));
  for (int i = 0; i < name_length; ++i) {
    send_parameter(Param::setup_name_first + i, static_cast<uint8_t>(clean[i]));
    images_.setup()->set_value(Param::setup_name_first + i, static_cast<uint8_t>(clean[i]), 0);
  }
  copy_setup(-1, n);
  images_.setup()->set_value(Param::setup_number, n, 0);
  names_.rename_setup(n, clean);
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
    exchange().request_pending = false;
    request_setup_dump();
  };
  s.timeout = [] { return setup_wait + (cfg ? cfg->get(Option::packet_delay) : 0) / 1000.0; };
  s.failure_text = [this](const Retried_Request& r) {
    if (r.last_refused()) return refusal_text("to send its multisetup", r);
    return "The device did not send its multisetup after " + std::to_string(r.tries_sent()) +
           " tries.\n" + device_id_advice();
  };
  s.given_up = [] { exchange().request_pending = false; };
  s.open_device = [this] { open_device_anew(*this); };
  return s;
}

std::string PXK::setup_words(int n) const {
  char line[16];
  std::snprintf(line, sizeof line, "%02d", n);
  const char* record = names_.setup_name(n);
  if (!record) return line;
  std::string name(record, name_length);
  name.erase(name.find_last_not_of(' ') + 1);
  return name.empty() ? std::string(line) : std::string(line) + ": " + name;
}

Retried_Request::Step PXK::program_step() {
  Retried_Request::Step s;
  s.name = "program request";
  s.send = [this] {
    // The first try is the selector's own action: the channel is selected
    // and its program asked for. The later ones ask for the program again.
    if (program_request.tries_sent() == 1 && images_.setup())
      edit_parameter(Param::channel_select, images_.setup()->get_value(Param::basic_channel, 0),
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
    const std::string what =
        "the program of channel " + std::to_string(channel_.basic_channel() + 1);
    if (r.last_refused()) return refusal_text(("to send " + what).c_str(), r);
    return "The device did not send " + what + " after " + std::to_string(r.tries_sent()) +
           " tries.\n" + device_id_advice();
  };
  s.open_device = [this] { open_device_anew(*this); };
  return s;
}

void PXK::upload_setup() {
  if (!images_.setup_init()) return;
  if (notices) {
    notices->status("Uploading user multisetup...");
    notices->flush();
  }
  if (midi)
    midi->send_sysex(images_.setup_init()->bytes(),
                     static_cast<std::size_t>(images_.setup_init()->length()));
}

void PXK::release_images() {
  if (scheduler) {
    scheduler->remove_timeout(&PXK::show_program_timeout, this);
    scheduler->remove_timeout(&PXK::setup_show_timeout, this);
    scheduler->remove_timeout(&PXK::basic_channel_restore_timeout, this);
  }
  images_.set_edit_buffer(nullptr);
  images_.set_revert_copy(nullptr);
  images_.set_setup(nullptr);
  images_.set_setup_unedited(nullptr);
  if (images_.setup_init()) {
    upload_setup();
    images_.set_setup_init(nullptr);
  }
  images_.set_arp_pattern(nullptr);
}

void PXK::incoming_arp_dump(const uint8_t* m, std::size_t length) {
  // The dispatcher guarantees the name and the ROM id are inside the message.
  if (!m || length < 29) return;
  if (synced && !names_.window_shown()) {
    patterns_.arrived(m, length);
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
    names_.pattern_taken(slot, number, rom(slot)->set_name(arp_name_type, number, record));
    return;
  }
  // An empty slot or a name that is none ends the patterns of this ROM.
  names_.pattern_list_ended(slot_of_rom(rom_id), number);
}
