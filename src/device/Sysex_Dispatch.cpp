#include "device/Sysex_Dispatch.h"

#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "device/Dump_Listener.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sync_State.h"
#include "midi/Sync_Log.h"

namespace {

using Route = void (*)(const uint8_t* m, std::size_t length);

bool unsynced() { return pxk && !pxk->names().synced(); }

// A hardware configuration answering an earlier try of the request, late,
// once the names are being fetched: the request it would take the flag of
// is the synchronisation's.
bool synchronising() { return pxk && pxk->names().running(); }

void on_hardware_config(const uint8_t* m, std::size_t length) {
  if (!unsynced() || !exchange().request_pending || synchronising()) return;
  exchange().request_pending = false;
  pxk->incoming_hardware_config(m, length);
}

void on_generic_name(const uint8_t* m, std::size_t length) {
  // Names that arrive after synchronisation are not ours to store.
  if (!unsynced()) return;
  exchange().reply_received = true;
  pxk->incoming_generic_name(m, length);
}

void on_program_dump(const uint8_t* m, std::size_t length) {
  const uint8_t sub = m[Emu::pos_argument];
  if (sub < Dump_Sub::closed_header || sub > Dump_Sub::open_data) return;
  if (dump_listener) {
    dump_listener->program_packet(m, length);
    return;
  }
  if (!pxk || !exchange().request_pending) return;
  pxk->incoming_preset_dump(m, length);
  if (sub == Dump_Sub::open_data && length <= Dump_Sub::last_packet_max) {
    exchange().reply_received = true;
    exchange().request_pending = false;
  }
}

void on_arp_dump(const uint8_t* m, std::size_t length) {
  if (dump_listener) {
    dump_listener->arp_dump(m, length);
    return;
  }
  if (!pxk || !exchange().request_pending) return;
  exchange().reply_received = true;
  exchange().request_pending = false;
  pxk->incoming_arp_dump(m, length);
}

void on_setup_dump(const uint8_t* m, std::size_t length) {
  if (dump_listener) {
    dump_listener->setup_dump(m, length);
    return;
  }
  if (!pxk || !exchange().request_pending) return;
  exchange().reply_received = true;
  exchange().request_pending = false;
  pxk->incoming_setup_dump(m, length);
}

// Gives expected commands a row in the table, so that they are not reported as unrecognized.
void on_nothing(const uint8_t*, std::size_t) {}

void on_eof(const uint8_t*, std::size_t) {
  if (dump_listener) {
    dump_listener->eof();
    return;
  }
  exchange().reply_received = true;
  exchange().request_pending = false;
}

void on_cancel(const uint8_t*, std::size_t) {
  if (dump_listener) {
    dump_listener->cancel();
    return;
  }
  exchange().reply_received = true;
  exchange().request_pending = false;
  // A name request answered with CANCEL is answered all the same.
  if (pxk) {
    pxk->names().cancel_answered();
    pxk->incoming_cancel();
  }
  if (notices) {
    notices->status("Device sent CANCEL.");
    program_view->block_main_input(false);
  }
}

void on_nak(const uint8_t* m, std::size_t length) {
  if (dump_listener)
    dump_listener->nak(parse_packet_number(m, length));
  else if (pxk)
    pxk->incoming_NAK(parse_packet_number(m, length));
}

void on_ack(const uint8_t* m, std::size_t length) {
  if (dump_listener)
    dump_listener->ack(parse_packet_number(m, length));
  else if (pxk)
    pxk->incoming_ACK(parse_packet_number(m, length));
}

// One row per E-mu command we accept: the shortest message that holds every
// field its handler reads (F0 and F7 included), and the handler.
struct Emu_Route {
  uint8_t command;
  std::size_t min_length;
  Route route;
};

// The minimum follows from the last field read: setup number in byte 74, F7 in 75, so 76. For a
// pattern, the two-byte ROM id in 26-27 puts F7 in 28, so 29.
constexpr Emu_Route emu_routes[] = {
    {Cmd::hardware_config, 11, on_hardware_config},
    {Cmd::generic_name, 28, on_generic_name},  // name in bytes 11-26
    {Cmd::program_dump, 11, on_program_dump},  // sub-command, number, checksum
    {Cmd::arp_dump, 29, on_arp_dump},          // name in bytes 14-25, ROM id before F7
    {Cmd::setup_dump, 76, on_setup_dump},      // setup number in byte 74
    {Cmd::remote_control, 7, on_nothing},
    {Cmd::status_70, 7, on_nothing},
    {Cmd::eof, 7, on_eof},
    {Cmd::wait, 7, on_nothing},  // normally dropped before it gets here
    {Cmd::cancel, 7, on_cancel},
    {Cmd::nak, 9, on_nak},
    {Cmd::ack, 9, on_ack},
};

// What became of a message the editor could not use, in words, then the
// message itself.
void report(const char* what, const uint8_t* msg, std::size_t length) {
  std::string text = "\n";
  text += what;
  text += ":\n";
  text += sysex_hex(msg, length);
  text += "\n";
  sync_log(text.c_str());
}

void dispatch_emu(const uint8_t* msg, std::size_t length) {
  if (length < Emu::header_length + 1 || msg[2] != Emu::family || msg[4] != Emu::fixed) {
    report("An E-mu message this editor does not use was ignored", msg, length);
    return;
  }
  const uint8_t command = msg[Emu::pos_command];
  for (const Emu_Route& r : emu_routes) {
    if (r.command != command) continue;
    if (length < r.min_length) {
      report("A truncated E-mu message was ignored", msg, length);
      return;
    }
    r.route(msg, length);
    return;
  }
  report("An E-mu message this editor does not use was ignored", msg, length);
}

void dispatch_universal(const uint8_t* msg, std::size_t length) {
  // Bytes 3 to 5 are read below, and F7 must follow them: seven bytes at least.
  if (length < 7) return;
  if (msg[3] == Inquiry::general_information && msg[4] == Inquiry::reply &&
      msg[5] == Emu::manufacturer && unsynced())
    pxk->incoming_inquiry_data(msg, length);
}

}  // namespace

std::string sysex_hex(const uint8_t* msg, std::size_t length) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(2 * length);
  for (std::size_t i = 0; i < length; ++i) {
    text += digits[msg[i] >> 4];
    text += digits[msg[i] & 0x0F];
  }
  return text;
}

void dispatch_sysex(const uint8_t* msg, std::size_t length) {
  if (exchange().cancel_requested || !msg) return;
  if (length < 2 || length > Emu::max_message || msg[0] != Emu::sysex_start ||
      msg[length - 1] != Emu::sysex_end) {
    report("A malformed SysEx message was ignored", msg, length);
    return;
  }
  switch (msg[Emu::pos_manufacturer]) {
    case Emu::manufacturer:
      dispatch_emu(msg, length);
      break;
    case Emu::universal_non_realtime:
      dispatch_universal(msg, length);
      break;
    default:
      report("A SysEx message of another manufacturer was ignored", msg, length);
      break;
  }
  // The message may have ended the exchange a program choice was waiting
  // for. A backup or restore owns the device's answers while it runs.
  if (!dump_listener) send_held_edit_buffer_request();
}
