#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "midi/Midi_Link.h"

class Message_Log;

// process_midi_in: empties the input ring on the GUI thread, when the
// transport's input handler runs (woken by input in the program, every
// 10 ms by the poll in tests that drive the clock). SysEx messages go to the
// device object's dispatch and into the message log; channel events move the
// on-screen controls (display only: the device has the events already) and
// are logged as "IE." lines.
class Input_Processor {
 public:
  // Takes the next entry of the input ring; false when there is none or
  // transfer is disabled.
  using Input_Reader = std::function<bool(Midi_Link::Input_Entry& entry)>;
  // One complete incoming SysEx message (E-mu or universal).
  using Sysex_Handler = std::function<void(const uint8_t* message, std::size_t length)>;
  // The device object's controller map: MIDI controller number -> control
  // index 1-15 (1-12 sliders "A" to "L", 13-15 footswitches 1-3), 0 when
  // the controller is not assigned.
  using Controller_Lookup = std::function<int(int controller)>;

  Input_Processor() = default;
  ~Input_Processor();
  Input_Processor(const Input_Processor&) = delete;
  Input_Processor& operator=(const Input_Processor&) = delete;

  // Wires a link to this processor: its poll runs process_midi_in, which
  // reads the link's input ring, and what it sends goes into the message
  // log. Undone by detach() and on destruction; a link that goes first must
  // be detached before it does.
  void attach(Midi_Link& link);
  void detach();

  void set_reader(Input_Reader reader) { reader_ = std::move(reader); }
  void set_sysex_handler(Sysex_Handler handler) { sysex_handler_ = std::move(handler); }
  void set_controller_lookup(Controller_Lookup lookup) { controller_lookup_ = std::move(lookup); }
  // The log that receives the "I." and "IE." lines (and, once attached, the
  // link's "O." and "OE." lines); the program's message log unless set.
  void set_log(Message_Log* log);

  // One poll: reads everything the ring holds. While the editor's
  // cancel_requested flag is set, one SysEx message per poll is read and
  // thrown away.
  void process_midi_in();
  // What one channel event does to the screen.
  void route_event(uint8_t status, uint8_t data1, uint8_t data2, uint8_t source);

 private:
  void take_sysex(const uint8_t* message, std::size_t length);
  void route_controller(uint8_t controller, uint8_t value);

  Midi_Link* link_ = nullptr;
  Message_Log* log_ = nullptr;
  Input_Reader reader_;
  Sysex_Handler sysex_handler_;
  Controller_Lookup controller_lookup_;
  Midi_Link::Input_Entry entry_;
};
