/*
 * Drains the link's input ring and sorts each entry by kind. SysEx passes a manufacturer check,
 * then goes to the handler and after that to the log; channel events move the keyboard view's
 * controls and are then logged. Attaching to a link installs the callbacks that start this and
 * supply the entries, and detaching removes them. The handler, the controller map and the keyboard
 * view may each be absent, in which case that part is skipped.
 */
#include "midi/Input_Processor.h"

#include "app/Context.h"
#include "app/Keyboard_View.h"
#include "midi/Channel_Messages.h"
#include "midi/Exchange_Flags.h"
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

// The first row matching kind and zero velocity decides. A note on with velocity 0 from the
// controller keyboard gives -2, while a real note off from there gives -3.
constexpr Note_Delta note_deltas[] = {
    {Midi_Status::note_on, false, +1, +2},
    {Midi_Status::note_on, true, -1, -2},
    {Midi_Status::note_off, false, -1, -3},
    {Midi_Status::note_off, true, -1, -3},
};

// Controllers that move a control of their own unless the controller map
// claims them.
struct Fixed_Controller {
  uint8_t controller;
  void (Keyboard_View::*show)(int value);
};

constexpr Fixed_Controller fixed_controllers[] = {
    {Controller::modulation, &Keyboard_View::set_mod_wheel},
    {Controller::channel_volume, &Keyboard_View::set_channel_volume},
    {Controller::pan, &Keyboard_View::set_channel_pan},
};

// Status, two data bytes and the source, in that order.
constexpr uint8_t event_length = 4;

}  // namespace

Input_Processor::~Input_Processor() { detach(); }

void Input_Processor::attach(Midi_Link& link) {
  // Releases the earlier link first, or its handler would go on calling this object.
  detach();
  link_ = &link;
  reader_ = [&link](Midi_Link::Input_Entry& entry) { return link.read_input(entry); };
  link.set_input_handler([this] { process_midi_in(); });
  link.set_logger(log_ ? log_ : &message_log());
}

void Input_Processor::detach() {
  // With no link attached, a reader given through set_reader stays in place.
  if (!link_) return;
  link_->set_input_handler(nullptr);
  link_->set_logger(nullptr);
  link_ = nullptr;
  reader_ = nullptr;
}

void Input_Processor::set_log(Message_Log* log) {
  log_ = log;
  if (link_) link_->set_logger(log_ ? log_ : &message_log());
}

void Input_Processor::process_midi_in() {
  if (!reader_) return;
  Message_Log& log = log_ ? *log_ : message_log();
  while (reader_(entry_)) {
    if (entry_.sysex) {
      // The entry has already left the ring, so breaking here discards it and leaves the rest for
      // the next poll.
      if (exchange().cancel_requested) break;
      take_sysex(entry_.bytes, entry_.length);
    } else {
      // A shorter entry lacks the source byte and is skipped, without ending the loop.
      if (entry_.length < event_length) continue;
      const uint8_t* e = entry_.bytes;
      route_event(e[0], e[1], e[2], e[3]);
      log.log_event_in(e[0], e[1], e[2]);
    }
  }
}

void Input_Processor::take_sysex(const uint8_t* message, std::size_t length) {
  if (length == 0) return;
  if (length >= 2 && message[1] != Midi::emu_manufacturer &&
      message[1] != Midi::universal_non_real_time) {
    sync_log("\nA SysEx message of another manufacturer was ignored:\n");
    sync_log_hex(message, length);
    sync_log("\n");
    return;
  }
  if (sysex_handler_) sysex_handler_(message, length);
  (log_ ? *log_ : message_log()).log_sysex(message, length, 1);
}

void Input_Processor::route_event(uint8_t status, uint8_t data1, uint8_t data2, uint8_t source) {
  if (!keyboard_view) return;
  // Keeps both values in 0 to 127, the range of MIDI data bytes.
  data1 &= 0x7F;
  data2 &= 0x7F;
  const uint8_t kind = status & Midi_Status::kind_mask;
  switch (kind) {
    case Midi_Status::note_on:
    case Midi_Status::note_off:
      for (const Note_Delta& d : note_deltas) {
        if (d.kind != kind || d.zero_velocity != (data2 == 0)) continue;
        keyboard_view->note_state(data1, source ? d.from_controller : d.from_device);
        return;
      }
      return;
    case Midi_Status::pitch_bend:
      // The low seven bits come first: data 0 and 64 give 0 + 128 * 64 = 8192, the wheel at rest.
      keyboard_view->set_pitch_wheel(data1 + 128 * data2);
      return;
    case Midi_Status::control_change:
      route_controller(data1, data2);
      return;
    default:
      return;
  }
}

void Input_Processor::route_controller(uint8_t controller, uint8_t value) {
  // 0, also used when there is no map, lies outside both ranges below and so leads to the fixed
  // controllers.
  const int control = controller_lookup_ ? controller_lookup_(controller) : 0;
  if (control >= Control::first_slider && control <= Control::last_slider) {
    keyboard_view->set_controller_slider(control, value);
    return;
  }
  if (control >= Control::first_footswitch && control <= Control::last_footswitch) {
    // Control 13 becomes footswitch 1 and 15 becomes 3; value 63 is off, 64 is on.
    keyboard_view->set_footswitch(control - Control::first_footswitch + 1,
                                  value >= Controller::switch_on);
    return;
  }
  for (const Fixed_Controller& f : fixed_controllers)
    if (f.controller == controller) (keyboard_view.get()->*f.show)(value);
}
