// Multisetup and arpeggiator-pattern dumps arriving, and the start-up's
// requests of the multisetup and the channel's program: a pattern dump in
// both of its roles (a pattern to edit, or a name fetched by the
// synchronisation).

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

// Seconds the multisetup is waited for, besides the packet delay: one
// message of a few hundred bytes.
constexpr double setup_wait = 1.0;
// Seconds a try of the channel's program waits beyond its reply timer.
constexpr double program_wait_margin = 0.5;
constexpr int arp_name_type = 3;
constexpr int audity_2000 = 2;
// Width of one record in setup_names. Records lie back to back without terminators, so record n
// starts at byte 16 * n.
constexpr int name_length = 16;

bool printable(char c) { return c >= ' ' && c <= '~'; }

// "Open device..." when the multisetup did not come: as the menu's "Open
// device", a fresh device object inquires with the dialog shown (the
// synchronised one would not inquire again).
void open_device_anew(PXK& device) {
  if (pxk != &device || device.copies().ask_dismiss_changes(2) != 1) return;
  const int id = cfg ? cfg->get(Option::device_id) : -1;
  Process::current()->replace_device().connect(false, id);
  if (device_view) device_view->show_open_device_dialog();
  // Ports open but not yet saved: connect has inquired already.
  if (!pxk->names().synced() && !pxk->identity().inquiry_pending())
    pxk->inquire(id < 0 ? Emu::any_device : id);
}

}  // namespace

void PXK::incoming_setup_dump(const uint8_t* m, std::size_t length) {
  if (!m || length <= static_cast<std::size_t>(Multisetup_Dump::number_offset)) return;
  channel_.set_setup_number(m[Multisetup_Dump::number_offset]);
  const int len = static_cast<int>(length);
  if (names_.synced()) {
    setup_request.answered();
    images_.set_setup(std::make_unique<Multisetup_Dump>(len, m));
    images_.set_setup_unedited(std::make_unique<Multisetup_Dump>(len, m));
    images_.setup()->note_overlap();
    setups_.load();
    return;
  }
  sync_logf("\nThe device's current multisetup arrived (%d bytes)\n", len);
  images_.set_setup_init(std::make_unique<Multisetup_Dump>(len, m));
  images_.setup_init()->note_overlap();
}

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

void PXK::incoming_arp_dump(const uint8_t* m, std::size_t length) {
  // The dispatcher guarantees the name and the ROM id are inside the message.
  if (!m || length < 29) return;
  if (names_.synced() && !names_.window_shown()) {
    patterns_.arrived(m, length);
    return;
  }
  const int number = read14u(m + 6);
  const int rom_id = read14u(m + length - 3);
  const char* name = reinterpret_cast<const char*>(m + Arp_Pattern_Dump::name_offset);
  {
    const ROM* from = identity_.rom(identity_.slot_of_rom(rom_id));
    const std::string where = (rom_id & 0xFF) == 0 ? std::string("the user bank")
                              : from               ? "ROM " + from->name()
                                                   : "ROM id " + std::to_string(rom_id);
    sync_logf("\nArp pattern %d of %s: \"%.*s\" (%d bytes)\n ", number, where.c_str(),
              Arp_Pattern_Dump::name_length, name, static_cast<int>(length));
  }
  if (!identity_.rom(0)) return;
  if (printable(name[0]) && std::strncmp(name, "(not", 4) != 0) {
    const int slot = identity_.slot_of_rom(rom_id);
    if (slot < 0) return;
    // The pattern name fills the first 12 bytes of a 16-byte record.
    char record[name_length];
    std::memset(record, ' ', sizeof record);
    std::memcpy(record, name, Arp_Pattern_Dump::name_length);
    names_.pattern_taken(slot, number,
                         identity_.rom(slot)->set_name(arp_name_type, number, record));
    return;
  }
  // An empty slot or a name that is none ends the patterns of this ROM.
  names_.pattern_list_ended(identity_.slot_of_rom(rom_id), number);
}
