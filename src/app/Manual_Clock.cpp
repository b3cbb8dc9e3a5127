/*
 * Simulates time as a count of microseconds that moves only in step. advance and advance_until
 * turn seconds into a number of steps; step moves the clock, calls the tickers, then runs the due
 * timeouts one at a time. Handlers may add or remove timeouts while they run, because the list is
 * searched afresh after each call.
 */
#include "app/Manual_Clock.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds, so that a product just short of a whole microsecond does not lose one.
int64_t to_us(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }
}  // namespace

void Manual_Clock::add_timeout(double seconds, Timeout_Handler handler, void* data) {
  timeouts_.push_back({now_us_ + to_us(seconds), next_order_++, handler, data});
}

void Manual_Clock::repeat_timeout(double seconds, Timeout_Handler handler, void* data) {
  // A handler due at 2500 us runs in the step at 3000; repeating after 0.01 s gives 12500, not
  // 13000. Outside a handler this counts from now, like add_timeout.
  int64_t base = running_due_us_ >= 0 ? running_due_us_ : now_us_;
  int64_t due = base + to_us(seconds);
  // Like the toolkit: a repeat that is already late is due now, not in the past.
  if (due < now_us_) due = now_us_;
  timeouts_.push_back({due, next_order_++, handler, data});
}

void Manual_Clock::remove_timeout(Timeout_Handler handler, void* data) {
  timeouts_.erase(std::remove_if(timeouts_.begin(), timeouts_.end(),
                                 [&](const Timeout& t) {
                                   return t.handler == handler && (!data || t.data == data);
                                 }),
                  timeouts_.end());
}

bool Manual_Clock::has_timeout(Timeout_Handler handler, void* data) {
  return std::any_of(timeouts_.begin(), timeouts_.end(), [&](const Timeout& t) {
    return t.handler == handler && (!data || t.data == data);
  });
}

int Manual_Clock::add_ticker(Ticker ticker) {
  tickers_.emplace_back(next_ticker_, std::move(ticker));
  return next_ticker_++;
}

void Manual_Clock::remove_ticker(int id) {
  tickers_.erase(std::remove_if(tickers_.begin(), tickers_.end(),
                                [&](const auto& t) { return t.first == id; }),
                 tickers_.end());
}

void Manual_Clock::step() {
  now_us_ += 1000;
  double t = now();
  // Copy: a ticker may add or remove tickers.
  auto tickers = tickers_;
  // A ticker removed by an earlier one is still called in this step; an added one starts with the
  // next.
  for (auto& ticker : tickers) ticker.second(t);
  for (;;) {
    auto due = timeouts_.end();
    for (auto it = timeouts_.begin(); it != timeouts_.end(); ++it) {
      if (it->due_us > now_us_) continue;
      // Equal due times run in order of registration.
      if (due == timeouts_.end() || it->due_us < due->due_us ||
          (it->due_us == due->due_us && it->order < due->order))
        due = it;
    }
    // A handler that registers itself again with no delay is due at once and keeps this loop
    // going, so periodic work needs a delay above zero.
    if (due == timeouts_.end()) break;
    Timeout run = *due;
    // Erased before the call, since the handler may change the vector and make the iterator
    // invalid.
    timeouts_.erase(due);
    running_due_us_ = run.due_us;
    run.handler(run.data);
    running_due_us_ = -1;
  }
}

void Manual_Clock::advance(double seconds) {
  // The division drops part of a millisecond: 0.0025 s is 2500 us and makes 2 steps.
  int64_t steps = to_us(seconds) / 1000;
  for (int64_t i = 0; i < steps; ++i) step();
}

bool Manual_Clock::advance_until(const std::function<bool()>& predicate, double max_seconds) {
  int64_t steps = to_us(max_seconds) / 1000;
  for (int64_t i = 0; i < steps; ++i) {
    if (predicate()) return true;
    step();
  }
  // The last step may have made it true.
  return predicate();
}
