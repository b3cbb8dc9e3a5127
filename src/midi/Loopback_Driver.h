#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "midi/Midi_Driver.h"

// The far end of a loopback port pair: what the editor writes to the output
// port arrives at the receiver; what the peer sends arrives at the editor's
// input port of the same name.
class Loopback_Peer_Port {
 public:
  using Receiver = std::function<void(const uint8_t* data, std::size_t length)>;
  virtual ~Loopback_Peer_Port() = default;
  // Called on the thread that writes to the editor's output port (the MIDI
  // timer thread, or the test's thread under a manual clock), once per
  // message written. Without a receiver written messages are dropped.
  virtual void set_receiver(Receiver receiver) = 0;
  // Queues bytes for the editor's input port (any thread). Each call is
  // delivered as one driver message, so a test can split a SysEx message
  // over several calls or put several messages into one.
  virtual void send(const uint8_t* data, std::size_t length) = 0;
  void send(const std::vector<uint8_t>& bytes) { send(bytes.data(), bytes.size()); }
  // Called each time the editor opens either port of the pair, on the
  // thread that opens it, after the stream exists. Null for none.
  virtual void set_open_handler(std::function<void()> on_open) = 0;
};

// In-process ports without any MIDI server.
class Loopback_Driver : public Midi_Driver {
 public:
  // Adds an output and an input port, both named name; returns their far end.
  virtual std::shared_ptr<Loopback_Peer_Port> add_port_pair(const std::string& name) = 0;
  static std::unique_ptr<Loopback_Driver> create();
};
