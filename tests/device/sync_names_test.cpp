// Names as the device sends them during a synchronisation, and the user
// caches written when the device object goes.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Sync_Rig.h"
#include "midi/Sync_Log.h"
#include "support/Owner.h"

namespace {

// Builds a name message as the device would send it. The number and the ROM id are each split into
// a low seven-bit byte and a byte for the rest, so ROM id 260 (4 + 256) goes out as 0x04, 0x02.
std::vector<uint8_t> generic_name(int type, int number, int rom, const std::string& name) {
  std::vector<uint8_t> m = {0xF0,
                            0x18,
                            0x0F,
                            0x00,
                            0x55,
                            0x0B,
                            static_cast<uint8_t>(type),
                            static_cast<uint8_t>(number & 0x7F),
                            static_cast<uint8_t>(number >> 7),
                            static_cast<uint8_t>(rom & 0x7F),
                            static_cast<uint8_t>(rom >> 7)};
  std::string n = name;
  // Pads a short name with blanks and cuts a long one, so the message is always 11 + 16 + 1 = 28
  // bytes.
  n.resize(16, ' ');
  m.insert(m.end(), n.begin(), n.end());
  m.push_back(0xF7);
  return m;
}

// Runs without a simulated device or a synchronisation: the tests hand finished messages straight
// to the device object and look at the tables and counters it changed.
class Incoming_Names : public ::testing::Test {
 protected:
  void SetUp() override {
    owner().set_config_store(std::make_unique<Config_Store>(0));
    device = std::make_unique<PXK>();
    // The fixture keeps ownership and only lends the pointer, which lets the tests reach the same
    // object through both device and pxk.
    owner().set_device(Process::lent<PXK>(device.get()));
    device->identity().set_member(3);
    device->identity().set_rom(0, std::make_unique<ROM>(0, 8, 0));
    // This ROM sits in slot 1 under id 4. Its program numbers run from 0 to 7, which makes number
    // 8 in the cases below the first one past the table.
    device->identity().set_rom(1, std::make_unique<ROM>(4, 8, 8));
    device->identity().set_rom_id(0, 0);
    device->identity().set_rom_id(1, 4);
    device->identity().set_rom_count(1);
  }
  void TearDown() override {
    device.reset();
    // The lent pointer has to be withdrawn, or it would still point at the destroyed object after
    // the test.
    owner().set_device(Process::none<PXK>());
  }
  Device_Env env;
  std::unique_ptr<PXK> device;
};

TEST_F(Incoming_Names, EachNameGoesToItsTableOrEndsTheStep) {
  struct Case {
    const char* what;
    int type, number, rom;
    std::string name;
    // Each case starts with step_ok true, so false here means that the message itself ended the
    // step.
    bool step_ok_after;
    int received;        // added to the count
    int slot;            // where the name is then found (-1: nowhere)
    const char* status;  // status-line text, or null
  };
  // Counting a name and ending the step are separate results: a number past the table is counted
  // yet ends the step, while a ROM that is not installed does neither. Type 16 becomes 16 % 15 =
  // 1, a program, and ROM id 260 keeps its low 8 bits, 4.
  const Case cases[] = {
      {"sound-ROM program", 1, 2, 4, "Pad:Warm Str 01", true, 1, 1, nullptr},
      {"type taken modulo 15", 16, 3, 0, "Bas:Deep Sub 02", true, 1, 0, nullptr},
      {"ROM id by its low 8 bits", 2, 1, 4 + 256, "Choir 001", true, 1, 1, nullptr},
      {"ROM not installed", 1, 2, 9, "Pad:Other ROM", true, 0, -1,
       "*** Received unknown name type."},
      {"number past the table", 1, 8, 4, "Pad:Too Far", false, 1, -1, nullptr},
      {"unknown type", 7, 0, 4, "Odd", false, 0, -1, "*** Received unknown name type."},
      {"type 5 has no table", 5, 0, 4, "Odd", false, 1, -1, "ROM::set_name() Unknown ROM."},
      {"not printable", 1, 4, 4, "\x01Hidden", false, 0, -1, nullptr},
      {"end of the riffs", 6, 40, 4, "ff riff list end", false, 0, -1, nullptr},
  };
  for (const Case& c : cases) {
    pxk->names().state().step_ok = true;
    // Starting from 10 rather than 0 also shows up a message that resets the count instead of
    // leaving it alone.
    pxk->names().state().received = 10;
    env.rec.calls.clear();
    const std::vector<uint8_t> m = generic_name(c.type, c.number, c.rom, c.name);
    device->incoming_generic_name(m.data(), m.size());
    EXPECT_EQ(pxk->names().state().step_ok, c.step_ok_after) << c.what;
    EXPECT_EQ(pxk->names().state().received, 10 + c.received) << c.what;
    if (c.slot >= 0) {
      const char* stored = device->identity().rom(c.slot)->get_name(c.type % 15, c.number);
      ASSERT_NE(stored, nullptr) << c.what;
      std::string want = c.name;
      want.resize(16, ' ');
      EXPECT_EQ(std::string(stored, 16), want) << c.what;
    }
    EXPECT_EQ(env.rec.called(std::string("status(") + (c.status ? c.status : "") + ")"),
              c.status != nullptr)
        << c.what;
  }
  // The log is not emptied between cases, so the line of the first case is still there. The stored
  // name is 15 characters long, hence the blank before the closing quote.
  EXPECT_NE(
      sync_log_buffer().text().find("\nProgram name 2 of ROM Composer: \"Pad:Warm Str 01 \"\n"),
      std::string::npos);
}

TEST_F(Incoming_Names, MultisetupNamesFillTheirTable) {
  const std::vector<uint8_t> m3 = generic_name(4, 3, 0, "Live Rig");
  device->incoming_generic_name(m3.data(), m3.size());
  ASSERT_NE(device->names().setup_name(0), nullptr);
  EXPECT_EQ(std::string(device->names().setup_name(3), 16), "Live Rig        ");
  // One arriving name is enough to create the whole table; the records not yet received read as 16
  // blanks.
  EXPECT_EQ(std::string(device->names().setup_name(0), 16), std::string(16, ' '));
  EXPECT_EQ(pxk->names().state().received, 1);
  const std::vector<uint8_t> m64 = generic_name(4, 64, 0, "No Room");
  device->incoming_generic_name(m64.data(), m64.size());  // no record 64: ignored
  EXPECT_EQ(pxk->names().state().received, 1);
  // A name coming from the device is no edit, so filling record 3 does not mark the table as
  // changed.
  EXPECT_FALSE(device->names().setup_names_changed());
}

TEST(Sync_Leaving, TheUserCachesThatChangedAreWrittenWhenTheDeviceObjectGoes) {
  Sync_Rig rig;
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  // The path is copied while the device object still exists, because the files are read after it
  // has gone.
  const std::string dir = rig.dir();
  const std::vector<unsigned char> patterns_before = file_bytes(Name_Cache::user_path(dir, 3, 0));
  ASSERT_TRUE(pxk->identity().rom(0)->set_name(1, 5, "Ld :Edited Name "));
  ASSERT_TRUE(pxk->identity().rom(0)->set_name(3, 7, "My Pattern  "));
  // Multisetup names belong to no ROM, so this edit goes through names() and not through a ROM's
  // table as the two above do.
  pxk->names().rename_setup(2, "Renamed Setup   ");
  rig.drop_device();
  const std::vector<unsigned char> programs = file_bytes(Name_Cache::user_path(dir, 1, 0));
  const std::vector<unsigned char> patterns = file_bytes(Name_Cache::user_path(dir, 3, 0));
  const std::vector<unsigned char> setups = file_bytes(Name_Cache::setup_path(dir, 0));
  ASSERT_EQ(programs.size(), 512u * 16);
  ASSERT_EQ(patterns.size(), 100u * 16);
  ASSERT_EQ(setups.size(), 64u * 16);
  EXPECT_EQ(std::string(programs.begin() + 5 * 16, programs.begin() + 6 * 16), "Ld :Edited Name ");
  // Records are 16 bytes wide, so pattern 7 starts at byte 112. Only the 12 characters given to
  // set_name are compared.
  EXPECT_EQ(std::string(patterns.begin() + 7 * 16, patterns.begin() + 7 * 16 + 12), "My Pattern  ");
  EXPECT_NE(patterns, patterns_before);
  EXPECT_EQ(std::string(setups.begin() + 2 * 16, setups.begin() + 3 * 16), "Renamed Setup   ");
}

}  // namespace

namespace {

// Channel messages the device received.
int notes_received(Sync_Rig& rig) {
  // Masking off the low four bits accepts a note-on of any channel, 0x90 to 0x9F. The count covers
  // the whole record, so callers compare running totals.
  int n = 0;
  for (const auto& m : rig.device().received_messages())
    if (!m.empty() && (m[0] & 0xF0) == 0x90) ++n;
  return n;
}

TEST(Sync_Inputs, TheControllerKeyboardIsSilentWhileSynchronising) {
  Sync_Rig rig;
  ASSERT_TRUE(midi->open_output(0));
  ASSERT_TRUE(midi->open_input(0));
  ASSERT_TRUE(midi->open_controller(1));
  const std::vector<uint8_t> note = {0x90, 60, 100};
  rig.keyboard->send(note);
  rig.env.clock.advance(0.01);
  ASSERT_EQ(notes_received(rig), 1);  // before: forwarded to the device

  rig.connect();
  // Connecting alone is not enough: the note must be played once the synchronisation is really
  // under way, and the shown window marks that.
  ASSERT_TRUE(rig.env.clock.advance_until([] { return pxk->names().state().window_shown; }, 5));
  rig.keyboard->send(note);
  rig.env.clock.advance(0.01);
  EXPECT_EQ(notes_received(rig), 1);  // during: dropped

  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  rig.keyboard->send(note);
  rig.env.clock.advance(0.01);
  // A total of 2 and not 3 shows that the note played during the synchronisation was discarded,
  // not held back and sent afterwards.
  EXPECT_EQ(notes_received(rig), 2);  // after: played again
}

}  // namespace
