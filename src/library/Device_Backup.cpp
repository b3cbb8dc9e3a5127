#include "library/Device_Backup.h"

#include <string>
#include <utility>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "device/Emu_Messages.h"
#include "device/Emu_Protocol.h"
#include "device/PXK.h"
#include "device/Reply_Timer.h"
#include "library/Device_Transfers.h"
#include "library/Midi_Outbox.h"
#include "library/Program_Reception.h"
#include "library/Program_Upload.h"
#include "midi/Channel_Messages.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "model/Program_Arrivals.h"
#include "model/Program_Dump.h"

namespace {

constexpr const char* progress_title = "Backing up device";
// The program number in bytes 7-8 that stands for the edit buffer.
constexpr int edit_buffer_number = -1;
constexpr std::size_t number_pos = 7;
constexpr int control_change = Midi_Status::control_change;
constexpr int program_change = Midi_Status::program_change;
constexpr int bank_select = Controller::bank_select;
constexpr int bank_select_low = Controller::bank_select_low;
constexpr int user_bank_rom = 0;
// In open loop the device needs its packet delay and a little more after a
// program change before it can send the program.
constexpr int program_change_margin_ms = 50;

bool queue(const uint8_t* bytes, std::size_t length) {
  return midi && midi->send_sysex(bytes, length) == 1;
}
bool queue(const Sysex_Message& m) { return queue(m.data(), m.size()); }

std::string plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// ---- The running backup ------------------------------------------------------------

Device_Backup* Device_Backup::current() {
  return dynamic_cast<Device_Backup*>(device_transfers().job());
}

void Device_Backup::abandon() {
  if (Device_Backup* b = current()) b->end_now();
}

void Device_Backup::end_now() {
  if (!running()) return;
  stop_sending();
  end_abandoned();
}

void Device_Backup::device_ending(PXK& device) {
  if (!running()) return;
  stop_sending();
  if (touched_) put_back_now(device);
  end_abandoned();
}

void Device_Backup::stop_sending() {
  stop_timers();
  // Nothing may end the backup from here on but the caller.
  phase_ = Phase::done;
  outbox_.clear();
  upload_.on_end = nullptr;
  upload_.cancel();
}

void Device_Backup::put_back_now(const PXK& device) {
  // The device object goes now (and at an exit the process with it): what
  // the normal end sends goes into the transport at once, and the edit
  // buffer open loop, as no handshake can be waited for any more.
  post_put_back(device);
  const Program_Dump* edit = device.images().edit_buffer();
  if (edit && edit->has_image())
    upload_.start(edit->bytes(), static_cast<std::size_t>(edit->length()), edit->packet_size(),
                  edit_buffer_number, false, packet_delay_ms_);
  if (!outbox_.flush(put_back_wait_ms))
    sync_log("Device backup: what the backup changed on the device could not all be put back.\n");
}

void Device_Backup::end_abandoned() {
  stop_listening();
  phase_ = Phase::done;
  outcome_ = Outcome::failed;
  report_ = "Backup abandoned; nothing was written.";
  sync_log(("Device backup: " + report_ + "\n").c_str());
  leave_screen();
}

Device_Backup::Device_Backup(PXK& device, std::string path)
    : Device_Job(device, progress_title), path_(std::move(path)) {
  model_ = device.identity().model_name();
  programs_ =
      device.identity().user_program_count() > 0 ? device.identity().user_program_count() : 0;
  setups_ = device.identity().last_setup_index() + 1;
  total_ = 1 + programs_ + setups_ + user_patterns;
  closed_download_ = cfg && cfg->get(Option::closed_loop_download) != 0;
  closed_upload_ = cfg && cfg->get(Option::closed_loop_upload) != 0;
  packet_delay_ms_ = cfg ? cfg->get(Option::packet_delay) : 0;
  outbox_.on_sent = [this] {
    if (finish_when_sent_ && phase_ == Phase::restoring) finish();
  };
}

Device_Backup::~Device_Backup() = default;

void Device_Backup::begin() {
  take_device();
  // The device's edit buffer is replaced on the way (a multisetup loaded
  // selects its channel's program): muted layers get their real volume back
  // first, as before any other replacement of it.
  if (PXK* d = device()) d->mutes().restore();
  step_ = Step::current_setup;
  index_ = 0;
  request_item();
}

PXK* Device_Backup::live_device() {
  PXK* d = device();
  if (d && midi) return d;
  end_now();
  return nullptr;
}

// ---- Items -----------------------------------------------------------------------

int Device_Backup::step_count(Step step) const {
  switch (step) {
    case Step::current_setup:
      return 1;
    case Step::program:
      return programs_;
    case Step::setup:
      return setups_;
    case Step::pattern:
      return user_patterns;
    case Step::end:
      break;
  }
  return 0;
}

std::string Device_Backup::item_label() const {
  const std::string of = " of " + std::to_string(step_count(step_));
  switch (step_) {
    case Step::current_setup:
      return "Current multisetup";
    case Step::program:
      return "Program " + std::to_string(index_) + of;
    case Step::setup:
      return "Multisetup " + std::to_string(index_) + of;
    case Step::pattern:
      return "Arpeggiator pattern " + std::to_string(index_) + of;
    case Step::end:
      break;
  }
  return "";
}

std::string Device_Backup::item_name() const {
  switch (step_) {
    case Step::current_setup:
      return "the current multisetup";
    case Step::program:
      return Bank_File::item_text(Bank_File::Kind::program, index_);
    case Step::setup:
      return Bank_File::item_text(Bank_File::Kind::multisetup, index_);
    case Step::pattern:
      return Bank_File::item_text(Bank_File::Kind::arp_pattern, index_);
    case Step::end:
      break;
  }
  return "";
}

void Device_Backup::request_item() {
  ++try_;
  reception_.reset();
  mismatch_.clear();
  if (try_ == 1) show_progress(item_label(), done_, total_);
  if (step_ == Step::program && fallback_) {
    // The program is selected on the basic channel, and its edit buffer
    // asked for; in open loop the device needs a moment after the change.
    const PXK* d = device();
    const int channel = d && d->channel().basic_channel() >= 0 ? d->channel().basic_channel() : 0;
    midi->send_event(control_change, bank_select, user_bank_rom, channel);
    midi->send_event(control_change, bank_select_low, index_ / 128, channel);
    midi->send_event(program_change, index_ % 128, 0, channel);
    touched_ = true;
    if (!closed_download_) {
      waiting_ = true;
      start_timer(request_timer, (packet_delay_ms_ + program_change_margin_ms) / 1000.0);
      return;
    }
  }
  send_request();
}

void Device_Backup::timer_fired(int timer) {
  if (!live_device()) return;
  if (timer == reply_timer)
    timed_out();
  else if (phase_ == Phase::fetching)
    send_request();
}

void Device_Backup::send_request() {
  const int device = current_device_id();
  switch (step_) {
    case Step::current_setup:
      queue(Build::setup_dump_request(device));
      break;
    case Step::program:
      queue(Build::program_request(device, fallback_ ? edit_buffer_number : index_,
                                   closed_download_));
      break;
    case Step::setup:
      // The device loads the stored multisetup into its current one, and
      // sends that.
      copy_setup(index_, -1);
      touched_ = true;
      queue(Build::setup_dump_request(device));
      break;
    case Step::pattern:
      queue(Build::arp_dump_request(device, index_, user_bank_rom));
      break;
    case Step::end:
      return;
  }
  waiting_ = true;
  arm_timer(false);
}

void Device_Backup::item_kept() {
  waiting_ = false;
  stop_timers();
  ++done_;
  try_ = 0;
  next_item();
}

void Device_Backup::next_item() {
  ++index_;
  while (step_ != Step::end && index_ >= step_count(step_)) {
    step_ = static_cast<Step>(static_cast<int>(step_) + 1);
    index_ = 0;
  }
  if (step_ == Step::end) {
    begin_restore();
    return;
  }
  // The user's Cancel is heard between items.
  if (cancel_pressed()) {
    outcome_ = Outcome::cancelled;
    report_ = "Backup cancelled. " + fetched_text(true) + "; nothing was written.";
    begin_restore();
    return;
  }
  request_item();
}

void Device_Backup::item_bad(const std::string& reason) {
  waiting_ = false;
  stop_timers();
  if (try_ < tries) {
    request_item();
    return;
  }
  fail(reason);
}

void Device_Backup::use_fallback() {
  // This device serves its edit buffer only: the rest of the bank goes that
  // way too, without a time-out per program.
  fallback_ = true;
  waiting_ = false;
  stop_timers();
  --try_;  // the same try, the other way
  request_item();
}

void Device_Backup::arm_timer(bool upload) {
  start_timer(reply_timer, reply_timer_seconds(upload, closed_download_, packet_delay_ms_));
}

void Device_Backup::timed_out() {
  if (phase_ != Phase::fetching || !waiting_) return;
  if (step_ == Step::program && !fallback_ && !reception_.header_seen()) {
    use_fallback();
    return;
  }
  if (!mismatch_.empty())
    item_bad(mismatch_);
  else
    item_bad(reception_.header_seen() ? "the dump stopped short" : "no reply from the device");
}

// ---- Dumps from the device ---------------------------------------------------------

void Device_Backup::program_packet(const uint8_t* m, std::size_t length) {
  PXK* d = live_device();
  if (!d || phase_ != Phase::fetching || !waiting_ || step_ != Step::program) return;
  switch (reception_.packet(m, length, fallback_ ? edit_buffer_number : index_)) {
    case Program_Reception::Result::ignored:
      return;  // a data packet before any header belongs to no dump we asked for
    case Program_Reception::Result::more:
      arm_timer(false);
      return;
    case Program_Reception::Result::bad:
      item_bad(reception_.reason());
      return;
    case Program_Reception::Result::complete:
      break;
  }
  std::vector<uint8_t> dump = reception_.take();
  if (fallback_) {
    // The edit buffer's dump, kept as the program it is: its number in the
    // header, so that the file puts it back where it came from.
    dump[number_pos] = lo7(index_);
    dump[number_pos + 1] = hi7(index_);
  }
  program_arrived(dump.data(), dump.size(), Program_Origin::backup, d->source_name());
  bank_.add({Bank_File::Kind::program, index_, std::move(dump)});
  ++fetched_.programs;
  item_kept();
}

void Device_Backup::setup_dump(const uint8_t* m, std::size_t length) {
  if (!live_device()) return;
  if (phase_ != Phase::fetching || !waiting_) return;
  if (step_ != Step::current_setup && step_ != Step::setup) return;
  if (length < Bank_File::setup_length_min) {
    item_bad("wrong length");
    return;
  }
  if (step_ == Step::current_setup) {
    initial_setup_.assign(m, m + length);
    item_kept();
    return;
  }
  // A dump of another number is not the answer to this request (a late
  // answer to an earlier one, say): the right one may still come.
  if (m[Bank_File::setup_number_offset] != index_) {
    mismatch_ = "the device sent multisetup " + std::to_string(m[Bank_File::setup_number_offset]);
    return;
  }
  bank_.add({Bank_File::Kind::multisetup, index_, std::vector<uint8_t>(m, m + length)});
  ++fetched_.multisetups;
  item_kept();
}

void Device_Backup::arp_dump(const uint8_t* m, std::size_t length) {
  if (!live_device()) return;
  if (phase_ != Phase::fetching || !waiting_ || step_ != Step::pattern) return;
  if (length < Bank_File::pattern_length_min) {
    item_bad("wrong length");
    return;
  }
  const int number = read14u(m + Emu::pos_argument);
  const int rom = read14u(m + length - 3);
  if (number != index_ || rom != user_bank_rom) {
    mismatch_ = "the device sent " +
                (rom == user_bank_rom ? Bank_File::item_text(Bank_File::Kind::arp_pattern, number)
                                      : "a pattern of ROM " + std::to_string(rom));
    return;
  }
  bank_.add({Bank_File::Kind::arp_pattern, index_, std::vector<uint8_t>(m, m + length)});
  ++fetched_.patterns;
  item_kept();
}

void Device_Backup::eof() {
  // The end of a closed-loop download: its last packet has been taken already.
}

void Device_Backup::cancel() {
  if (!live_device()) return;
  if (phase_ == Phase::restoring) {
    upload_.cancel();
    return;
  }
  if (phase_ != Phase::fetching || !waiting_) return;
  if (step_ == Step::program && !fallback_ && !reception_.header_seen()) {
    use_fallback();
    return;
  }
  // A device that gives a dump up after our refusals of a packet has sent a
  // packet with a bad checksum over and over.
  if (reception_.refused_packet())
    item_bad("bad checksum");
  else
    item_bad(reception_.header_seen() ? "the device cancelled the dump"
                                      : "the device refused the request");
}

// ---- The end -------------------------------------------------------------------------

void Device_Backup::fail(const std::string& reason) {
  outcome_ = Outcome::failed;
  failure_ = reason;
  report_ = "Backup failed at " + item_name() + ": " + reason + ".\n" + fetched_text(true) +
            "; nothing was written.";
  begin_restore();
}

void Device_Backup::begin_restore() {
  stop_timers();
  waiting_ = false;
  phase_ = Phase::restoring;
  if (!touched_) {
    finish();
    return;
  }
  const PXK* d = live_device();
  if (!d) return;
  post_put_back(*d);
  // Then the editor's edit buffer, unsaved edits and all, into the device's.
  const Program_Dump* edit = d->images().edit_buffer();
  upload_.on_end = [this](bool ok) {
    if (!ok) restore_problem_ = true;
    finish_when_sent_ = true;
    outbox_.pump();
  };
  if (edit && edit->has_image() &&
      upload_.start(edit->bytes(), static_cast<std::size_t>(edit->length()), edit->packet_size(),
                    edit_buffer_number, closed_upload_, packet_delay_ms_))
    return;
  finish_when_sent_ = true;
  outbox_.pump();
}

void Device_Backup::post_put_back(const PXK& device) {
  // The device's current multisetup as it was, in one message, as at the
  // end of a synchronisation.
  if (!initial_setup_.empty()) outbox_.post(initial_setup_);
  if (fallback_ && device.channel().basic_channel() >= 0 && device.channel().channel_rom() >= 0 &&
      device.channel().channel_program() >= 0) {
    const int channel = device.channel().basic_channel();
    outbox_.post_event(control_change, bank_select, device.channel().channel_rom(), channel);
    outbox_.post_event(control_change, bank_select_low, device.channel().channel_program() / 128,
                       channel);
    outbox_.post_event(program_change, device.channel().channel_program() % 128, 0, channel);
  }
}

void Device_Backup::ack(int packet) {
  if (!live_device() || phase_ != Phase::restoring) return;
  upload_.ack(packet);
}

void Device_Backup::nak(int packet) {
  if (!live_device() || phase_ != Phase::restoring) return;
  upload_.nak(packet);
}

void Device_Backup::finish() {
  outbox_.clear();
  finish_when_sent_ = false;
  phase_ = Phase::done;
  release_device();
  if (outcome_ == Outcome::running) {
    if (write_file()) {
      outcome_ = Outcome::written;
      report_ = "Backed up " + fetched_text(false) + " to\n" + path_;
    } else {
      outcome_ = Outcome::failed;
      report_ = "The backup was not written. " + fetched_text(true) + ".";
    }
  }
  if (restore_problem_) report_ += "\nThe device's edit buffer could not be put back.";
  report_end();
  if (when_done_) {
    // The saver may start what the question before it held back: the
    // callback is taken first, so that it runs once.
    std::function<void(bool)> done = std::move(when_done_);
    when_done_ = nullptr;
    done(outcome_ == Outcome::written);
  }
}

void Device_Backup::report_end() {
  if (!notices) return;
  switch (outcome_) {
    case Outcome::written:
      if (bank_save_) {
        notices->status("Bank saved to " + path_);
        break;
      }
      notices->status("Backup written.");
      notices->message(report_);
      break;
    case Outcome::cancelled:
      notices->status(bank_save_ ? "Bank not saved: cancelled." : "Backup cancelled.");
      notices->message(report_);
      break;
    case Outcome::failed:
    case Outcome::running:
      notices->status(bank_save_ ? "Bank not saved." : "Backup failed.");
      notices->alert(report_);
      break;
  }
}

std::string Device_Backup::fetched_text(bool fetched) const {
  return (fetched ? "Fetched " : "") + plural(fetched_.programs, "program", "programs") + ", " +
         plural(fetched_.multisetups, "multisetup", "multisetups") + ", " +
         plural(fetched_.patterns, "pattern", "patterns");
}
