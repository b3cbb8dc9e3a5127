/*
 * Sends one program image packet by packet and keeps the state of that exchange. In open loop,
 * start posts every packet and ends at once; in closed loop it posts the header, and the ack and
 * nak calls then move the upload on and rearm the timer. sent_ ties the methods together: it is
 * the packet awaiting a reply, or -1 when nothing runs. Success, refusal, cancel and timeout all
 * finish in end.
 */
#include "library/Program_Upload.h"

#include <algorithm>

#include "app/Context.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/Reply_Timer.h"
#include "library/Midi_Outbox.h"
#include "model/Dump_Bytes.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

namespace {
constexpr std::size_t number_pos = 7;
// Data packets: 9 bytes before the payload, the checksum and F7 after it.
constexpr std::size_t data_header = 9;
constexpr int resends = 3;
}  // namespace

Program_Upload::Program_Upload(Midi_Outbox& out) : out_(out) {}

Program_Upload::~Program_Upload() { stop_timer(); }

bool Program_Upload::start(const uint8_t* image, std::size_t length, int packet_size, int number,
                           bool closed, int packet_delay_ms) {
  // A packet must be longer than its 9 + 2 framing bytes, so 12 is the smallest size taken.
  if (!image || length < static_cast<std::size_t>(Program_Dump::header_size) ||
      length > static_cast<std::size_t>(Program_Dump::max_length) ||
      packet_size <= static_cast<int>(data_header + 2))
    return false;
  image_.assign(image, image + length);
  image_[number_pos] = lo7(number);
  image_[number_pos + 1] = hi7(number);
  packet_size_ = packet_size;
  closed_ = closed;
  packet_delay_ms_ = packet_delay_ms;
  naks_ = 0;
  if (!closed_) {
    for (int k = 0; k <= last_packet(); ++k) send(k);
    out_.pump();
    // In open loop on_end has already run when start returns.
    end(true);
    return true;
  }
  send(0);
  out_.pump();
  arm_timer();
  return true;
}

int Program_Upload::last_packet() const {
  const int payload = static_cast<int>(image_.size()) - Program_Dump::header_size;
  // Rounds up to count a shorter last packet: 250 payload bytes in packets of 100 give (250 + 99)
  // / 100 = 3.
  return (payload + packet_size_ - 1) / packet_size_;
}

void Program_Upload::send(int k) {
  std::size_t offset = 0;
  std::size_t count = Program_Dump::header_size;
  if (k > 0) {
    offset = Program_Dump::header_size + static_cast<std::size_t>(k - 1) * packet_size_;
    if (offset >= image_.size()) return;
    count = std::min(static_cast<std::size_t>(packet_size_), image_.size() - offset);
  }
  Sysex_Message m(image_.begin() + static_cast<long>(offset),
                  image_.begin() + static_cast<long>(offset + count));
  m[Emu::pos_device] = static_cast<uint8_t>(current_device_id() & 0x7F);
  if (k == 0) {
    m[Emu::pos_argument] = closed_ ? Dump_Sub::closed_header : Dump_Sub::open_header;
  } else {
    m[Emu::pos_argument] = closed_ ? Dump_Sub::closed_data : Dump_Sub::open_data;
    // Edits changed the payload since the image was received.
    if (count >= data_header + 2)
      m[count - 2] = Dump_Bytes::checksum(m.data() + data_header, count - data_header - 2);
  }
  sent_ = k;
  out_.post(std::move(m));
}

void Program_Upload::ack(int packet) {
  // A reply to another packet than the one outstanding, such as a second ACK, must not move the
  // upload on.
  if (!closed_ || sent_ < 0 || packet != sent_) return;
  naks_ = 0;
  if (packet >= last_packet()) {
    out_.post(Build::eof(current_device_id()));
    out_.pump();
    end(true);
    return;
  }
  send(packet + 1);
  out_.pump();
  arm_timer();
}

void Program_Upload::nak(int packet) {
  if (!closed_ || sent_ < 0 || packet != sent_) return;
  // The count is per packet, as ack clears it: three NAKs each bring a resend, the fourth ends the
  // upload.
  if (naks_ >= resends) {
    end(false);
    return;
  }
  ++naks_;
  send(packet);
  out_.pump();
  arm_timer();
}

void Program_Upload::cancel() {
  if (sent_ >= 0) end(false);
}

void Program_Upload::end(bool ok) {
  stop_timer();
  // Cleared before on_end runs, so the callback finds the upload no longer running.
  sent_ = -1;
  // After a bulk upload the device takes no real-time edits until it is
  // told the edit buffer again, as every program load tells it.
  if (ok) {
    out_.post(Build::parameter(current_device_id(), Param::channel_rom, 0));
    out_.pump();
  }
  if (on_end) on_end(ok);
}

void Program_Upload::arm_timer() {
  stop_timer();
  if (!scheduler) return;
  scheduler_ = scheduler;
  scheduler_->add_timeout(reply_timer_seconds(true, closed_, packet_delay_ms_),
                          &Program_Upload::timeout, this);
}

void Program_Upload::stop_timer() {
  // If the current scheduler is not the one the timer was set on, the stored pointer is not
  // followed.
  if (scheduler_ && scheduler_ == scheduler)
    scheduler_->remove_timeout(&Program_Upload::timeout, this);
  scheduler_ = nullptr;
}

void Program_Upload::timeout(void* self) {
  auto* u = static_cast<Program_Upload*>(self);
  // Cleared first, so that stop_timer, called from end, does not remove the timeout now running.
  u->scheduler_ = nullptr;
  if (u->sent_ >= 0) u->end(false);
}
