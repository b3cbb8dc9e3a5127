#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The MIDI driver under Midi_Link: RtMidi for real ports, the loopback driver
// for tests and the built-in simulated synthesizer. A driver hands over whole
// messages as it received them; Midi_Link feeds them byte by byte to its own
// SysEx assembly, so message boundaries of the driver do not matter.

class Midi_In_Stream {
 public:
  virtual ~Midi_In_Stream() = default;
  // Takes the next message (or fragment) the driver received, copying at most
  // capacity bytes; false when nothing is waiting. Called on the timer thread:
  // must not block, and must not allocate once the stream is open.
  virtual bool read(uint8_t* buffer, std::size_t capacity, std::size_t& length) = 0;
  // Asks the stream to call wake each time a message has arrived and can be
  // read, so that an idle reader may sleep instead of polling. Called once,
  // right after opening and before the first read; wake runs on whatever
  // thread the driver receives on and must be quick and lock-free. False
  // when the stream cannot do this: its reader must then keep polling.
  virtual bool set_wakeup(std::function<void()> wake) {
    (void)wake;
    return false;
  }
};

class Midi_Out_Stream {
 public:
  virtual ~Midi_Out_Stream() = default;
  // Writes one whole message (a SysEx message or a channel event). Called on
  // the timer thread. On failure returns false and fills error.
  virtual bool write(const uint8_t* data, std::size_t length, std::string& error) = 0;
};

class Midi_Driver {
 public:
  virtual ~Midi_Driver() = default;
  // Port names as shown to the user, in driver order.
  virtual std::vector<std::string> input_names() = 0;
  virtual std::vector<std::string> output_names() = 0;
  // Opens by index into the lists above; null with error filled on failure.
  virtual std::unique_ptr<Midi_In_Stream> open_input(int index, std::string& error) = 0;
  virtual std::unique_ptr<Midi_Out_Stream> open_output(int index, std::string& error) = 0;
  // Why a MIDI system lists no ports today, for the user, one line each
  // beginning with the system's label as the port names do ("JACK: the
  // JACK server does not answer."). Empty when nothing is wrong.
  virtual std::vector<std::string> problems() { return {}; }
};
