#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/Scheduler.h"

// A scheduler whose time moves only when advance() is called. Time moves in
// steps of one millisecond; at each step the tickers run first (the MIDI
// transport's 1 ms tick and the simulated synthesizer's clock hook in here),
// then every timeout that has become due, in due order.
class Manual_Clock : public Scheduler {
 public:
  using Ticker = std::function<void(double now)>;

  void add_timeout(double seconds, Timeout_Handler handler, void* data) override;
  void repeat_timeout(double seconds, Timeout_Handler handler, void* data) override;
  void remove_timeout(Timeout_Handler handler, void* data = nullptr) override;
  bool has_timeout(Timeout_Handler handler, void* data = nullptr) override;
  double now() override { return static_cast<double>(now_us_) / 1e6; }

  // Runs time forward by the given number of seconds (rounded to whole ms).
  void advance(double seconds);
  // Advances until predicate() holds or max_seconds have passed; true when it held.
  bool advance_until(const std::function<bool()>& predicate, double max_seconds);

  // Returns an id for remove_ticker.
  int add_ticker(Ticker ticker);
  void remove_ticker(int id);

  std::size_t pending() const { return timeouts_.size(); }

 private:
  struct Timeout {
    int64_t due_us;
    uint64_t order;
    Timeout_Handler handler;
    void* data;
  };
  void step();

  int64_t now_us_ = 0;
  int64_t running_due_us_ = -1;  // due time of the handler being run, -1 outside
  uint64_t next_order_ = 0;
  std::vector<Timeout> timeouts_;
  std::vector<std::pair<int, Ticker>> tickers_;
  int next_ticker_ = 1;
};
