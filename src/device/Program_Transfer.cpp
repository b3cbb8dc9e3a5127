#include "device/Program_Transfer.h"

#include <cstring>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Reply_Timer.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "model/Dump_Bytes.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

namespace {

// The program number in bytes 7-8 that stands for the edit buffer.
constexpr int edit_buffer_number = 0x3FFF;
// Data packets framed around the payload: 9 header bytes, checksum, F7.
constexpr int data_header = 9;

int upload_device_id() {
  // The configured id; before one is configured the id the device answered with.
  const int configured = cfg ? cfg->get(Option::device_id) : -1;
  return configured >= 0 && configured <= 127 ? configured : current_device_id();
}

bool queue(const uint8_t* bytes, std::size_t length) {
  return midi && midi->send_sysex(bytes, length) == 1;
}

}  // namespace

// ---- Reception ---------------------------------------------------------------

void Program_Transfer::take(const uint8_t* m, std::size_t length) {
  if (!m || length < Emu::header_length + 5) return;
  const int len = static_cast<int>(length);
  const uint8_t sub = m[Emu::pos_argument];
  const bool header = sub == Dump_Sub::closed_header || sub == Dump_Sub::open_header;
  if (header && staging.received > 0) {
    // A header always begins a dump (data packets have sub-commands of
    // their own): the one in progress lost its end on the way and can never
    // be completed. Taken as its data, the header would be refused, and so
    // would every later dump.
    sync_logf(
        "Program dump: a new dump began after %d bytes of the last one; those were dropped.\n",
        staging.received);
    drop_staged();
  }
  if (staging.received + len > Program_Dump::max_length - 1) {
    // Whatever was received so far cannot become a program; dropping it lets
    // the next dump start from its header instead of overflowing as well.
    drop_staged();
    staging.failure_told = true;
    if (notices) {
      notices->message("Preset dump larger than expected!\nPlease report!");
      program_view->block_main_input(false);
    }
    return;
  }
  const bool last = !header && length <= Dump_Sub::last_packet_max;
  if (staging.received == 0) {
    if (header) {
      if (sub == Dump_Sub::closed_header) send_ack(0);
      staging.closed = sub == Dump_Sub::closed_header;
      std::memcpy(staging.bytes, m, length);
      staging.received = len;
      staging.number = read14(m + 7);
      staging.next_packet = 1;
      staging.failure_told = false;
      return;
    }
    // A data packet without a header before it is ignored; the last packet
    // of an open-loop dump that lost its beginning is the end of the reply
    // that cannot become a program.
    if (sub == Dump_Sub::open_data && last) {
      if (!staging.failure_told) report_missing_reply();
      staging.failure_told = false;
    }
    return;
  }
  const int packet = read14u(m + 7);
  if (packet != staging.next_packet) {
    // A packet went missing: the rest cannot complete the program.
    sync_logf("Program dump: packet %d did not arrive (packet %d did); the dump was dropped.\n",
              staging.next_packet, packet);
    const bool open = !staging.closed;
    drop_staged();
    // Closed loop: the device waits for an answer to this packet, the reply
    // timer reports. Open loop: the dump ends with its last packet.
    if (open && last) report_missing_reply();
    return;
  }
  if (staging.closed) {
    const uint8_t sum = Dump_Bytes::checksum(m + data_header, length - data_header - 2);
    if (sum != m[length - 2]) {
      send_nak(packet);
      return;
    }
    send_ack(packet);
  }
  std::memcpy(staging.bytes + staging.received, m, length);
  staging.received += len;
  ++staging.next_packet;
  if (length > Dump_Sub::last_packet_max) {
    staging.packet_size = len;
    return;
  }
  take_staged_program();
}

void Program_Transfer::drop_staged() {
  staging.received = 0;
  staging.packet_size = 0;
  staging.next_packet = 0;
}

void Program_Transfer::end() {
  drop_staged();
  upload_state.packet = -1;
  upload_state.closed = false;
}

void Program_Transfer::take_staged_program() {
  const int length = staging.received;
  const int packet_size = staging.packet_size > 0 ? staging.packet_size : length;
  p.take_program(staging.bytes, length, packet_size);
  drop_staged();
  p.program_taken();
}

void Program_Transfer::upload(int packet, int closed) {
  if (!p.images().edit_buffer() || !p.images().edit_buffer()->has_image()) return;
  if (closed == -1) {
    send_upload_packet(packet);
    return;
  }
  const int length = p.images().edit_buffer()->length();
  const int size = p.images().edit_buffer()->packet_size();
  if (length < Program_Dump::header_size || size <= data_header + 2) return;
  upload_state.full_packets = (length - Program_Dump::header_size) / size;
  upload_state.rest = (length - Program_Dump::header_size) % size;
  upload_state.closed = closed == 1;
  upload_state.packet = -1;
  // The resends are counted per upload: a failed one must not leave the
  // next upload fewer tries.
  nak_count = 0;
  p.images().edit_buffer()->update_checksums();
  if (upload_state.closed) arm_reply_timer(true);
  if (notices) notices->status("Uploading program...");
  send_upload_packet(0);
  if (upload_state.closed) return;
  const int last = upload_state.last_packet();
  for (int k = 1; k <= last; ++k) send_upload_packet(k);
  finish_upload();
}

void Program_Transfer::send_upload_packet(int n) {
  const int size = p.images().edit_buffer()->packet_size();
  const int last = upload_state.last_packet();
  if (n < 0 || n > last + 1) return;
  if (n == last + 1) {
    // The device acknowledged the last packet.
    if (program_view) program_view->block_main_input(false);
    send_eof();
    finish_upload();
    return;
  }
  int offset = 0;
  int count = Program_Dump::header_size;
  if (n > 0) {
    offset = Program_Dump::header_size + (n - 1) * size;
    count = n == upload_state.full_packets + 1 ? upload_state.rest : size;
  }
  uint8_t out[Emu::max_message];
  if (count <= 0 || count > static_cast<int>(sizeof out)) return;
  std::memcpy(out, p.images().edit_buffer()->bytes() + offset, count);
  out[Emu::pos_device] = static_cast<uint8_t>(upload_device_id());
  if (n == 0)
    out[Emu::pos_argument] = upload_state.closed ? Dump_Sub::closed_header : Dump_Sub::open_header;
  else
    out[Emu::pos_argument] = upload_state.closed ? Dump_Sub::closed_data : Dump_Sub::open_data;
  upload_state.offset = offset;
  upload_state.packet = n;
  queue(out, count);
}

void Program_Transfer::finish_upload() {
  const uint8_t* b = p.images().edit_buffer()->bytes();
  const bool to_edit_buffer = read14u(b + 7) == edit_buffer_number;
  upload_state.packet = -1;
  upload_state.closed = false;
  // After a bulk upload the device takes no real-time edits until it is
  // told the edit buffer again, as every program load tells it.
  send_parameter(Param::channel_rom, 0);
  if (notices)
    notices->status(to_edit_buffer ? std::string("Program loaded into edit buffer.")
                                   : "Program saved to " +
                                         p.copies().user_program_words(read14u(b + 7)) + ".");
}

void Program_Transfer::ack(int packet) {
  // Only a closed-loop upload in progress waits for ACKs.
  if (!p.images().edit_buffer() || !upload_state.closed || upload_state.packet < 0 || packet < 0)
    return;
  send_upload_packet(packet + 1);
  nak_count = 0;
}

void Program_Transfer::nak(int packet) {
  if (!upload_state.closed || upload_state.packet < 0 || packet < 0) return;
  // Only a packet that exists can be sent again; the number after the last
  // one means "all acknowledged" and must not end the upload as a success.
  const int last = upload_state.last_packet();
  if (packet > last) return;
  if (p.images().edit_buffer() && nak_count < 3) {
    send_upload_packet(packet);
    ++nak_count;
    return;
  }
  if (notices) notices->message("Closed Loop Upload failed!");
}
