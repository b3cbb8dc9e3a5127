/*
 * Checks a clock that the test moves by hand. In the first test a callback notes the time in a
 * Probe and re-arms itself while the period is positive, until it is removed. In the second, a
 * ticker and a timeout write to one list, which shows their order within a step.
 */
#include "app/Manual_Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Probe {
  Manual_Clock* clock;
  std::vector<double> times;
  double period = 0;
};

void record(void* data) {
  auto* p = static_cast<Probe*>(data);
  p->times.push_back(p->clock->now());
  if (p->period > 0) p->clock->repeat_timeout(p->period, record, p);
}

TEST(Manual_Clock, RepeatingTimeoutKeepsItsPeriodAndCanBeRemoved) {
  Manual_Clock clock;
  Probe p{&clock, {}, 0.01};
  clock.add_timeout(0.0, record, &p);
  clock.advance(0.0305);
  ASSERT_EQ(p.times.size(), 4u);  // due at 0 (run at the first step), 10, 20, 30 ms
  EXPECT_DOUBLE_EQ(p.times[1], 0.010);
  EXPECT_DOUBLE_EQ(p.times[3], 0.030);
  EXPECT_TRUE(clock.has_timeout(record, &p));
  clock.remove_timeout(record);
  EXPECT_FALSE(clock.has_timeout(record));
  clock.advance(0.1);
  EXPECT_EQ(p.times.size(), 4u);
}

TEST(Manual_Clock, TickersRunEveryMillisecondBeforeTimeouts) {
  Manual_Clock clock;
  std::vector<std::string> order;
  int id = clock.add_ticker([&](double) { order.push_back("tick"); });
  // The timeout's lambda captures nothing, so it reaches the list through this static pointer,
  // which must be set before the clock advances.
  static std::vector<std::string>* out;
  out = &order;
  clock.add_timeout(
      0.002, [](void*) { out->push_back("timeout"); }, nullptr);
  clock.advance(0.003);
  EXPECT_EQ(order, (std::vector<std::string>{"tick", "tick", "timeout", "tick"}));
  clock.remove_ticker(id);
  clock.advance(0.005);
  EXPECT_EQ(order.size(), 4u);
  int steps = 0;
  EXPECT_TRUE(clock.advance_until([&] { return ++steps == 3; }, 1.0));
}

}  // namespace
