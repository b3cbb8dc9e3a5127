/*
 * Checks how a ROM object stores and bounds its names, and how the ROM and model tables turn ids
 * into text. The fixture attaches a recording screen before each test, so whatever a ROM reports
 * to the user interface can be compared as text. Names go in through set_name() with a type and a
 * number, and come back through get_name() as 16 characters. The counts come from get_attribute().
 * For types 3 and 6 they grow as names arrive, so the order and repetition of set_name() calls
 * matter.
 */
#include "device/ROM.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/Context.h"
#include "device/PXK.h"
#include "device/Rom_Tables.h"
#include "support/Owner.h"
#include "support/Recording_UI.h"

namespace {

class ROM_Test : public ::testing::Test {
 protected:
  void SetUp() override { attach_screen(&rec); }
  // The screen is detached here because rec, a member, is destroyed only after TearDown() returns.
  void TearDown() override {
    attach_screen(nullptr);
    owner().set_device(Process::none<PXK>());
  }
  Recording_UI rec;
  Process process;
};

// Exactly 16 characters, the trailing space included. The tests read 16 characters back, so a
// shorter literal would not compare equal.
const char* name16 = "Pad:Warm Str 01 ";

TEST_F(ROM_Test, ConstructionAddsTheRomToTheChoices) {
  ROM user(0, 512, 0);
  ROM sound(4, 1024, 1280);
  EXPECT_EQ(rec.starting_with("add_rom("),
            (std::vector<std::string>{"add_rom(0,User,0)", "add_rom(4,Composer,1)"}));
  EXPECT_EQ(user.get_attribute(3), 100);  // the user bank always has 100 patterns
  EXPECT_EQ(sound.get_attribute(3), 0);
  EXPECT_EQ(sound.cache_id(), 255);
  EXPECT_EQ(sound.get_attribute(0), 4);
  EXPECT_EQ(sound.get_attribute(1), 1024);
  EXPECT_EQ(sound.get_attribute(2), 1280);
  // Type 4 has no count in a ROM, just as set_name() refuses it below.
  EXPECT_EQ(sound.get_attribute(4), -1);
}

TEST_F(ROM_Test, ProgramAndInstrumentNamesAreBoundedByTheirCounts) {
  // With 3 programs and 2 instruments, the valid numbers are 0 to 2 and 0 to 1.
  ROM rom(4, 3, 2);
  EXPECT_EQ(rom.get_name(1, 0), nullptr);  // no table yet
  EXPECT_TRUE(rom.set_name(1, 2, name16));
  EXPECT_FALSE(rom.set_name(1, 3, name16));
  EXPECT_FALSE(rom.set_name(1, -1, name16));
  EXPECT_TRUE(rom.set_name(2, 1, name16));
  EXPECT_FALSE(rom.set_name(2, 2, name16));
  ASSERT_NE(rom.get_name(1, 2), nullptr);
  EXPECT_EQ(std::string(rom.get_name(1, 2), 16), name16);
  EXPECT_EQ(rom.get_name(1, 3), nullptr);  // number equal to the program count
  // An entry that never received a name reads as spaces.
  EXPECT_EQ(std::string(rom.get_name(1, 0), 16), std::string(16, ' '));
}

TEST_F(ROM_Test, ControlCharactersAreNotStored) {
  ROM rom(4, 1, 1);
  char raw[16];
  // memcpy is needed because the text holds a zero byte, where a string copy would stop.
  std::memcpy(raw, "Bad\x01Name\x7F\x00\x1F\x0A     ", 16);
  ASSERT_TRUE(rom.set_name(1, 0, raw));
  // One space replaces each control character: byte 3, then bytes 8 to 11. The zero does not end
  // the name.
  EXPECT_EQ(std::string(rom.get_name(1, 0), 16), "Bad Name        ");
}

TEST_F(ROM_Test, SoundRomPatternNameZeroMakesItSelectable) {
  ROM rom(3, 10, 10);
  EXPECT_TRUE(rom.set_name(3, 5, "Arp Five    "));
  EXPECT_FALSE(rec.called("show_arp_rom(3)"));
  EXPECT_TRUE(rom.set_name(3, 0, "Arp Zero    "));
  EXPECT_TRUE(rec.called("show_arp_rom(3)"));
  // Numbers 5 and 0 were stored, giving 2. The highest number plus one would give 6.
  EXPECT_EQ(rom.get_attribute(3), 2);  // counts stored names
  // The limit of 300 patterns is independent of the 10 programs and 10 instruments given to the
  // constructor.
  EXPECT_TRUE(rom.set_name(3, 299, "Last        "));
  EXPECT_FALSE(rom.set_name(3, 300, "Too far     "));
  // Only 12 characters belong to a pattern name; the rest of the record stays blank.
  EXPECT_EQ(std::string(rom.get_name(3, 0), 16), "Arp Zero        ");
}

TEST_F(ROM_Test, UserPatternNamesMarkTheCacheOnlyAfterSynchronisation) {
  PXK device;
  owner().set_device(Process::lent<PXK>(&device));
  ROM user(0, 512, 0);
  EXPECT_TRUE(user.set_name(3, 4, name16));
  EXPECT_FALSE(user.arp_names_changed());
  // The user bank stops at 100 patterns, not at the 300 of a sound ROM.
  EXPECT_FALSE(user.set_name(3, 100, name16));
  device.names().set_synced(true);
  EXPECT_TRUE(user.set_name(3, 4, name16));
  EXPECT_TRUE(user.arp_names_changed());
  EXPECT_FALSE(rec.called("show_arp_rom(0)"));
}

TEST_F(ROM_Test, RiffNamesStopAtAThousand) {
  ROM rom(4, 1, 1);
  EXPECT_TRUE(rom.set_name(6, 0, name16));
  EXPECT_TRUE(rom.set_name(6, 999, name16));
  EXPECT_FALSE(rom.set_name(6, 1000, name16));
  EXPECT_EQ(rom.get_attribute(6), 2);
}

TEST_F(ROM_Test, ANameThatArrivesTwiceCountsOnce) {
  // A late reply to a name asked for again: the counts size the caches, so
  // counting it twice would end them in a blank record.
  ROM rom(4, 1, 1);
  for (int type : {3, 6}) {
    EXPECT_TRUE(rom.set_name(type, 0, name16));
    EXPECT_TRUE(rom.set_name(type, 1, name16));
    // Number 1 is stored again with success, but the count stays at 2.
    EXPECT_TRUE(rom.set_name(type, 1, name16));
    EXPECT_EQ(rom.get_attribute(type), 2) << type;
  }
}

TEST_F(ROM_Test, UnknownNameTypesAreRefusedWithAStatusMessage) {
  ROM rom(4, 1, 1);
  EXPECT_FALSE(rom.set_name(4, 0, name16));
  EXPECT_TRUE(rec.called("status(ROM::set_name() Unknown ROM.)"));
  EXPECT_EQ(rom.get_name(5, 0), nullptr);
  EXPECT_TRUE(rec.called("status(ROM::get_name() Unknown ROM.)"));
}

TEST(Rom_Tables, NamesOfRomsAndModels) {
  EXPECT_EQ(rom_name(0), "User");
  EXPECT_EQ(rom_name(9), "World Exp.");
  EXPECT_EQ(rom_name(13), "Mo'Phatt");
  // Ids 13 and 15 share a name, so a name does not identify a ROM.
  EXPECT_EQ(rom_name(15), "Mo'Phatt");
  EXPECT_EQ(rom_name(67), "Beat");
  EXPECT_EQ(rom_name(66).rfind("Unknown", 0), std::string::npos);
  EXPECT_EQ(rom_name(20), "Unknown (20)");  // decimal
  EXPECT_EQ(model_name(2), "Audity 2000");
  EXPECT_EQ(model_name(24), "PX-7");
  // 25 is 0x19. Unlike rom_name(), this function writes unknown ids in hexadecimal.
  EXPECT_EQ(model_name(25), "Unknown (19)");  // hexadecimal
  EXPECT_EQ(model_name(1), "Unknown (1)");
}

}  // namespace
