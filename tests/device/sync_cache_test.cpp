// The multisetup-name cache, the Audity 2000's smaller lists, and deleting
// caches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Sync_Rig.h"
#include "midi/Sync_Log.h"
#include "sim/Sim_Tables.h"
#include "support/Owner.h"

namespace {

// Name types as the requests carry them. Multisetup names belong to the device, and
// ROM::set_name() refuses type 4.
constexpr int setup_type = 4;
constexpr int riff_type = 6;

TEST(Sync_Setup_Names, ACacheOfTheWrongSizeIsFetchedAgain) {
  Sync_Rig rig;
  const std::string path = Name_Cache::setup_path(rig.dir(), 0);
  // 1000 bytes cannot be a cache of 64 names, which takes 64 * 16 = 1024.
  const std::vector<char> wrong(1000, 'x');
  ASSERT_TRUE(File_Util::write_atomically(path, wrong.data(), wrong.size()));
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  // 63 requests fill 64 records: the last one, number 63, is never asked for and gets the fixed
  // name "Factory Setup".
  EXPECT_EQ(rig.name_requests(setup_type), 63);
  const std::vector<unsigned char> bytes = file_bytes(path);
  ASSERT_EQ(bytes.size(), 1024u);
  EXPECT_EQ(std::string(bytes.begin() + 63 * 16, bytes.end()), "Factory Setup   ");
  // Record 62 is the last one fetched. Comparing it with the simulator shows that the names did
  // not slip by one.
  EXPECT_EQ(std::string(bytes.begin() + 62 * 16, bytes.begin() + 63 * 16),
            rig.state().stored_setup(62).name());
  // Each name was fetched with its multisetup loaded first: 2C n 7F 7F.
  EXPECT_EQ(rig.received_count(0x2C), 63);
  // The browser is filled once with the complete list, not once for each name.
  const std::vector<std::string> fills = rig.env.rec.starting_with("set_setup_names(64:");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_NE(fills[0].find("|63: Factory Setup   )"), std::string::npos);
}

TEST(Sync_Setup_Names, TheAudity2000Has16MultisetupsAndNoRiffs) {
  Sim_Config config;
  config.model = 2;
  config.roms = {3};
  Sync_Rig rig(config);
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced()) << sync_log_buffer().text();
  // The same rule as with 64 multisetups: 15 names are requested and the sixteenth is the fixed
  // one, giving 16 * 16 = 256 bytes.
  EXPECT_EQ(rig.name_requests(setup_type), 15);
  EXPECT_EQ(rig.name_requests(riff_type), 0);
  const std::vector<unsigned char> bytes = file_bytes(Name_Cache::setup_path(rig.dir(), 0));
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(std::string(bytes.begin() + 15 * 16, bytes.end()), "Factory Setup   ");
  // A negative size means that the file does not exist, so no empty riff cache is left behind.
  EXPECT_LT(Name_Cache::file_size(Name_Cache::rom_path(rig.dir(), riff_type, 3)), 0);
  EXPECT_EQ(file_bytes(Name_Cache::rom_path(rig.dir(), 1, 3)).size(), 384u * 16);

  // A 1024-byte cache does not fit this model: fetched again.
  const std::vector<char> big(1024, 'x');
  ASSERT_TRUE(File_Util::write_atomically(Name_Cache::setup_path(rig.dir(), 0), big.data(), 1024));
  // Without this the 15 requests of the first run would be counted again, giving 30.
  rig.device().clear_record();
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  EXPECT_EQ(rig.name_requests(setup_type), 15);
  EXPECT_EQ(file_bytes(Name_Cache::setup_path(rig.dir(), 0)).size(), 256u);
}

// ---- Deleting caches ----------------------------------------------------------

const char* const cache_files[] = {
    "n_prs_0_0", "n_arp_0_0", "n_set_0_0",             // device 0
    "n_prs_0_5", "n_arp_0_5", "n_set_0_5",             // device 5
    "n_prs_3",   "n_ins_3",   "n_arp_3",   "n_rff_3",  // ROM 3
    "n_prs_13",  "n_ins_13",  "n_prs_4",   "0.cfg",    // ROM 13 and 4, a configuration
};

// In these cases -1 selects nothing, device 127 selects the files of both devices, and ROM 1 those
// of all the sound ROMs. Other values name a single device or ROM.
struct Delete_Case {
  int device, rom;
  std::vector<std::string> deleted;
};

class Delete_Caches : public ::testing::TestWithParam<Delete_Case> {};

TEST_P(Delete_Caches, RemoveExactlyTheirFiles) {
  const Delete_Case& c = GetParam();
  Device_Env env;
  owner().set_config_store(std::make_unique<Config_Store>(0));
  const std::string dir = cfg->directory();
  // Each case writes the whole set again, so a file missing afterwards was removed by this call.
  for (const char* name : cache_files)
    ASSERT_TRUE(File_Util::write_atomically(dir + "/" + name, "0123456789abcdef", 16));
  owner().replace_device();
  Name_Sync::delete_caches(c.device, c.rom);
  for (const char* name : cache_files) {
    const bool gone = Name_Cache::file_size(dir + "/" + name) < 0;
    // Compared in both directions: a file that should have stayed, such as 0.cfg, fails the test
    // as much as one left over.
    const bool should_go = std::find(c.deleted.begin(), c.deleted.end(), name) != c.deleted.end();
    EXPECT_EQ(gone, should_go) << name;
  }
  EXPECT_TRUE(env.rec.called("close_cache_dialog()"));
  // With neither a device nor a ROM chosen, the dialog closes and no message follows.
  if (c.device == -1 && c.rom == -1) {
    EXPECT_TRUE(env.rec.starting_with("message(").empty());
  } else {
    // The number counts files that existed. ROM 1 gives 7: four for ROM 3, two for ROM 13 and one
    // for ROM 4.
    EXPECT_TRUE(env.rec.called("message(OK. Deleted " + std::to_string(c.deleted.size()) +
                               " files from\n" + dir +
                               ".\nPress OK to synchronize missing data.)"));
    // A new device object, connected again (here: no ports, so the dialog).
    EXPECT_NE(pxk, nullptr);
    EXPECT_TRUE(env.rec.called("show_open_device_dialog()"));
  }
  owner().end_device();
  owner().end_config_store();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Delete_Caches,
    ::testing::Values(
        Delete_Case{127,
                    -1,
                    {"n_prs_0_0", "n_arp_0_0", "n_set_0_0", "n_prs_0_5", "n_arp_0_5", "n_set_0_5"}},
        Delete_Case{-1, 3, {"n_prs_3", "n_ins_3", "n_arp_3", "n_rff_3"}},
        Delete_Case{5, -1, {"n_prs_0_5", "n_arp_0_5", "n_set_0_5"}},
        Delete_Case{
            -1, 1, {"n_prs_3", "n_ins_3", "n_arp_3", "n_rff_3", "n_prs_13", "n_ins_13", "n_prs_4"}},
        Delete_Case{0, 4, {"n_prs_0_0", "n_arp_0_0", "n_set_0_0", "n_prs_4"}},
        Delete_Case{-1, -1, {}}));

}  // namespace

namespace {

TEST(Sync_Lists, ASoundRomGivesAtMost300Patterns) {
  // A ROM with more patterns than the editor takes (World Exp. resized).
  sim_register_rom({9, "World Exp.", 24, 24, 30, 350});
  Sim_Config config;
  config.roms = {9};
  Sync_Rig rig(config);
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  // Counts the messages with command 0x19 whose byte 8 is ROM 9, which leaves out the requests for
  // user patterns. The size is tested first because bytes 5 and 8 are read.
  int pattern_requests = 0;
  for (const auto& m : rig.device().received_messages())
    if (m.size() > 9 && m[1] == 0x18 && m[5] == 0x19 && m[8] == 9) ++pattern_requests;
  EXPECT_EQ(pattern_requests, 300);
  // A pattern name has 12 characters, but its record in the cache takes 16, so 300 names make 4800
  // bytes.
  EXPECT_EQ(Name_Cache::file_size(Name_Cache::rom_path(rig.dir(), 3, 9)), 300 * 16);
  // The 30 riffs are under their own limit and are kept in full; only the patterns are cut, from
  // 350 to 300.
  EXPECT_EQ(Name_Cache::file_size(Name_Cache::rom_path(rig.dir(), 6, 9)), 30 * 16);
  EXPECT_EQ(pxk->identity().rom(1)->get_attribute(3), 300);
}

}  // namespace
