/*
 * Keeps the low and high marks of the two transport rings in atomics, so that they can be read
 * without a lock while entries are being noted. Each noted entry can only lower the free-space
 * mark and raise the length mark; taking the text starts a new measuring period.
 */
#include "midi/Link_Gauges.h"

#include <cstdio>

namespace {

void lower_to(std::atomic<uint32_t>& value, uint32_t candidate) {
  if (candidate < value.load(std::memory_order_relaxed))
    value.store(candidate, std::memory_order_relaxed);
}

void raise_to(std::atomic<uint32_t>& value, uint32_t candidate) {
  if (candidate > value.load(std::memory_order_relaxed))
    value.store(candidate, std::memory_order_relaxed);
}

}  // namespace

// The space marks start at the full ring size and the length marks at 0, so the first entry can
// move both.
Link_Gauges::Link_Gauges(uint32_t ring_size, int idle_wait_ms)
    : ring_size_(ring_size),
      min_input_space_(ring_size),
      min_output_space_(ring_size),
      idle_wait_ms_(idle_wait_ms) {}

// Leaves the marks as they are, unlike take; the four loads are separate, not one snapshot.
Link_Gauges::Rings Link_Gauges::rings() const {
  return {min_input_space_.load(), max_input_entry_.load(), min_output_space_.load(),
          max_output_entry_.load()};
}

std::string Link_Gauges::take() {
  char text[200];
  std::snprintf(text, sizeof text,
                "\nmin. read buffer space: %u (max. pkt len %u)\nmin. write buffer space: %u "
                "(max. pkt len %u)\n",
                min_input_space_.load(), max_input_entry_.load(), min_output_space_.load(),
                max_output_entry_.load());
  // Back to the starting values: with no entry before the next take, that one reports the ring
  // size and 0.
  min_input_space_.store(ring_size_);
  max_input_entry_.store(0);
  min_output_space_.store(ring_size_);
  max_output_entry_.store(0);
  return text;
}

void Link_Gauges::note_input(uint32_t space_left, uint32_t entry_length) {
  lower_to(min_input_space_, space_left);
  raise_to(max_input_entry_, entry_length);
}

void Link_Gauges::note_output(uint32_t space_left, uint32_t entry_length) {
  lower_to(min_output_space_, space_left);
  raise_to(max_output_entry_, entry_length);
}
