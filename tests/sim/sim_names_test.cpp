#include <gtest/gtest.h>

#include "sim_messages.h"

namespace {

// A generic name as the editor reads it: type at byte 6 (mod 15), number at
// 7–8, ROM id at 9–10, the 16 characters at 11–26.
struct Name_Fields {
  int type;
  int number;
  int rom;
  std::string name;
};

Name_Fields read_name(const Bytes& m) {
  EXPECT_TRUE(is_emu(m, 0x0B));
  EXPECT_EQ(m.size(), 28u);
  if (m.size() != 28) return {};
  return {m[6] % 15, u14(m, 7), u14(m, 9), std::string(m.begin() + 11, m.begin() + 27)};
}

bool printable(const std::string& s) {
  for (char c : s)
    if (c < ' ' || c > '~') return false;
  return true;
}

struct Name_Case {
  int type;
  int number;
  int rom;
};

class Name_Reply : public ::testing::TestWithParam<Name_Case> {};

TEST_P(Name_Reply, EchoesTheRequestAndCarriesAPrintableName) {
  const Name_Case& c = GetParam();
  Sim_Driver sim;
  Name_Fields f = read_name(sim.one(name_request(c.type, c.number, c.rom)));
  EXPECT_EQ(f.type, c.type);
  EXPECT_EQ(f.number, c.number);
  EXPECT_EQ(f.rom, c.rom);
  ASSERT_EQ(f.name.size(), 16u);
  EXPECT_TRUE(printable(f.name)) << f.name;
  EXPECT_NE(f.name.substr(0, 2), "ff");
}

INSTANTIATE_TEST_SUITE_P(Kinds, Name_Reply,
                         ::testing::Values(Name_Case{1, 0, 0}, Name_Case{1, 511, 0},
                                           Name_Case{1, 300, 4}, Name_Case{2, 639, 4},
                                           Name_Case{3, 99, 0}, Name_Case{4, 63, 0},
                                           Name_Case{6, 79, 4}));

TEST(Sim_Names, ProgramNamesHaveCategorySeparatorAndName) {
  Sim_Driver sim;
  for (int n : {0, 1, 200}) {
    Name_Fields f = read_name(sim.one(name_request(1, n, 4)));
    EXPECT_EQ(f.name[3], ':') << f.name;
    EXPECT_NE(f.name.substr(0, 3), "   ");
    EXPECT_NE(f.name.substr(4, 12), std::string(12, ' '));
  }
}

TEST(Sim_Names, ObjectsTheDeviceDoesNotHaveGetNoAnswer) {
  Sim_Driver sim;
  EXPECT_TRUE(sim.ask(name_request(1, 512, 0)).empty());  // past the user bank
  EXPECT_TRUE(sim.ask(name_request(1, 0, 3)).empty());    // ROM not installed
  EXPECT_TRUE(sim.ask(name_request(2, 640, 4)).empty());  // past the instruments
  EXPECT_TRUE(sim.ask(name_request(5, 0, 0)).empty());    // unknown type
  EXPECT_TRUE(sim.ask(name_request(4, 64, 0)).empty());   // past the multisetups
}

TEST(Sim_Names, RiffListEndsWithANameBeginningFf) {
  Sim_Driver sim;
  const int riffs = sim_rom_or_default(4).riffs;
  EXPECT_NE(read_name(sim.one(name_request(6, riffs - 1, 4))).name.substr(0, 2), "ff");
  EXPECT_EQ(read_name(sim.one(name_request(6, riffs, 4))).name.substr(0, 2), "ff");
}

TEST(Sim_Names, AudityHasNoRiffsAndSixteenSetups) {
  Sim_Config config;
  config.model = 2;
  config.roms = {3};
  Sim_Driver sim(config);
  EXPECT_EQ(read_name(sim.one(name_request(6, 0, 3))).name.substr(0, 2), "ff");
  EXPECT_EQ(read_name(sim.one(name_request(4, 15, 0))).number, 15);
  EXPECT_TRUE(sim.ask(name_request(4, 16, 0)).empty());
}

// A pattern dump as the editor reads it: number at 6–7, the 12-character
// name at 14–25, the ROM id in the two bytes before F7.
TEST(Sim_Names, PatternDumpCarriesNumberNameAndRom) {
  Sim_Driver sim;
  Bytes m = sim.one(arp_request(17, 4));
  ASSERT_TRUE(is_emu(m, 0x18));
  EXPECT_EQ(u14(m, 6), 17);
  EXPECT_EQ(u14(m, m.size() - 3), 4);
  std::string name(m.begin() + 14, m.begin() + 26);
  EXPECT_TRUE(printable(name));
  EXPECT_NE(name.substr(0, 4), "(not");
  EXPECT_EQ(name, read_name(sim.one(name_request(3, 17, 4))).name.substr(0, 12));
}

TEST(Sim_Names, RomPatternListEndsWithNotUsed) {
  Sim_Driver sim;
  const int patterns = sim_rom_or_default(4).patterns;
  Bytes last = sim.one(arp_request(patterns - 1, 4));
  Bytes end = sim.one(arp_request(patterns, 4));
  ASSERT_TRUE(is_emu(last, 0x18));
  ASSERT_TRUE(is_emu(end, 0x18));
  EXPECT_NE(std::string(last.begin() + 14, last.begin() + 18), "(not");
  EXPECT_EQ(std::string(end.begin() + 14, end.begin() + 18), "(not");
  EXPECT_EQ(u14(end, 6), patterns);
  EXPECT_EQ(u14(end, end.size() - 3), 4);
  // The user bank has exactly 100 patterns and no end marker.
  EXPECT_TRUE(is_emu(sim.one(arp_request(99, 0)), 0x18));
  EXPECT_TRUE(sim.ask(arp_request(100, 0)).empty());
}

TEST(Sim_Names, ProgramNameMatchesTheNameInsideItsImage) {
  Sim_Driver sim;
  // Program 5 of the user bank onto the basic channel, then its dump.
  sim.ask({0xB0, 0x00, 0x00, 0xB0, 0x20, 0x00, 0xC0, 0x05});
  Bytes image = sim.edit_buffer_image();
  ASSERT_GE(image.size(), 61u);
  EXPECT_EQ(std::string(image.begin() + 45, image.begin() + 61),
            read_name(sim.one(name_request(1, 5, 0))).name);
}

TEST(Sim_Names, ContentFollowsTheSeed) {
  auto names = [](uint64_t seed) {
    Sim_Config config;
    config.seed = seed;
    Sim_Driver sim(config);
    std::string all;
    for (int n = 0; n < 20; ++n) all += read_name(sim.one(name_request(1, n, 4))).name;
    return all;
  };
  EXPECT_EQ(names(7), names(7));
  EXPECT_NE(names(7), names(8));
}

}  // namespace

namespace {

// The name the device answers is the name inside the program it would dump,
// for ROM programs, untouched user programs and a user program stored over.
TEST(Sim_Names, ProgramNameReplyMatchesTheProgramItself) {
  Sim_Driver sim;
  Sim_State& state = sim.device.state();
  ASSERT_TRUE(state.copy_program(7, 3, 4));  // ROM 4 program 7 into user 3
  struct Case {
    int rom;
    int number;
  } cases[] = {{4, 0}, {4, 7}, {4, 511}, {0, 0}, {0, 3}, {0, 511}};
  for (const auto& c : cases) {
    Name_Fields f = read_name(sim.one(name_request(1, c.number, c.rom)));
    EXPECT_EQ(f.name, state.program(c.rom, c.number).name()) << c.rom << "/" << c.number;
  }
  EXPECT_EQ(state.program(0, 3).name(), state.program(4, 7).name());
}

}  // namespace
