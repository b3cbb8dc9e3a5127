// Synchronisation when the device stops answering, and when the user cancels.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Sync_Rig.h"
#include "midi/Sync_Log.h"

namespace {

const char failure_question[] = "choice(Sync failed at ";
const char question_buttons[] = "|Retry|Open device...|)";

// Leaves every cache a synchronisation of this device writes, then removes
// those named in remove.
void prepare_caches(Sync_Rig& rig, const std::vector<std::string>& remove) {
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced());
  const std::string dir = rig.dir();
  rig.drop_device();
  for (const std::string& name : remove) std::remove((dir + "/" + name).c_str());
  rig.device().clear_record();
  rig.env.rec.calls.clear();
  sync_log_clear();
}

struct Silence_Case {
  const char* what;
  std::vector<std::string> caches_removed;  // empty: no caches at all
  bool all_caches;
  int silent_command;
  const char* log_text;
  const char* failed_step;  // named by the question; null: the synchronisation goes on
  // A list after the skipped one, removed as well, which must still be
  // fetched whole (name, records).
  const char* fetched_after = nullptr;
  int records_after = 0;
};

class Sync_Silence : public ::testing::TestWithParam<Silence_Case> {};

TEST_P(Sync_Silence, EachWaitTimesOutWithItsText) {
  const Silence_Case& c = GetParam();
  Sync_Rig rig;
  if (c.all_caches) prepare_caches(rig, c.caches_removed);
  Sim_Faults faults;
  faults.silent_to = {c.silent_command};
  rig.device().set_faults(faults);
  // Retry first (the device is still silent), then "Open device...".
  rig.env.rec.answers = {0, 1};
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  const std::string& log = sync_log_buffer().text();
  EXPECT_NE(log.find(c.log_text), std::string::npos) << log;
  const bool fails = c.failed_step != nullptr;
  EXPECT_EQ(pxk->names().synced(), !fails);
  const std::vector<std::string> questions = rig.env.rec.starting_with(failure_question);
  EXPECT_EQ(questions.size(), fails ? 2u : 0u);
  for (const std::string& q : questions) {
    // The step, what to check, and the two ways on.
    EXPECT_EQ(q.rfind(std::string(failure_question) + c.failed_step + ": ", 0), 0u) << q;
    EXPECT_NE(q.find("device id is 0."), std::string::npos) << q;
    EXPECT_EQ(q.substr(q.size() - std::strlen(question_buttons)), question_buttons);
  }
  EXPECT_EQ(rig.env.rec.called("show_open_device_dialog()"), fails);
  EXPECT_TRUE(rig.env.rec.starting_with("alert(").empty());
  EXPECT_TRUE(rig.env.rec.called("hide_sync_window()"));
  if (fails) {
    EXPECT_NE(log.find(std::string("\nTrying ") + c.failed_step + " again.\n"), std::string::npos);
  }
  // A step that gave up writes no cache: the names are fetched next time.
  if (fails) {
    for (const std::string& name : c.caches_removed) {
      EXPECT_LT(Name_Cache::file_size(rig.dir() + "/" + name), 0) << name;
    }
  }
  if (c.fetched_after) {
    EXPECT_EQ(Name_Cache::file_size(rig.dir() + "/" + c.fetched_after), c.records_after * 16L);
  }
  // Whatever happened, the device gets back the multisetup it had, and a
  // later synchronisation starts from the beginning.
  EXPECT_EQ(pxk->names().state().setup_names_left, -1);
  EXPECT_EQ(pxk->names().state().step, 1);
  EXPECT_FALSE(pxk->names().state().failed);
}

const Silence_Case silence_cases[] = {
    {"initial multisetup",
     {},
     false,
     0x1D,
     "\nThe device did not send its current multisetup. Synchronization failed.\n",
     "the multisetup dump"},
    {"multisetup names",
     {},
     false,
     0x0C,
     "\nA multisetup name did not arrive. Synchronization failed.\n",
     "the multisetup names"},
    {"program names",
     {"n_prs_0_0"},
     true,
     0x0C,
     "\nA program or instrument name did not arrive. Synchronization failed.\n",
     "the user program names"},
    {"instrument names",
     {"n_ins_4"},
     true,
     0x0C,
     "\nA program or instrument name did not arrive. Synchronization failed.\n",
     "the instrument names of the Composer ROM"},
    {"sound-ROM patterns",
     {"n_arp_4", "n_rff_4"},
     true,
     0x19,
     "\nThe device stopped answering; the rest of this list is skipped.\n",
     nullptr,
     "n_rff_4",
     sim_rom_or_default(4).riffs},
    {"riffs",
     {"n_rff_4"},
     true,
     0x0C,
     "\nThe device stopped answering; the rest of this list is skipped.\n",
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Waits, Sync_Silence, ::testing::ValuesIn(silence_cases),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (ch == ' ' || ch == '-') ch = '_';
                           return n;
                         });

TEST(Sync_Retry, RetryRunsTheFailedStepAgainAndTheSynchronisationCompletes) {
  Sync_Rig rig;
  rig.connect();
  ASSERT_TRUE(rig.env.clock.advance_until([] { return pxk->names().started(); }, 5));
  // The three tries of the initial multisetup are lost; the fourth, after
  // "Retry", arrives.
  Sim_Faults faults;
  faults.drop_replies = 3;
  rig.device().set_faults(faults);
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->names().synced()) << sync_log_buffer().text();
  EXPECT_EQ(
      rig.env.rec.starting_with(std::string(failure_question) + "the multisetup dump: ").size(),
      1u);
  EXPECT_EQ(rig.received_count(0x1D), 4);
  expect_caches(rig);
}

TEST(Sync_Retry, TheDeviceObjectGoingWhileTheQuestionIsOpenEndsTheStep) {
  Sync_Rig rig;
  Sim_Faults faults;
  faults.silent_to = {0x1D};
  rig.device().set_faults(faults);
  // As the exit action of a signal would, while the question waits.
  rig.env.rec.while_asking = [&rig] { rig.drop_device(); };
  rig.connect();
  ASSERT_TRUE(rig.env.clock.advance_until([] { return pxk == nullptr; }, 30));
  rig.env.clock.advance(5.0);
  EXPECT_FALSE(rig.sync_running());
  EXPECT_EQ(rig.env.rec.starting_with(failure_question).size(), 1u);
  EXPECT_FALSE(rig.env.rec.called("show_open_device_dialog()"));
  rig.connect();  // the next device object inherits nothing of that step
  EXPECT_EQ(pxk->names().state().setup_names_left, -1);
  EXPECT_FALSE(pxk->names().state().asking);
}

TEST(Sync_Cancel, DuringTheMultisetupNamesTheDeviceGetsItsMultisetupBackAndIsInquiredAgain) {
  Sync_Rig rig;
  rig.connect();
  ASSERT_TRUE(rig.env.clock.advance_until(
      [] { return pxk && pxk->images().setup_init() && pxk->names().state().requested >= 5; }, 30));
  const int delay_ms = cfg->get(Option::packet_delay);
  const int inquiries_before = rig.received_universal(0x7E, 0x06);
  pxk->names().cancel();
  EXPECT_TRUE(exchange().cancel_requested);
  EXPECT_TRUE(rig.env.rec.called("set_device_info()"));
  const double cancelled_at = rig.env.clock.now();

  // The next tick sends the held multisetup back, byte for byte as the
  // device sent it at the start (fetching the names has loaded others).
  rig.env.clock.advance(0.05);
  std::vector<uint8_t> initial, returned;
  for (const auto& e : rig.device().record()) {
    if (e.bytes.size() < 6 || e.bytes[1] != 0x18 || e.bytes[5] != 0x1C) continue;
    if (e.direction == Sim_Record_Entry::sent && initial.empty()) initial = e.bytes;
    if (e.direction == Sim_Record_Entry::received) returned = e.bytes;
  }
  ASSERT_FALSE(initial.empty());
  EXPECT_EQ(returned, initial);
  EXPECT_EQ(rig.received_universal(0x7E, 0x06), inquiries_before);

  // After the packet delay and half a second: a new device object, the
  // dialog, and the inquiry.
  ASSERT_TRUE(rig.env.clock.advance_until(
      [&] { return rig.received_universal(0x7E, 0x06) > inquiries_before; }, 5));
  double inquired_at = 0;
  for (const auto& e : rig.device().record())
    if (e.direction == Sim_Record_Entry::received && e.bytes.size() > 3 && e.bytes[1] == 0x7E &&
        e.bytes[3] == 0x06)
      inquired_at = e.time;
  EXPECT_GE(inquired_at - cancelled_at, delay_ms / 1000.0 + 0.5);
  EXPECT_LT(inquired_at - cancelled_at, delay_ms / 1000.0 + 0.5 + 0.05);
  EXPECT_FALSE(pxk->names().synced());
  EXPECT_TRUE(rig.env.rec.called("show_open_device_dialog()"));
  EXPECT_TRUE(rig.env.rec.called("hide_sync_window()"));
  EXPECT_TRUE(rig.env.rec.starting_with(failure_question).empty());
}

}  // namespace
