#include "midi/Input_Processor.h"

#include <algorithm>

#include "app/Context.h"
#include "app/Scheduler.h"
#include "app/User_Interface.h"
#include "midi/Channel_Messages.h"
#include "midi/Message_Log.h"
#include "midi/Midi_Message.h"
#include "midi/Sync_Log.h"

namespace {

// Key-state deltas of the pianos for the three kinds of note event, from the
// device input and from the controller keyboard.
struct Note_Delta {
  uint8_t kind;
  bool zero_velocity;  // note on with velocity 0 (a note off in disguise)
  int from_device;
  int from_controller;
};

constexpr Note_Delta note_deltas[] = {
    {Status::note_on, false, +1, +2},
    {Status::note_on, true, -1, -2},
    {Status::note_off, false, -1, -3},
    {Status::note_off, true, -1, -3},
};

// Controllers that move a control of their own unless the controller map
// claims them.
struct Fixed_Controller {
  uint8_t controller;
  void (User_Interface::*show)(int value);
};

constexpr Fixed_Controller fixed_controllers[] = {
    {Controller::modulation, &User_Interface::set_mod_wheel},
    {Controller::channel_volume, &User_Interface::set_channel_volume},
    {Controller::pan, &User_Interface::set_channel_pan},
};

constexpr uint8_t ring_header_length = 3;
constexpr uint8_t event_length = 4;

}  // namespace

Input_Processor::Input_Processor(Input_Source* source) : source_(source), log_(&message_log()) {}

Input_Processor::~Input_Processor() { stop(); }

void Input_Processor::set_log(Message_Log* log) { log_ = log ? log : &message_log(); }

void Input_Processor::start() {
  if (scheduler && !scheduler->has_timeout(process_midi_in, this))
    scheduler->add_timeout(0.0, process_midi_in, this);
}

void Input_Processor::stop() {
  if (scheduler) scheduler->remove_timeout(process_midi_in, this);
}

void Input_Processor::poll() {
  if (!source_) return;
  while (source_->transfer_enabled() && source_->read_space() > 0) {
    uint8_t header[ring_header_length];
    source_->peek(header, 1);
    if (header[0] == Midi::sysex_start) {
      if (source_->peek(header, ring_header_length) < ring_header_length) break;
      const std::size_t length = header[1] * 128u + header[2];
      // Producers write whole entries; an entry not complete yet is left for
      // the next poll.
      if (length <= receive_capacity && source_->read_space() < ring_header_length + length) break;
      source_->read(header, ring_header_length);
      if (length > receive_capacity) {
        discard(length);
        continue;
      }
      source_->read(receive_, length);
      if (cancel_check_ && cancel_check_()) break;
      take_sysex(receive_, length);
    } else {
      uint8_t event[event_length];
      if (source_->read_space() < event_length) break;
      source_->read(event, event_length);
      route_event(event[0], event[1], event[2], event[3]);
      log_->log_event_in(event[0], event[1], event[2]);
    }
  }
}

void Input_Processor::take_sysex(const uint8_t* message, std::size_t length) {
  if (length == 0) return;
  if (length >= 2 && message[1] != Midi::emu_manufacturer &&
      message[1] != Midi::universal_non_real_time) {
    sync_log("\nprocess_midi_in: Received unknown sysex:\n");
    sync_log_hex(message, length);
    sync_log("\n");
    return;
  }
  if (sysex_handler_) sysex_handler_(message, length);
  log_->log_sysex(message, length, 1);
}

void Input_Processor::discard(std::size_t length) {
  // Only a broken producer writes such an entry; drop what the ring holds of
  // it so that the input does not stall behind it.
  sync_logf("\nprocess_midi_in: Dropped an incoming sysex entry of %zu bytes (longer than %zu).\n",
            length, receive_capacity);
  std::size_t left = length;
  while (left > 0) {
    const std::size_t got = source_->read(receive_, std::min(left, receive_capacity));
    if (got == 0) break;
    left -= got;
  }
}

void Input_Processor::route_event(uint8_t status, uint8_t data1, uint8_t data2, uint8_t source) {
  if (!ui) return;
  data1 &= 0x7F;
  data2 &= 0x7F;
  const uint8_t kind = status & Status::kind_mask;
  switch (kind) {
    case Status::note_on:
    case Status::note_off:
      for (const Note_Delta& d : note_deltas) {
        if (d.kind != kind || d.zero_velocity != (data2 == 0)) continue;
        ui->note_state(data1, source ? d.from_controller : d.from_device);
        return;
      }
      return;
    case Status::pitch_bend:
      ui->set_pitch_wheel(data1 + 128 * data2);
      return;
    case Status::control_change:
      route_controller(data1, data2);
      return;
    default:
      return;
  }
}

void Input_Processor::route_controller(uint8_t controller, uint8_t value) {
  const int control = controller_lookup_ ? controller_lookup_(controller) : 0;
  if (control >= Control::first_slider && control <= Control::last_slider) {
    ui->set_controller_slider(control, value);
    return;
  }
  if (control >= Control::first_footswitch && control <= Control::last_footswitch) {
    ui->set_footswitch(control - Control::first_footswitch + 1, value >= Controller::switch_on);
    return;
  }
  for (const Fixed_Controller& f : fixed_controllers)
    if (f.controller == controller) (ui->*f.show)(value);
}

void process_midi_in(void* data) {
  auto* processor = static_cast<Input_Processor*>(data);
  if (!processor) return;
  processor->poll();
  if (processor->source() && processor->source()->timer_running() && scheduler)
    scheduler->repeat_timeout(Input_Processor::poll_interval, process_midi_in, data);
}
