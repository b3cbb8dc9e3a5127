// Synchronisation on a line that loses replies, against a device that answers
// names with CANCEL or never sends a pattern, in both pacings: batches with
// pauses, and the windowed pacing of the "Fast synchronization" preference.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Sync_Rig.h"
#include "midi/Sync_Log.h"

namespace {

constexpr uint8_t name_reply = 0x0B;
constexpr uint8_t name_request = 0x0C;
constexpr uint8_t pattern_dump = 0x18;
constexpr uint8_t pattern_request = 0x19;
constexpr uint8_t setup_request = 0x1D;
constexpr uint8_t edit_buffer_request = 0x11;

const char report_start[] = "message(Synchronization finished, but ";

Sim_Config line_rate_device() {
  Sim_Config config;
  config.timing = Sim_Timing::realistic();
  return config;
}

// The name-cache files in the configuration folder.
std::vector<std::string> cache_files(const std::string& dir) {
  std::vector<std::string> out;
  for (const std::string& name : Name_Cache::list(dir))
    if (name.rfind("n_", 0) == 0) out.push_back(name);
  return out;
}

bool has_file(const std::string& dir, const std::string& name) {
  return Name_Cache::file_size(dir + "/" + name) >= 0;
}

// Leaves every cache a synchronisation of this device writes, then removes
// those named in remove; the record and the logs start afresh.
void prepare_caches(Sync_Rig& rig, const std::vector<std::string>& remove) {
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  // The program requested at the end arrives before the object goes, so its
  // reply timer has nothing to report later.
  rig.env.clock.advance(3.0);
  const std::string dir = rig.dir();
  rig.drop_device();
  for (const std::string& name : remove) std::remove((dir + "/" + name).c_str());
  rig.device().clear_record();
  rig.env.rec.calls.clear();
  sync_log_clear();
}

// Name requests of the user bank's program list, as the device received them.
std::vector<double> user_program_request_times(Sync_Rig& rig) {
  std::vector<double> times;
  for (const Sim_Record_Entry& e : rig.device().record())
    if (e.direction == Sim_Record_Entry::received && e.bytes.size() == 12 && e.bytes[1] == 0x18 &&
        e.bytes[5] == name_request && e.bytes[6] == 1 && e.bytes[9] == 0 && e.bytes[10] == 0)
      times.push_back(e.time);
  return times;
}

class Sync_Pacing : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { set_fast_sync(GetParam()); }
  void TearDown() override { set_fast_sync(false); }
};

TEST_P(Sync_Pacing, EveryCacheIsExactAndTheDeviceNeverHoldsMoreThanABatch) {
  Sync_Rig rig(line_rate_device());
  set_fast_sync(GetParam());  // the rig starts with the preference off
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced()) << sync_log_buffer().text();
  expect_caches(rig);
  EXPECT_EQ(cache_files(rig.dir()).size(), 7u);
  EXPECT_TRUE(rig.env.rec.starting_with(report_start).empty());
  EXPECT_LE(rig.device().most_names_held(), 12);
  // The windowed pacing does keep a whole window out.
  if (GetParam()) {
    EXPECT_EQ(rig.device().most_names_held(), 12);
  }
}

TEST_P(Sync_Pacing, RepliesLostInEveryListStillGiveExactCaches) {
  Sync_Rig rig(line_rate_device());
  set_fast_sync(GetParam());
  rig.connect();
  // Identification is another subject: the line starts losing replies when
  // the synchronisation starts.
  ASSERT_TRUE(rig.env.clock.advance_until([] { return pxk->names().started(); }, 5));
  Sim_Faults faults;
  faults.drop_share = 0.03;
  faults.drop_seed = 11;
  rig.device().set_faults(faults);
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced()) << sync_log_buffer().text();
  expect_caches(rig);
  EXPECT_TRUE(rig.env.rec.starting_with(report_start).empty());
  EXPECT_LE(rig.device().most_names_held(), 12);
  const std::string& log = sync_log_buffer().text();
  EXPECT_NE(log.find("asking for them again"), std::string::npos);
  EXPECT_EQ(log.find("Synchronization failed"), std::string::npos);

  // The fixture's premise: every list lost some of its replies.
  std::map<std::string, int> lost;
  for (const auto& m : rig.device().dropped_messages()) {
    if (m.size() < 11 || m[1] != 0x18) continue;
    if (m[5] == pattern_dump) lost["ROM patterns"] += 1;
    if (m[5] != name_reply) continue;
    const bool user = m[9] == 0 && m[10] == 0;
    const char* kinds[] = {"", "programs", "instruments", "patterns", "setups", "", "riffs"};
    lost[std::string(user && m[6] != 4 ? "user " : "") + kinds[m[6] % 7]] += 1;
  }
  for (const char* list : {"setups", "user programs", "user patterns", "programs", "instruments",
                           "ROM patterns", "riffs"})
    EXPECT_GE(lost[list], 1) << list;
}

TEST_P(Sync_Pacing, NamesAnsweredWithCancelNeverLeaveACacheOfBlanks) {
  Sync_Rig rig(line_rate_device());
  set_fast_sync(GetParam());
  // Every list fetched again; the multisetup names are kept so that the
  // synchronisation reaches them.
  prepare_caches(rig, {"n_prs_0_0", "n_arp_0_0", "n_prs_4", "n_ins_4", "n_arp_4", "n_rff_4"});
  const std::string dir = rig.dir();
  Sim_Faults faults;
  faults.cancel = {name_request};
  rig.device().set_faults(faults);
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  EXPECT_TRUE(pxk->names().synced());
  // Only the patterns, which come as dumps, could be fetched and cached.
  EXPECT_EQ(cache_files(dir), (std::vector<std::string>{"n_arp_4", "n_set_0_0"}));
  EXPECT_EQ(file_bytes(dir + "/n_arp_4"),
            expected_caches(rig.state(), dir).files[5].second);  // the ROM's patterns
  // Each list was asked for three times, and the user is told.
  EXPECT_EQ(rig.name_requests(1), 3 * (512 + sim_rom_or_default(4).programs));
  EXPECT_FALSE(rig.env.rec.starting_with(report_start).empty());
  const std::string& log = sync_log_buffer().text();
  EXPECT_NE(log.find("names could not be fetched: 0 1 2 3"), std::string::npos);
  // Leaving a synchronised device object writes no user cache either.
  rig.drop_device();
  EXPECT_FALSE(has_file(dir, "n_prs_0_0"));
  EXPECT_FALSE(has_file(dir, "n_arp_0_0"));

  // The next connection, with a device that answers, fetches them all.
  rig.device().set_faults(Sim_Faults());
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  expect_caches(rig);
}

TEST_P(Sync_Pacing, MultisetupNamesAnsweredWithCancelAreReportedAndNotCached) {
  Sync_Rig rig(line_rate_device());
  set_fast_sync(GetParam());
  Sim_Faults faults;
  faults.cancel = {name_request};
  rig.device().set_faults(faults);
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  // A device that answers, if only with CANCEL, fails no synchronisation.
  EXPECT_TRUE(pxk->names().synced());
  EXPECT_TRUE(rig.env.rec.starting_with("choice(Sync failed").empty());
  EXPECT_EQ(cache_files(rig.dir()), (std::vector<std::string>{"n_arp_4"}));
  // Each multisetup name was asked for three times in each of three rounds.
  EXPECT_EQ(rig.name_requests(4), 63 * 3 * 3);
  const std::vector<std::string> reports = rig.env.rec.starting_with(report_start);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Multisetup names: 63 missing.\n"), std::string::npos);
  // The browser still lists them, and the factory one by its name.
  const std::vector<std::string> fills = rig.env.rec.starting_with("set_setup_names(64:");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_NE(fills[0].find("|63: Factory Setup   )"), std::string::npos);
  // Nor does the device object write them when it goes.
  rig.drop_device();
  EXPECT_FALSE(has_file(rig.dir(), "n_set_0_0"));
}

TEST_P(Sync_Pacing, AfterASkippedPatternListTheMultisetupAndTheProgramStillLoad) {
  Sync_Rig rig(line_rate_device());
  set_fast_sync(GetParam());
  prepare_caches(rig, {"n_arp_4"});
  const std::string dir = rig.dir();
  Sim_Faults faults;
  faults.silent_to = {pattern_request};
  rig.device().set_faults(faults);
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  rig.env.clock.advance(3.0);  // the multisetup, then the basic channel's program
  const std::string& log = sync_log_buffer().text();
  EXPECT_NE(log.find("\nThe device stopped answering; the rest of this list is skipped.\n"),
            std::string::npos);
  EXPECT_NE(log.find("No pattern dump arrived within the wait; the request is withdrawn."),
            std::string::npos);
  // Pattern 0 three times, then the list stopped; no cache of no patterns.
  EXPECT_EQ(rig.received_count(pattern_request), 3);
  EXPECT_FALSE(has_file(dir, "n_arp_4"));
  EXPECT_FALSE(rig.env.rec.starting_with(report_start).empty());
  // The requests of the end of the synchronisation went out and were answered.
  EXPECT_EQ(rig.received_count(setup_request), 1);
  EXPECT_EQ(rig.received_count(edit_buffer_request), 1);
  EXPECT_NE(pxk->images().setup(), nullptr);
  EXPECT_NE(pxk->images().edit_buffer(), nullptr);
  EXPECT_TRUE(rig.env.rec.called("status(Edit buffer synchronized.)"));
  EXPECT_TRUE(rig.env.rec.starting_with("alert(").empty());
}

TEST_P(Sync_Pacing, BatchesWithPausesUnlessThePreferenceIsOn) {
  Sync_Rig rig(line_rate_device());
  set_fast_sync(GetParam());
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  const std::vector<double> t = user_program_request_times(rig);
  ASSERT_EQ(t.size(), 512u);
  const double pause = cfg->get(Option::packet_delay) / 1000.0 + 0.12;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const double gap = t[i] - t[i - 1];
    if (GetParam()) {
      // One request for each reply: never a batch pause inside the list.
      EXPECT_LT(gap, 0.05) << i;
    } else if (i % 12 == 0) {
      EXPECT_GE(gap, pause - 0.001) << i;  // after each batch of 12
    } else {
      EXPECT_LT(gap, 0.01) << i;  // a batch goes out back to back
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pacings, Sync_Pacing, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Windowed" : "Batches"; });

TEST(Sync_Preference, FastSynchronizationIsOffByDefault) {
  EXPECT_FALSE(fast_sync_enabled());
  EXPECT_STREQ(fast_sync_label, "Fast synchronization");
  EXPECT_NE(std::string(fast_sync_tooltip).find("garbled"), std::string::npos);
}

}  // namespace
