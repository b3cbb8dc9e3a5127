#pragma once

#include <cstddef>
#include <cstdint>

// Where Midi_Link reports what it sends, for the message log and the byte
// traces. Called on the GUI thread, after the message has been queued.
class Midi_Logger {
 public:
  virtual ~Midi_Logger() = default;
  // direction: 1 incoming, 0 outgoing. Midi_Link itself reports only
  // outgoing SysEx (from send_sysex); the input poll reports incoming ones.
  virtual void log_sysex(const uint8_t* message, std::size_t length, int direction) = 0;
  // An event queued by send_event, status with its channel.
  virtual void log_event_out(uint8_t status, uint8_t data1, uint8_t data2) = 0;
};
