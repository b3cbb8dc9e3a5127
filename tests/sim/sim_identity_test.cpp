/*
 * Checks how the simulated device describes itself, in the universal inquiry reply and in its own
 * hardware configuration reply. Parameterized cases set model, id, revision or ROM list, send one
 * request and decode the answer at fixed byte offsets. The remaining tests cover the limit on
 * ROMs, requests meant for another device id, and faults that falsify the inquiry reply while the
 * device is running.
 */
#include <gtest/gtest.h>

#include "sim_messages.h"

namespace {

struct Identity_Case {
  int model;
  int device_id;
  const char* revision;
  int asked;  // id in the inquiry
  bool answers;
};

class Inquiry_Reply : public ::testing::TestWithParam<Identity_Case> {};

TEST_P(Inquiry_Reply, CarriesFamilyModelAndRevision) {
  const Identity_Case& c = GetParam();
  Sim_Config config;
  config.model = c.model;
  config.device_id = c.device_id;
  config.revision = c.revision;
  Sim_Driver sim(config);
  auto out = sim.ask(inquiry(c.asked));
  if (!c.answers) {
    EXPECT_TRUE(out.empty());
    return;
  }
  ASSERT_EQ(out.size(), 1u);
  const Bytes& m = out[0];
  ASSERT_EQ(m.size(), 15u);
  EXPECT_EQ(m[0], 0xF0);
  EXPECT_EQ(m[1], 0x7E);
  EXPECT_EQ(m[2], c.device_id);
  EXPECT_EQ(m[3], 0x06);
  EXPECT_EQ(m[4], 0x02);
  EXPECT_EQ(m[5], 0x18);
  // Two-byte numbers travel low seven bits first: 516 is sent as 04 04, because 4 + 128 × 4 = 516.
  EXPECT_EQ(u14(m, 6), 516);
  EXPECT_EQ(u14(m, 8), c.model);
  EXPECT_EQ(std::string(m.begin() + 10, m.begin() + 14), c.revision);
  EXPECT_EQ(m[14], 0xF7);
}

// An inquiry to 127 is answered whatever the device's own id, and the reply still carries that own
// id. The last row asks for id 6 while the device is 5, so it expects silence.
INSTANTIATE_TEST_SUITE_P(Models, Inquiry_Reply,
                         ::testing::Values(Identity_Case{3, 0, "2.20", 127, true},
                                           Identity_Case{2, 5, "1.00", 5, true},
                                           Identity_Case{15, 16, "3.01", 127, true},
                                           Identity_Case{25, 1, "0.99", 1, true},
                                           Identity_Case{3, 5, "2.20", 6, false}));

struct Rom_Set {
  std::vector<int> roms;
  int user_programs;
};

class Hardware_Config : public ::testing::TestWithParam<Rom_Set> {};

// Read back the way the editor reads it: bytes 7–8 user programs, byte 9 the
// ROM count, six bytes per ROM from byte 11.
TEST_P(Hardware_Config, FieldsReadBackAsTheEditorReadsThem) {
  Sim_Config config;
  config.roms = GetParam().roms;
  Sim_Driver sim(config);
  Bytes m = sim.one(hw_request());
  ASSERT_TRUE(is_emu(m, 0x09));
  const std::size_t n = GetParam().roms.size();
  // Eleven bytes come before the ROM records and one F7 after them. Two ROMs therefore make 24
  // bytes, with the second record starting at byte 17; with no ROM the reply is just 12 bytes.
  ASSERT_EQ(m.size(), 12 + 6 * n);
  EXPECT_EQ(u14(m, 7), GetParam().user_programs);
  EXPECT_EQ(m[9], n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = 11 + 6 * i;
    const Sim_Rom expected = sim_rom_or_default(GetParam().roms[i]);
    EXPECT_EQ(u14(m, k), GetParam().roms[i]);
    EXPECT_EQ(u14(m, k + 2), expected.programs);
    EXPECT_EQ(u14(m, k + 4), expected.instruments);
    EXPECT_GT(expected.programs, 127) << "counts must need both 7-bit groups to test them";
  }
}

INSTANTIATE_TEST_SUITE_P(Roms, Hardware_Config,
                         ::testing::Values(Rom_Set{{}, 512}, Rom_Set{{4}, 512},
                                           Rom_Set{{3, 4}, 512}, Rom_Set{{2, 4, 5, 13}, 512}));

TEST(Sim_Identity, MoreThanFourRomsKeepsTheFirstFour) {
  Sim_Config config;
  config.roms = {2, 3, 4, 5, 6};
  Sim_Driver sim(config);
  Bytes m = sim.one(hw_request());
  ASSERT_TRUE(is_emu(m, 0x09));
  EXPECT_EQ(m[9], 4);
  // The fourth record starts at 11 + 6 × 3 = 29. Finding ROM 5 there shows that the list keeps its
  // order and that 6 is the one left out.
  EXPECT_EQ(u14(m, 11 + 18), 5);
}

TEST(Sim_Identity, AnswersOnlyItsOwnDeviceId) {
  Sim_Config config;
  config.device_id = 3;
  Sim_Driver sim(config);
  EXPECT_TRUE(sim.ask(hw_request(4)).empty());
  Bytes m = sim.one(hw_request(3));
  ASSERT_TRUE(is_emu(m, 0x09));
  EXPECT_EQ(m[3], 3);
}

TEST(Sim_Identity, InquiryFaultsChangeIdOrFamily) {
  Sim_Driver sim;
  Sim_Faults f;
  f.inquiry_device_id = 9;
  sim.device.set_faults(f);
  Bytes m = sim.one(inquiry(127));
  ASSERT_EQ(m.size(), 15u);
  EXPECT_EQ(m[2], 9);
  EXPECT_EQ(u14(m, 6), 516);

  // set_faults replaces the whole set, so starting again from the defaults also lifts the id
  // override. That is why byte 2 must read 0 again below.
  f = Sim_Faults();
  // 0x0203 is 515, sent as 03 04, so it differs from the regular 516 only in the low byte.
  f.inquiry_family = 0x0203;
  sim.device.set_faults(f);
  m = sim.one(inquiry(127));
  ASSERT_EQ(m.size(), 15u);
  EXPECT_EQ(m[2], 0);
  EXPECT_EQ(u14(m, 6), 0x0203);
}

}  // namespace
