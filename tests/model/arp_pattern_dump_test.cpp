/*
 * Checks how an arpeggiator pattern image is decoded, announced and sent back, using hand-built
 * images and the fake host and recording screen of the fixture. Building a dump already reports to
 * both, so the fixture has to attach them first, and the tests read those records as well as the
 * values.
 */
#include "model/Arp_Pattern_Dump.h"

#include <gtest/gtest.h>

#include "tests/model/Model_Fixture.h"

namespace {

// A pattern dump: number 3, name "Groove", steps from a table, ROM id 2.
std::vector<uint8_t> make_pattern(const std::vector<std::array<int, 4>>& steps) {
  std::vector<uint8_t> b(300, 0);
  const uint8_t head[] = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x18, 0x03, 0x00};
  std::copy(std::begin(head), std::end(head), b.begin());
  const char* name = "Groove      ";
  for (int i = 0; i < 12; ++i) b[14 + i] = static_cast<uint8_t>(name[i]);
  // A step takes eight bytes, two for each of its four values, starting at byte 26. Value 2 of
  // step 1 lands in bytes 38 and 39, and 32 steps would end at byte 281, below the ROM id.
  for (std::size_t s = 0; s < steps.size(); ++s)
    for (int v = 0; v < 4; ++v)
      Dump_Bytes::encode14(steps[s][v], b[26 + 8 * s + 2 * v], b[27 + 8 * s + 2 * v]);
  b[297] = 2;
  b[299] = 0xF7;
  return b;
}

class Arp_Pattern_Test : public Model_Test {};

TEST_F(Arp_Pattern_Test, StepTypesDecode) {
  // The range -48 to 48 is a key offset and the four values below it are special steps; one
  // further on either side, -53 or 49, decodes as unchanged with offset 0.
  struct {
    int value;
    Arp_Pattern_Dump::Step_Type type;
    int offset;
  } cases[] = {{-52, Arp_Pattern_Dump::end, 0},       {-51, Arp_Pattern_Dump::skip, 0},
               {-50, Arp_Pattern_Dump::rest, 0},      {-49, Arp_Pattern_Dump::tie, 0},
               {-48, Arp_Pattern_Dump::key, -48},     {0, Arp_Pattern_Dump::key, 0},
               {12, Arp_Pattern_Dump::key, 12},       {48, Arp_Pattern_Dump::key, 48},
               {-53, Arp_Pattern_Dump::unchanged, 0}, {49, Arp_Pattern_Dump::unchanged, 0}};
  for (auto c : cases) {
    auto s = Arp_Pattern_Dump::decode_step(c.value);
    EXPECT_EQ(s.type, c.type) << c.value;
    EXPECT_EQ(s.offset, c.offset) << c.value;
  }
  EXPECT_STREQ(Arp_Pattern_Dump::type_names[Arp_Pattern_Dump::rest], "Rest");
}

TEST_F(Arp_Pattern_Test, ArrivalAnnouncesAUserPatternAndStepsReadBack) {
  auto b = make_pattern({{12, 100, 10, 0}, {-50, 0, 7, 1}, {-52, 0, 0, 31}});
  Arp_Pattern_Dump p(300, b.data());
  EXPECT_EQ(p.number(), 3);
  EXPECT_STREQ(p.name(), "Groove          ");
  EXPECT_EQ(p.rom_id(), 2);
  // A sound ROM's pattern cannot be edited: announcing its number would aim
  // the device's edits at the user pattern of that number.
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(rec.called("show_arp_pattern(3,Groove)"));
  auto user = b;
  user[297] = 0;
  Arp_Pattern_Dump u(300, user.data());
  EXPECT_EQ(u.rom_id(), 0);
  // The record still holds everything since the start, so this single entry also shows that the
  // ROM pattern sent nothing.
  EXPECT_EQ(host.sent, (std::vector<std::pair<int, int>>{{769, 3}}));
  EXPECT_EQ(p.get_value(784, 0), 12);
  EXPECT_EQ(p.get_value(785, 0), 100);
  EXPECT_EQ(p.get_value(786, 0), 10);
  EXPECT_EQ(p.get_value(787, 0), 1);  // repeat is shown one up
  EXPECT_EQ(p.get_value(784, 1), -50);
  EXPECT_EQ(p.get_value(787, 2), 32);
  EXPECT_EQ(p.get_value(783, 0), -999);
  EXPECT_EQ(p.get_value(784, 32), -999);

  rec.calls.clear();
  p.resend();
  ASSERT_EQ(host.sysex.size(), 1u);
  EXPECT_EQ(host.sysex[0], b);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"show_arp_pattern(3,Groove)"}));
}

TEST_F(Arp_Pattern_Test, ShortImagesReadAbsentSteps) {
  auto b = make_pattern({{1, 2, 3, 4}});
  // Step 0 fills bytes 26 to 33 and fits in 40 bytes; step 2 would start at byte 42, so it reads
  // as absent.
  Arp_Pattern_Dump p(40, b.data());
  EXPECT_EQ(p.get_value(784, 0), 1);
  EXPECT_EQ(p.get_value(784, 2), -999);
  Arp_Pattern_Dump none(0, nullptr);
  EXPECT_EQ(none.get_value(784, 0), -999);
  none.resend();
  EXPECT_TRUE(host.sysex.empty());
}

}  // namespace
