#include "library/Device_Restore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Setup_View.h"
#include "app/Transfer_View.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "device/Reply_Timer.h"
#include "library/Device_Transfers.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Dump_Protocol.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"

namespace {

namespace P = Dump_Protocol;
using Kind = Bank_File::Kind;

constexpr const char* title = "Restoring device";
constexpr double byte_seconds = 320e-6;  // 31250 baud, ten bits a byte
constexpr int program_names = 1;
constexpr int pattern_names = 3;
constexpr int name_length = 16;
constexpr int request_margin_ms = 50;  // as when a channel's program is requested
// The transport's ring takes a message with a three-byte entry header.
constexpr std::size_t ring_entry_header = 3;
// copy_setup sends its command and two parameter edits.
constexpr std::size_t copy_setup_bytes = 11 + 12 + 12;
// Failed items named one by one in the report before "... and N more."
constexpr std::size_t report_lines = 12;

int delay_ms() { return cfg ? cfg->get(Option::packet_delay) : 0; }

// The kinds a restore writes, in the order of its counts, with the word
// the progress window names them by.
struct Kind_Row {
  Kind kind;
  const char* word;
};
constexpr Kind_Row kind_rows[] = {
    {Kind::program, "Program"},
    {Kind::multisetup, "Multisetup"},
    {Kind::arp_pattern, "Arpeggiator pattern"},
};

int kind_index(Kind kind) {
  for (std::size_t i = 0; i < std::size(kind_rows); ++i)
    if (kind_rows[i].kind == kind) return static_cast<int>(i);
  return 0;
}

const char* progress_word(Kind kind) {
  for (const Kind_Row& row : kind_rows)
    if (row.kind == kind) return row.word;
  return "Item";
}

}  // namespace

// ---- The running restore ---------------------------------------------------------

Device_Restore* Device_Restore::running() {
  return dynamic_cast<Device_Restore*>(device_transfers().job());
}

void Device_Restore::abandon() {
  Device_Restore* r = running();
  if (!r) return;
  r->end_now();
  device_transfers().drop(r);
}

void Device_Restore::end_now() {
  if (transfer_view) transfer_view->hide_progress();
}

Device_Restore::Device_Restore(PXK& device, Restore_Plan plan)
    : Device_Job(device, title), plan_(std::move(plan)) {
  closed_ = cfg && cfg->get(Option::closed_loop_upload) != 0;
  // The configured id; before one is configured the id the device answered with.
  const int configured = cfg ? cfg->get(Option::device_id) : -1;
  device_id_ = configured >= 0 && configured <= 127 ? configured : current_device_id();
  take_device();
  show_progress(item_text(0), 0, static_cast<int>(plan_.jobs().size()));
  sync_logf("\nDevice restore: %zu items, %s loop\n", plan_.jobs().size(),
            closed_ ? "closed" : "open");
  start_timer(tick_timer, 0.0);
}

Device_Restore::~Device_Restore() = default;

// ---- The steps -------------------------------------------------------------------

void Device_Restore::timer_fired(int) {
  tick();
  if (phase_ != Phase::done) {
    repeat_timer(tick_timer, tick_seconds);
    return;
  }
  finish();
  // The report is out: nothing of this restore is left to run.
  device_transfers().drop(this);
}

void Device_Restore::tick() {
  if (device_gone_ || !device()) {
    // The device object was replaced (another device opened): nothing of
    // this restore belongs to the new one.
    device_gone_ = true;
    not_sent_ = plan_.jobs().size() - index_;
    phase_ = Phase::done;
    return;
  }
  // Handshakes are answered as soon as they are in, not at the next poll.
  if (midi) midi->poll_input_now();
  const double now = this->now();
  switch (phase_) {
    case Phase::next:
      start_next();
      break;
    case Phase::reading_setup:
      if (now >= deadline_) {
        // No answer: the editor's own image of the current multisetup is
        // what the device holds unless it was changed on the device itself.
        sync_log(
            "Device restore: the device did not send its current multisetup; the editor's copy "
            "will go back.\n");
        const Multisetup_Dump* own = device()->images().setup();
        if (own && own->bytes()) original_setup_.assign(own->bytes(), own->bytes() + own->length());
        setup_read_ = true;
        phase_ = Phase::next;
      }
      break;
    case Phase::handshake:
      if (now >= deadline_) item_failed("no answer from the device", true);
      break;
    case Phase::settling:
      if (now >= deadline_) item_written();
      break;
    case Phase::draining:
      if (now >= deadline_) phase_ = Phase::next;
      break;
    case Phase::putting_back:
      if (now >= deadline_) {
        setup_changed_ = false;
        phase_ = Phase::next;
      }
      break;
    case Phase::done:
      break;
  }
}

void Device_Restore::start_next() {
  const std::vector<Restore_Plan::Job>& jobs = plan_.jobs();
  if (!cancelled_ && !stopped_ && index_ < jobs.size() && cancel_pressed()) cancelled_ = true;
  const bool more = !cancelled_ && !stopped_ && index_ < jobs.size();
  if (!more) {
    not_sent_ = jobs.size() - index_;
    // The device's current multisetup goes back whatever ended the restore.
    if (setup_changed_)
      put_back_setup();
    else
      phase_ = Phase::done;
    return;
  }
  const Restore_Plan::Job& job = jobs[index_];
  if (setup_changed_ && job.kind != Kind::multisetup) {
    put_back_setup();
    return;
  }
  if (job.kind == Kind::multisetup && !setup_read_) {
    show_progress("Reading the current multisetup", static_cast<int>(index_),
                  static_cast<int>(jobs.size()));
    const Sysex_Message request = Build::setup_dump_request(device_id_);
    if (midi) midi->send_sysex(request.data(), request.size());
    phase_ = Phase::reading_setup;
    deadline_ = now() + reply_timer_seconds(true, true, delay_ms());
    return;
  }
  // A program's packets go out back to back in open loop; wait until the
  // transport has room for all of them.
  if (!room_for(job)) return;
  show_progress(item_text(index_), static_cast<int>(index_), static_cast<int>(jobs.size()));
  start_job(job);
}

std::string Device_Restore::item_text(std::size_t index) const {
  const std::vector<Restore_Plan::Job>& jobs = plan_.jobs();
  if (index >= jobs.size()) return "";
  const Kind kind = jobs[index].kind;
  std::size_t first = index;
  while (first > 0 && jobs[first - 1].kind == kind) --first;
  return std::string(progress_word(kind)) + " " + std::to_string(index - first + 1) + " of " +
         std::to_string(plan_.count(kind));
}

bool Device_Restore::room_for(const Restore_Plan::Job& job) const {
  std::size_t need = 0;
  for (const auto& m : job.messages) need += m.size() + ring_entry_header;
  if (job.kind == Kind::multisetup) need += copy_setup_bytes + 3 * ring_entry_header;
  // What can never fit is sent all the same and fails at the transport.
  return !midi || need > Midi_Link::ring_size || midi->output_space() >= need;
}

bool Device_Restore::send(const std::vector<uint8_t>& message, uint8_t sub_command) {
  if (message.size() <= P::pos_argument) return false;
  // Only what the line needs changes: the device id, and for programs the
  // sub-command of the loop mode. A packet's checksum covers its data bytes
  // alone, so it stays valid.
  std::vector<uint8_t> out(message);
  out[P::pos_device] = static_cast<uint8_t>(device_id_ & 0x7F);
  if (sub_command) out[P::pos_argument] = sub_command;
  return midi && midi->send_sysex(out.data(), out.size()) == 1;
}

void Device_Restore::start_job(const Restore_Plan::Job& job) {
  packet_ = -1;
  naks_ = 0;
  switch (job.kind) {
    case Kind::program:
      if (closed_) {
        send_program_packet(0);
        return;
      }
      for (std::size_t k = 0; k < job.messages.size(); ++k) {
        if (!send(job.messages[k], k == 0 ? P::open_header : P::open_data)) {
          item_failed("could not be sent");
          return;
        }
      }
      settle_for(job.bytes());
      return;
    case Kind::multisetup:
      // The device takes the dump as its current multisetup; the copy
      // command stores that under the number.
      if (!send(job.messages[0], 0)) {
        item_failed("could not be sent");
        return;
      }
      setup_changed_ = true;
      if (!copy_setup(-1, job.number)) {
        item_failed("could not be sent");
        return;
      }
      settle_for(job.bytes() + copy_setup_bytes);
      return;
    case Kind::arp_pattern:
      // A user pattern's dump names its location; the device stores it there.
      if (!send(job.messages[0], 0)) {
        item_failed("could not be sent");
        return;
      }
      settle_for(job.bytes());
      return;
    case Kind::unknown:
      break;
  }
  item_failed("not a dump of the family");
}

void Device_Restore::send_program_packet(int k) {
  const Restore_Plan::Job& job = plan_.jobs()[index_];
  packet_ = k;
  // The device answers a data packet with the number the packet carries
  // (bytes 7-8), the header with 0.
  const std::vector<uint8_t>& m = job.messages[static_cast<std::size_t>(k)];
  answer_ = k == 0 || m.size() < 9 ? 0 : (m[7] & 0x7F) + 128 * (m[8] & 0x7F);
  phase_ = Phase::handshake;
  deadline_ = now() + reply_timer_seconds(true, true, delay_ms());
  if (!send(job.messages[static_cast<std::size_t>(k)], k == 0 ? P::closed_header : P::closed_data))
    item_failed("could not be sent");
}

void Device_Restore::settle_for(std::size_t bytes) {
  phase_ = Phase::settling;
  deadline_ =
      now() + static_cast<double>(bytes) * byte_seconds + delay_ms() / 1000.0 + settle_seconds;
}

void Device_Restore::item_written() {
  const Restore_Plan::Job& job = plan_.jobs()[index_];
  ++written_[kind_index(job.kind)];
  for (int rom : job.missing_roms) {
    auto it = std::find_if(written_missing_.begin(), written_missing_.end(),
                           [rom](const Restore_Plan::Missing_Rom& m) { return m.rom >= rom; });
    if (it == written_missing_.end() || it->rom != rom)
      it = written_missing_.insert(it, Restore_Plan::Missing_Rom{rom, {}});
    it->programs.push_back(job.number);
  }
  update_names(job);
  silent_in_row_ = 0;
  ++index_;
  phase_ = Phase::next;
}

void Device_Restore::item_failed(const std::string& reason, bool silent) {
  const Restore_Plan::Job& job = plan_.jobs()[index_];
  failures_.push_back({Bank_File::item_text(job.kind, job.number), reason});
  sync_logf("Device restore: %s: %s.\n", failures_.back().item.c_str(), reason.c_str());
  silent_in_row_ = silent ? silent_in_row_ + 1 : 0;
  if (silent_in_row_ >= silent_items_to_stop) stopped_ = true;
  // A refusal carries no number: the device may still answer messages of
  // this item that were on their way (open loop sends them all at once),
  // and such an answer must not fail the next item. So the rest of the
  // item's messages get their line time before the next one starts.
  const bool all_sent = !(job.kind == Kind::program && closed_);
  const double rest = all_sent ? static_cast<double>(job.bytes()) * byte_seconds : 0.0;
  deadline_ = now() + rest + delay_ms() / 1000.0 + settle_seconds;
  ++index_;
  phase_ = Phase::draining;
}

void Device_Restore::put_back_setup() {
  show_progress("Putting back the current multisetup", static_cast<int>(index_),
                static_cast<int>(plan_.jobs().size()));
  if (original_setup_.empty() || !send(original_setup_, 0)) {
    put_back_failed_ = true;
    setup_changed_ = false;
    phase_ = Phase::next;
    return;
  }
  settle_for(original_setup_.size());
  phase_ = Phase::putting_back;
}

// ---- What the device says ------------------------------------------------------

void Device_Restore::program_packet(const uint8_t*, std::size_t) {}

void Device_Restore::setup_dump(const uint8_t* m, std::size_t length) {
  if (phase_ != Phase::reading_setup || !m) return;
  original_setup_.assign(m, m + length);
  setup_read_ = true;
  phase_ = Phase::next;
}

void Device_Restore::arp_dump(const uint8_t*, std::size_t) {}

void Device_Restore::ack(int packet) {
  if (phase_ != Phase::handshake || packet != answer_) return;
  naks_ = 0;
  const int last = static_cast<int>(plan_.jobs()[index_].messages.size()) - 1;
  if (packet_ < last) {
    send_program_packet(packet_ + 1);
    return;
  }
  // Every packet taken: the end of the dump makes the device store it. The
  // next header waits for nothing else, since the device answers it only
  // once it is ready.
  const Sysex_Message end = Build::eof(device_id_);
  if (!midi || midi->send_sysex(end.data(), end.size()) != 1) {
    item_failed("could not be sent");
    return;
  }
  item_written();
}

void Device_Restore::nak(int packet) {
  if (phase_ != Phase::handshake || packet != answer_) return;
  if (naks_ >= resends) {
    item_failed("the device refused it (NAK)");
    return;
  }
  ++naks_;
  send_program_packet(packet_);
}

void Device_Restore::eof() {}

void Device_Restore::cancel() {
  switch (phase_) {
    case Phase::handshake:
    case Phase::settling:
      item_failed("the device refused it (CANCEL)");
      break;
    case Phase::reading_setup:
      // Treated as no answer at once.
      deadline_ = 0.0;
      break;
    default:
      break;
  }
}

void Device_Restore::device_ending(PXK&) {
  if (phase_ == Phase::done) return;
  // The device object goes now (and at an exit the process with it): the
  // device gets its own multisetup back at once. A program half sent is
  // given up; the device drops it when the rest does not come.
  if (setup_changed_) {
    const bool sent =
        !original_setup_.empty() && midi &&
        midi->wait_for_output_space(
            static_cast<uint32_t>(original_setup_.size() + ring_entry_header), put_back_wait_ms) &&
        send(original_setup_, 0);
    if (!sent) put_back_failed_ = true;
    setup_changed_ = false;
  }
  // The item on its way may or may not have been taken: it is not counted
  // as written.
  if (phase_ == Phase::handshake || phase_ == Phase::settling) {
    const Restore_Plan::Job& job = plan_.jobs()[index_];
    failures_.push_back({Bank_File::item_text(job.kind, job.number),
                         "the device was closed while it was being sent"});
    ++index_;
  }
  device_gone_ = true;
  not_sent_ = plan_.jobs().size() - index_;
  phase_ = Phase::done;
  stop_listening();
}

// ---- The end ---------------------------------------------------------------------

void Device_Restore::update_names(const Restore_Plan::Job& job) {
  PXK* device = this->device();
  if (!device) return;
  ROM* user = device->identity().rom(0);
  switch (job.kind) {
    case Kind::program:
      if (user && user->set_name(program_names, job.number, job.name.c_str()))
        programs_named_ = true;
      break;
    case Kind::arp_pattern: {
      if (user && user->set_name(pattern_names, job.number, job.name.c_str()))
        patterns_named_ = true;
      // The pattern editor's pattern was overwritten: it is to show what
      // the device holds now.
      const Arp_Pattern_Dump* held = device->images().arp_pattern();
      if (held && held->has_image() && held->rom_id() == 0 && held->number() == job.number &&
          job.messages[0].size() > P::pos_device) {
        held_pattern_ = job.messages[0];
        held_pattern_[P::pos_device] = static_cast<uint8_t>(device_id_ & 0x7F);
      }
      break;
    }
    case Kind::multisetup: {
      const int names = device->identity().last_setup_index() + 1;
      if (job.number < 0 || job.number >= names) break;
      device->names().rename_setup(job.number, job.name.data());
      if (setup_view) {
        char line[16];
        std::snprintf(line, sizeof line, "%02d: ", job.number);
        setup_view->set_setup_line(job.number + 1, line + job.name);
      }
      break;
    }
    case Kind::unknown:
      break;
  }
}

void Device_Restore::finish() {
  finished_ = true;
  release_device();
  PXK* device = this->device();
  if (!device_gone_ && device) {
    if (program_view && programs_named_) program_view->refresh_user_program_browsers();
    if (program_view && patterns_named_) program_view->refresh_user_pattern_browsers();
    if (!held_pattern_.empty())
      device->images().set_arp_pattern(std::make_unique<Arp_Pattern_Dump>(
          static_cast<unsigned>(held_pattern_.size()), held_pattern_.data()));
    // After bulk uploads the device takes no real-time edits until it is
    // told the edit buffer again, as every program load tells it.
    if (index_ > 0) send_parameter(Param::channel_rom, 0);
    // The multisetup that went back makes the device load its channels'
    // programs again, some of which may be new: the editor reads the
    // basic channel's program back so that it shows what the device holds.
    if (setup_read_) {
      const bool closed_download = cfg && cfg->get(Option::closed_loop_download) != 0;
      request_edit_buffer(closed_download ? 0 : delay_ms() + request_margin_ms);
    }
  }
  sync_log(("Device restore: " + report() + "\n").c_str());
  if (notices) notices->message(report());
}

std::string Device_Restore::report() const {
  std::string text;
  if (device_gone_)
    text = "The restore stopped: the device was closed.\n";
  else if (stopped_)
    text = "The device stopped answering; the restore was stopped.\n";
  else if (cancelled_)
    text = "Restore cancelled.\n";
  const int written = written_[0] + written_[1] + written_[2];
  if (written > 0)
    text += "Restored " + Restore_Plan::counts_text(written_[0], written_[1], written_[2]) + ".";
  else
    text += "Nothing was restored.";
  if (written_[0] > 0 && !closed_)
    text += "\n(Open loop: the device does not confirm the programs it stores.)";
  if (!written_missing_.empty())
    text += "\n\n" + Restore_Plan::missing_rom_lines(written_missing_, true);
  if (!failures_.empty()) {
    std::vector<std::string> lines;
    for (const Failure& f : failures_) lines.push_back(f.item + ": " + f.reason + ".");
    text += "\n\nFailed:" + Restore_Plan::lines(lines, report_lines);
  }
  if (not_sent_ > 0)
    text += "\n\n" + std::to_string(not_sent_) + (not_sent_ == 1 ? " item was" : " items were") +
            " not sent.";
  if (put_back_failed_) text += "\n\nThe device's current multisetup could not be put back.";
  return text;
}
