/*
 * Provokes the simulated device's faults one at a time and checks what reaches the other side.
 * Each test sets the faults in a configuration, builds a driver on it and looks at the raw
 * replies. A lost reply shows as an empty list from ask, while one returns empty bytes unless
 * exactly one message came back.
 */
#include <gtest/gtest.h>

#include "sim_messages.h"

namespace {

TEST(Sim_Faults, SilentToACommandOrTheInquiry) {
  Sim_Config config;
  // 0x0A is the command byte of the hardware request. 0x106 is too large for a command byte and
  // covers the inquiry, which carries 06 01. The setup request, command 0x1D, matches neither and
  // is still answered.
  config.faults.silent_to = {0x0A, 0x106};
  Sim_Driver sim(config);
  EXPECT_TRUE(sim.ask(hw_request()).empty());
  EXPECT_TRUE(sim.ask(inquiry(127)).empty());
  EXPECT_EQ(sim.ask(setup_request()).size(), 1u);
}

TEST(Sim_Faults, CancelInsteadOfTheReply) {
  Sim_Config config;
  config.faults.cancel = {0x11};
  Sim_Driver sim(config);
  EXPECT_EQ(sim.one(edit_buffer_request(true)), emu_msg(0, 0x7D));
}

TEST(Sim_Faults, DropTheNextReplies) {
  Sim_Config config;
  config.faults.drop_replies = 2;
  Sim_Driver sim(config);
  EXPECT_TRUE(sim.ask(inquiry(127)).empty());
  EXPECT_TRUE(sim.ask(hw_request()).empty());
  EXPECT_EQ(sim.ask(hw_request()).size(), 1u);
  EXPECT_EQ(sim.device.dropped(), 2);
}

TEST(Sim_Faults, AShareOfTheRepliesIsLostAtRandomTheSameWayForTheSameSeed) {
  // Which of 400 name replies a device loses.
  auto losses = [](double share, uint64_t seed) {
    Sim_Config config;
    config.faults.drop_share = share;
    config.faults.drop_seed = seed;
    Sim_Driver sim(config);
    std::vector<int> lost;
    // Numbers 0 to 399 all lie inside the user bank, so an empty answer can only be a dropped
    // reply.
    for (int n = 0; n < 400; ++n)
      if (sim.ask(name_request(1, n, 0)).empty()) lost.push_back(n);
    EXPECT_EQ(sim.device.dropped(), static_cast<int>(lost.size()));
    EXPECT_EQ(sim.device.dropped_messages().size(), lost.size());
    return lost;
  };
  const std::vector<int> a = losses(0.1, 5);
  // A share of 0.1 loses about 40 of the 400 replies; the bounds leave room for chance on either
  // side.
  EXPECT_GT(a.size(), 20u);
  EXPECT_LT(a.size(), 65u);
  EXPECT_EQ(losses(0.1, 5), a);
  EXPECT_NE(losses(0.1, 6), a);
  EXPECT_TRUE(losses(0.0, 5).empty());
  EXPECT_EQ(losses(1.0, 5).size(), 400u);
}

TEST(Sim_Faults, WaitMessagesAndClockBytesAroundAndInsideReplies) {
  Sim_Config config;
  config.faults.wait_messages = true;
  config.faults.realtime_bytes = true;
  Sim_Driver sim(config);
  auto out = sim.ask(hw_request());
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], emu_msg(0, 0x7C));
  EXPECT_EQ(out[1], Bytes{0xF8});
  Bytes reply = out[2];
  // F8 has its high bit set, so it cannot be one of the reply's 7-bit data bytes.
  auto f8 = std::find(reply.begin(), reply.end(), 0xF8);
  ASSERT_NE(f8, reply.end());
  EXPECT_NE(f8, reply.begin());
  reply.erase(f8);
  EXPECT_TRUE(is_emu(reply, 0x09));
}

TEST(Sim_Faults, ForeignSysexBeforeReplies) {
  Sim_Config config;
  config.faults.foreign_sysex = true;
  Sim_Driver sim(config);
  auto out = sim.ask(inquiry(127));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0][0], 0xF0);
  EXPECT_NE(out[0][1], 0x18);
  EXPECT_NE(out[0][1], 0x7E);
  EXPECT_EQ(out[1][1], 0x7E);
}

}  // namespace
