#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "sim/Sim_Config.h"

// One message on the simulated cable, for tests that assert on exact bytes.
struct Sim_Record_Entry {
  enum Direction { received, sent };
  double time;  // received: when it was handed to the device; sent: when its last byte is out
  Direction direction;
  std::vector<uint8_t> bytes;
};

using Sim_Output = std::function<void(const uint8_t* data, std::size_t length)>;

// The device's two MIDI lines: when incoming messages have fully arrived,
// when outgoing ones are due, and the record of both. With the timing model
// off every message is due at the moment it was produced.
class Sim_Wire {
 public:
  explicit Sim_Wire(const Sim_Timing& timing) : timing_(timing) {}

  Sim_Timing& timing() { return timing_; }
  const Sim_Timing& timing() const { return timing_; }

  // A message of length bytes handed to the device at now; returns the time
  // the device acts on it (its last byte in, plus the processing delay).
  double arrive(const uint8_t* data, std::size_t length, double now);
  // A message the device sends, ready at ready; packet_gap is the pause the
  // device keeps after the previous message it sent (its packet delay).
  // Returns the time its last byte is out.
  double queue(std::vector<uint8_t> bytes, double ready, double packet_gap);
  // Hands every message due by now to out, in order; returns how many.
  std::size_t poll(double now, const Sim_Output& out);

  std::size_t pending() const { return outgoing_.size(); }
  // Due time of the first queued message; negative when none is queued.
  double next_due() const { return outgoing_.empty() ? -1.0 : outgoing_.front().due; }
  const std::vector<Sim_Record_Entry>& record() const { return record_; }
  void clear_record() { record_.clear(); }
  // Off: nothing more is recorded (the record stays empty once cleared).
  void set_recording(bool on) { recording_ = on; }

 private:
  struct Outgoing {
    double due;
    std::vector<uint8_t> bytes;
  };
  double line_time(std::size_t length) const;

  Sim_Timing timing_;
  double in_free_ = 0.0;   // when the incoming line has carried everything handed over
  double out_free_ = 0.0;  // when the outgoing line has carried everything queued
  bool sent_any_ = false;
  bool recording_ = true;
  std::deque<Outgoing> outgoing_;
  std::vector<Sim_Record_Entry> record_;
};
