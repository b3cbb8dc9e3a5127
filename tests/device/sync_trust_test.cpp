// What a synchronisation may trust: caches written on a line that loses many
// replies, the caches read again when the device object is replaced, and the
// user bank's caches when another device answers on the same port and id.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Sync_Rig.h"
#include "midi/Sync_Log.h"

namespace {

constexpr uint8_t name_request = 0x0C;
constexpr uint8_t pattern_request = 0x19;

const char report_start[] = "message(Synchronization finished, but ";

Sim_Config line_rate_device(uint64_t seed = 1) {
  Sim_Config config;
  config.timing = Sim_Timing::realistic();
  config.seed = seed;
  return config;
}

// The log line that names a list left without its cache.
const std::map<std::string, std::string> no_cache_lines = {
    {"n_prs_0_0", "No name cache written for the program names of the user bank."},
    {"n_arp_0_0", "No name cache written for the arpeggiator pattern names of the user bank."},
    {"n_set_0_0", "No name cache written for the multisetup names."},
    {"n_prs_4", "No name cache written for the program names of the Composer."},
    {"n_ins_4", "No name cache written for the instrument names of the Composer."},
    {"n_arp_4", "No name cache written for the arpeggiator pattern names of the Composer."},
    {"n_rff_4", "No name cache written for the riff names of the Composer."},
};

std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Name requests for the user bank (ROM id 0) and for sound ROMs, by type.
std::map<int, int> name_requests(Sync_Rig& rig, bool user_bank) {
  std::map<int, int> n;
  for (const auto& m : rig.device().received_messages())
    if (m.size() == 12 && m[1] == 0x18 && m[5] == name_request &&
        ((m[9] == 0 && m[10] == 0) == user_bank))
      n[m[6]] += 1;
  return n;
}

struct Loss_Case {
  const char* what;
  double share;
  uint64_t seed;
  bool windowed;
  bool complete;  // every cache must be written
};

class Sync_Loss : public ::testing::TestWithParam<Loss_Case> {
 protected:
  void TearDown() override { set_fast_sync(false); }
};

TEST_P(Sync_Loss, CompletesWithExactCachesOrNamesWhatIsMissing) {
  const Loss_Case& c = GetParam();
  Sync_Rig rig(line_rate_device());
  set_fast_sync(c.windowed);
  rig.connect();
  ASSERT_TRUE(rig.env.clock.advance_until([] { return pxk->names().started(); }, 5));
  Sim_Faults faults;
  faults.drop_share = c.share;
  faults.drop_seed = c.seed;
  rig.device().set_faults(faults);
  ASSERT_TRUE(rig.run_sync(1800));
  // A name is never a reason to fail: no question, synchronised.
  EXPECT_TRUE(rig.env.rec.starting_with("choice(").empty()) << sync_log_buffer().text();
  ASSERT_TRUE(pxk->names().synced());
  const std::string& log = sync_log_buffer().text();
  const std::vector<std::string> reports = rig.env.rec.starting_with(report_start);
  int absent = 0;
  for (const auto& [path, bytes] : expected_caches(rig.state(), rig.dir()).files) {
    const long size = Name_Cache::file_size(path);
    if (size < 0) {
      // No cache, and the log and the report say which list.
      ++absent;
      EXPECT_NE(log.find(no_cache_lines.at(base_name(path))), std::string::npos) << path;
      continue;
    }
    // Never a blank or partial one.
    EXPECT_EQ(file_bytes(path), bytes) << path;
  }
  EXPECT_EQ(reports.size(), absent > 0 ? 1u : 0u);
  if (c.complete) {
    EXPECT_EQ(absent, 0) << log;
  }
  // The premise: the line did lose replies.
  EXPECT_GT(rig.device().dropped_messages().size(), 50u);
}

const Loss_Case loss_cases[] = {
    {"FivePercentBatches", 0.05, 5, false, true},
    {"FivePercentWindowed", 0.05, 5, true, true},
    {"TwentyPercentBatches", 0.20, 7, false, false},
    {"TwentyPercentWindowed", 0.20, 7, true, false},
};

INSTANTIATE_TEST_SUITE_P(Shares, Sync_Loss, ::testing::ValuesIn(loss_cases),
                         [](const auto& info) { return std::string(info.param.what); });

class Sync_Restart : public ::testing::TestWithParam<bool> {
 protected:
  void TearDown() override { set_fast_sync(false); }
};

TEST_P(Sync_Restart, TheCachesOfTheFirstSynchronisationServeTheNextDeviceObject) {
  Sync_Rig rig(line_rate_device());
  set_fast_sync(GetParam());
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  rig.env.clock.advance(3.0);
  expect_caches(rig);

  // As a restart does: the object goes (writing what is due), a new one
  // connects to the same device.
  rig.device().clear_record();
  rig.env.rec.calls.clear();
  sync_log_clear();
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  // Nothing fetched: the only names asked for are the first and the last
  // user program, to see that the user bank is still the cached one.
  EXPECT_EQ(rig.received_count(pattern_request), 0);
  EXPECT_TRUE(name_requests(rig, false).empty());
  EXPECT_EQ(name_requests(rig, true), (std::map<int, int>{{1, 2}}));
  EXPECT_TRUE(rig.env.rec.starting_with("show_sync_window(").empty());
  // The sound ROM's patterns are there, and selectable.
  EXPECT_EQ(pxk->identity().rom(1)->get_attribute(3), sim_rom_or_default(4).patterns);
  EXPECT_TRUE(rig.env.rec.called("show_arp_rom(4)"));
  expect_caches(rig);
}

INSTANTIATE_TEST_SUITE_P(Pacings, Sync_Restart, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Windowed" : "Batches"; });

TEST(Sync_Other_Device, AnotherUserBankOnTheSameIdIsFetchedAgainAndTheRomCachesAreKept) {
  // The caches one device leaves behind...
  std::vector<std::pair<std::string, std::vector<unsigned char>>> left;
  {
    Sync_Rig first(line_rate_device(1));
    first.connect();
    ASSERT_TRUE(first.run_sync());
    ASSERT_TRUE(pxk->names().synced());
    first.drop_device();
    for (const std::string& name : Name_Cache::list(first.dir()))
      if (name.rfind("n_", 0) == 0) left.push_back({name, file_bytes(first.dir() + "/" + name)});
  }
  ASSERT_EQ(left.size(), 7u);
  // ... in the folder of another device (other user names) on the same id.
  Sync_Rig rig(line_rate_device(2));
  const std::string dir = rig.dir();
  for (const auto& [name, bytes] : left)
    ASSERT_TRUE(File_Util::write_atomically(dir + "/" + name, bytes.data(), bytes.size()));
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  EXPECT_NE(sync_log_buffer().text().find("The user bank's names differ from its cache"),
            std::string::npos);
  // The user lists fetched again: the check's two, every user program and
  // pattern, the multisetups; nothing of the sound ROM.
  EXPECT_EQ(name_requests(rig, true), (std::map<int, int>{{1, 2 + 512}, {3, 100}, {4, 63}}));
  EXPECT_TRUE(name_requests(rig, false).empty());
  EXPECT_EQ(rig.received_count(pattern_request), 0);
  const auto want = expected_caches(rig.state(), dir).files;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(file_bytes(want[i].first), want[i].second) << want[i].first;
  for (const auto& [name, bytes] : left)
    if (name.find("_0_") == std::string::npos) {
      EXPECT_EQ(file_bytes(dir + "/" + name), bytes) << name;
    }
  // The browsers show the new device's names.
  EXPECT_EQ(std::string(pxk->identity().rom(0)->get_name(1, 3), 16),
            rig.state().content().program_name(0, 3));
}

TEST(Sync_Other_Device, UserListsThatCouldNotBeFetchedAgainLeaveNoStaleCache) {
  std::vector<std::pair<std::string, std::vector<unsigned char>>> left;
  {
    Sync_Rig first;
    first.connect();
    ASSERT_TRUE(first.run_sync());
    first.drop_device();
    for (const std::string& name : Name_Cache::list(first.dir()))
      if (name.rfind("n_", 0) == 0) left.push_back({name, file_bytes(first.dir() + "/" + name)});
  }
  Sim_Config other;
  other.seed = 2;
  Sync_Rig rig(other);
  const std::string dir = rig.dir();
  for (const auto& [name, bytes] : left)
    ASSERT_TRUE(File_Util::write_atomically(dir + "/" + name, bytes.data(), bytes.size()));
  rig.connect();
  // The check sees the other bank; then every name is refused.
  ASSERT_TRUE(rig.env.clock.advance_until([] { return pxk->names().state().user_checked; }, 10));
  ASSERT_TRUE(pxk->names().state().user_bank_differs);
  Sim_Faults faults;
  faults.cancel = {name_request};
  rig.device().set_faults(faults);
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  rig.drop_device();
  // No file of the first device's bank is left to be trusted next time.
  for (const char* name : {"n_prs_0_0", "n_arp_0_0", "n_set_0_0"})
    EXPECT_LT(Name_Cache::file_size(dir + "/" + name), 0) << name;
  for (const char* name : {"n_prs_4", "n_ins_4", "n_arp_4", "n_rff_4"})
    EXPECT_GT(Name_Cache::file_size(dir + "/" + name), 0) << name;
}

}  // namespace
