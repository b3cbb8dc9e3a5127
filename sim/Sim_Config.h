#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sim/Sim_Program.h"

// Timing of the simulated MIDI line. Everything is off by default: replies
// are due the moment the request is received.
struct Sim_Timing {
  static constexpr double byte_time = 320e-6;  // 31250 baud, 10 bits per byte

  bool line_rate = false;         // each byte takes byte_time, both directions
  double processing_delay = 0.0;  // seconds between a request's arrival and its reply
  bool packet_delay = false;      // honour the device's packet delay (parameter 405)

  // The timing of a real unit: line rate, half a millisecond of processing
  // and the packet delay.
  static Sim_Timing realistic() { return Sim_Timing{true, 0.0005, true}; }
};

// Switches that make the device misbehave, for tests of the editor's error
// handling. Command keys are E-mu command bytes (sim_cmd), or
// sim_cmd::inquiry_key for the universal device inquiry.
struct Sim_Faults {
  std::set<int> silent_to;  // requests that get no reply at all
  std::set<int> cancel;     // requests answered with CANCEL (7D) instead
  int drop_replies = 0;     // the next n messages the device sends are lost
  // Each message the device sends is lost with this probability (0 ... 1),
  // drawn from a generator of its own with drop_seed, so a run is repeatable.
  double drop_share = 0.0;
  uint64_t drop_seed = 1;
  int corrupt_packet = 0;       // data packet k of program dumps gets a bad checksum
  bool corrupt_always = false;  // … every time it is sent, not only the first
  // Data packet k of a program dump is never sent, the first time it is
  // due: the dump goes on without it (open loop) or stops there, waiting
  // for an ACK that cannot come (closed loop).
  int skip_packet = 0;
  int nak_uploads = 0;          // the first n data packets of an upload are NAKed
  bool wait_messages = false;   // a WAIT (7C) before every message sent
  bool realtime_bytes = false;  // clock bytes (F8) between and inside messages sent
  int inquiry_device_id = -1;   // answer the inquiry with this device id (-1: own)
  int inquiry_family = -1;      // answer the inquiry with this family code (-1: 516)
  bool foreign_sysex = false;   // a SysEx message of another manufacturer before replies
  bool oversized_dump = false;  // program dumps carry an extra packet (beyond 1615 bytes)
  // Program dump requests with a program number (not 7F 7F) are answered
  // with CANCEL, as by a unit that serves only its edit buffer.
  bool cancel_numbered_requests = false;
};

// One simulated device.
struct Sim_Config {
  int model = 3;  // Proteus 2000
  int device_id = 0;
  std::string revision = "2.20";  // four characters
  std::vector<int> roms = {4};    // Composer; at most four
  uint64_t seed = 1;
  bool short_programs = false;  // send the 1605-byte short program form
  // Size of the user bank in the hardware configuration; -1 the model's own.
  // A small bank keeps whole-bank tests short.
  int user_programs = -1;
  Sim_Timing timing;
  Sim_Faults faults;
  // Every message received and sent kept with its time, for tests that
  // assert on exact bytes. A device that runs for hours (the program's
  // built-in synthesizer, tessaran-sim) keeps none: the record would grow
  // by a few kilobytes with every program loaded.
  bool keep_record = true;
};
