/*
 * Checks how a scope trace stores samples, when it asks for a redraw and how a sample becomes a
 * height on screen. push() stores one value and returns whether to redraw. The last test goes
 * through the message log, which feeds one trace per direction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "log_test_env.h"
#include "midi/Message_Log.h"
#include "midi/Scope_Data.h"

namespace {

std::vector<int> samples(const Scope_Data& s) {
  std::vector<int> out;
  for (int i = 0; i < s.width(); ++i) out.push_back(s.sample(i));
  return out;
}

TEST(Scope, PushRuleOfEachMode) {
  struct Case {
    Scope_Data::Mode mode;
    std::vector<int> after_five;  // pushes 1..5 into a width of 4
  };
  // The fifth push meets a full trace: scroll drops the 1 and shifts the rest, overwrite replaces
  // slot 0, and clear_on_wrap zeroes the trace before storing the 5.
  const Case cases[] = {
      {Scope_Data::Mode::scroll, {2, 3, 4, 5}},
      {Scope_Data::Mode::overwrite, {5, 2, 3, 4}},
      {Scope_Data::Mode::clear_on_wrap, {5, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Scope_Data s(4, c.mode);
    for (int v = 1; v <= 5; ++v) EXPECT_TRUE(s.push(v));
    EXPECT_EQ(samples(s), c.after_five);
    EXPECT_EQ(s.count(), 1);  // wrapped once, one sample since
  }
}

TEST(Scope, RedrawPolicies) {
  Scope_Data never(3, Scope_Data::Mode::overwrite, Scope_Data::Redraw::never);
  Scope_Data at_end(3, Scope_Data::Mode::overwrite, Scope_Data::Redraw::at_end);
  std::vector<bool> end_redraws;
  for (int v = 0; v < 7; ++v) {
    EXPECT_FALSE(never.push(v));
    end_redraws.push_back(at_end.push(v));
  }
  // With a width of 3, the third and sixth pushes fill the last slot and ask for a redraw.
  EXPECT_EQ(end_redraws, (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST(Scope, TraceRunsFromTheBottomEdgeAtZeroToTheTopAt127) {
  Scope_Data s(3);
  s.push(0);
  s.push(127);
  s.push(64);
  // The area starts at 10 and is 20 high, so 0 lies at 30 and 127 at 10. For 64 it is 30 - 64 * 20
  // / 127 = 20.
  EXPECT_EQ(s.y_at(0, 10, 20), 30);
  EXPECT_EQ(s.y_at(1, 10, 20), 10);
  EXPECT_EQ(s.y_at(2, 10, 20), 20);
  s.scale = 0;  // centred: 0 in the middle
  EXPECT_EQ(s.y_at(0, 10, 20), 20);
}

TEST(Scope, EveryLoggedByteGoesIntoItsDirectionsTraceEvenWithTheLineOff) {
  Log_Test_Env env;
  Log_Test_Env::set_log_switches(false, false, false, false);
  const uint8_t out[] = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x0A, 0xF7};
  message_log().log_sysex(out, sizeof out, 0);
  const Scope_Data& traced = message_log().scope(0);
  ASSERT_EQ(traced.width(), 44);
  // The seven bytes sit at the right end, in slots 37 to 43.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(traced.sample(44 - 7 + i), out[i]);
  EXPECT_EQ(samples(message_log().scope(1)), std::vector<int>(44, 0));
  // One redraw for the whole message, not one per byte.
  EXPECT_EQ(env.rec.calls, (std::vector<std::string>{"redraw_scope(0)"}));
  EXPECT_EQ(Log_Test_Env::log_text(), "");
}

}  // namespace
