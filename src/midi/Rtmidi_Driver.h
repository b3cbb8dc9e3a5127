#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "midi/Midi_Driver.h"

// The driver for real MIDI ports, through RtMidi. It lists the ports of every
// MIDI system RtMidi was built for and that is usable at run time (on Linux
// the ALSA sequencer and a running JACK server); a system that is not there
// contributes no ports and one line on standard error. Port names carry
// their system, e.g. "JACK: synth:midi_in" or "ALSA: Midi Through Port-0".
//
// RtMidi errors never leave this driver: they come back as false or null
// with the error text filled in. The JACK client never starts a server of
// its own, and a JACK server that does not answer holds no caller for more
// than jack_answer_ms: its ports are not listed (problems() says why) or
// the port is not opened.
class Rtmidi_Driver : public Midi_Driver {
 public:
  // systems: RtMidi API names ("alsa", "jack", ...) to use; empty for all.
  // How long a JACK server gets to answer a client being opened. A server
  // on a busy machine can take a couple of seconds to let a client in; one
  // that takes longer than this is stuck, and the program goes on without it
  // (an exit never waits on it either way).
  static constexpr int jack_answer_ms = 6000;

  explicit Rtmidi_Driver(std::string client_name = "tessaran",
                         std::vector<std::string> systems = {});
  ~Rtmidi_Driver() override;
  Rtmidi_Driver(const Rtmidi_Driver&) = delete;
  Rtmidi_Driver& operator=(const Rtmidi_Driver&) = delete;

  std::vector<std::string> input_names() override;
  std::vector<std::string> output_names() override;
  std::unique_ptr<Midi_In_Stream> open_input(int index, std::string& error) override;
  std::unique_ptr<Midi_Out_Stream> open_output(int index, std::string& error) override;
  std::vector<std::string> problems() override;

  // Ports of our own that other programs connect to (not available with
  // every system; Windows has none). system: an API name as above, empty for
  // the first usable one.
  std::unique_ptr<Midi_In_Stream> open_virtual_input(const std::string& port_name,
                                                     const std::string& system, std::string& error);
  std::unique_ptr<Midi_Out_Stream> open_virtual_output(const std::string& port_name,
                                                       const std::string& system,
                                                       std::string& error);

  struct Port {
    int api;            // RtMidi::Api
    std::string name;   // as RtMidi names it
    std::string label;  // as shown to the user
  };

 private:
  void enumerate();
  bool pick_system(const std::string& system, int& api, std::string& error);

  std::string client_name_;
  std::vector<std::string> systems_;  // RtMidi API names to use; empty for all
  bool enumerated_ = false;
  std::vector<int> apis_;  // usable systems, in RtMidi's order
  std::vector<Port> inputs_;
  std::vector<Port> outputs_;
  std::vector<std::string> problems_;
  // A JACK client of our own held open while the driver lives, and the flag
  // its shutdown callback sets when the server goes away.
  void* jack_watch_ = nullptr;
  std::atomic<bool>* jack_gone_ = nullptr;
  bool jack_gone_reported_ = false;
};
