#include "sim/Sim_Wire.h"

#include <algorithm>

namespace {
// Due times are compared with a little slack so that a poll at exactly the
// computed time (after rounding to a clock's millisecond) still delivers.
constexpr double slack = 1e-9;
}  // namespace

double Sim_Wire::line_time(std::size_t length) const {
  return timing_.line_rate ? static_cast<double>(length) * Sim_Timing::byte_time : 0.0;
}

double Sim_Wire::arrive(const uint8_t* data, std::size_t length, double now) {
  if (recording_)
    record_.push_back({now, Sim_Record_Entry::received, std::vector<uint8_t>(data, data + length)});
  // The editor starts a message when it writes it, or when the line is free
  // of the previous one.
  double start = std::max(now, in_free_);
  in_free_ = start + line_time(length);
  return in_free_ + timing_.processing_delay;
}

double Sim_Wire::queue(std::vector<uint8_t> bytes, double ready, double packet_gap) {
  double start = ready;
  if (sent_any_) start = std::max(start, out_free_ + (timing_.packet_delay ? packet_gap : 0.0));
  double due = start + line_time(bytes.size());
  out_free_ = due;
  sent_any_ = true;
  outgoing_.push_back({due, std::move(bytes)});
  return due;
}

std::size_t Sim_Wire::poll(double now, const Sim_Output& out) {
  std::size_t n = 0;
  while (!outgoing_.empty() && outgoing_.front().due <= now + slack) {
    Outgoing o = std::move(outgoing_.front());
    outgoing_.pop_front();
    if (recording_) record_.push_back({o.due, Sim_Record_Entry::sent, o.bytes});
    if (out) out(o.bytes.data(), o.bytes.size());
    ++n;
  }
  return n;
}
