#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// What the transport's timer measures of itself: the rings' low and high
// marks since they were last taken (for the synchronisation log and the
// tests), how often it went to sleep (for the tests and the benchmarks), and
// the longest sleep it takes without a wake-up. Written by the timer and the
// senders, read by anyone.
class Link_Gauges {
 public:
  // The least free space each ring had, the longest entry each took.
  struct Rings {
    uint32_t min_input_space;
    uint32_t max_input_entry;
    uint32_t min_output_space;
    uint32_t max_output_entry;
  };

  Link_Gauges(uint32_t ring_size, int idle_wait_ms);

  Rings rings() const;
  // The ring marks as text (input ring first), then reset.
  std::string take();
  // An entry went into a ring, which has space_left bytes free after it.
  void note_input(uint32_t space_left, uint32_t entry_length);
  void note_output(uint32_t space_left, uint32_t entry_length);

  // How often the timer has gone to sleep since the link was made.
  uint32_t idle_sleeps() const { return idle_sleeps_.load(); }
  void note_sleep() { idle_sleeps_.fetch_add(1, std::memory_order_relaxed); }

  // The longest sleep of an idle timer (tests make it long, so that a lost
  // wake-up shows as a hang rather than as a late message).
  void set_idle_wait_ms(int ms) { idle_wait_ms_.store(ms > 0 ? ms : 1); }
  int idle_wait_ms() const { return idle_wait_ms_.load(std::memory_order_relaxed); }

 private:
  const uint32_t ring_size_;
  std::atomic<uint32_t> min_input_space_;
  std::atomic<uint32_t> max_input_entry_{0};
  std::atomic<uint32_t> min_output_space_;
  std::atomic<uint32_t> max_output_entry_{0};
  std::atomic<uint32_t> idle_sleeps_{0};
  std::atomic<int> idle_wait_ms_;
};
