// Synchronisation when the device stops answering, and when the user cancels.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Sync_Rig.h"
#include "midi/Sync_Log.h"

namespace {

const std::string failure_alert = std::string("alert(Sync failed. Please send the init log to ") +
                                  TESSARAN_SUPPORT_ADDRESS +
                                  " and check your cables & MIDI drivers etc.)";

// Leaves every cache a synchronisation of this device writes, then removes
// those named in remove.
void prepare_caches(Sync_Rig& rig, const std::vector<std::string>& remove) {
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  ASSERT_TRUE(pxk->synced);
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
  bool fails;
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
  rig.connect();
  ASSERT_TRUE(rig.run_sync());
  const std::string& log = sync_log_buffer().text();
  EXPECT_NE(log.find(c.log_text), std::string::npos) << log;
  EXPECT_EQ(pxk->synced, !c.fails);
  EXPECT_EQ(rig.env.rec.called(failure_alert), c.fails);
  EXPECT_EQ(rig.env.rec.called("show_sync_log_window()"), c.fails);
  EXPECT_TRUE(rig.env.rec.called("hide_sync_window()"));
  // A step that gave up writes no cache: the names are fetched next time.
  if (c.fails) {
    for (const std::string& name : c.caches_removed) {
      EXPECT_LT(Name_Cache::file_size(rig.dir() + "/" + name), 0) << name;
    }
  }
  if (c.fetched_after) {
    EXPECT_EQ(Name_Cache::file_size(rig.dir() + "/" + c.fetched_after), c.records_after * 16L);
  }
  // Whatever happened, the device gets back the multisetup it had, and a
  // later synchronisation starts from the beginning.
  EXPECT_EQ(sync_state.setup_names_left, -1);
  EXPECT_EQ(sync_state.step, 1);
  EXPECT_FALSE(sync_state.failed);
}

const Silence_Case silence_cases[] = {
    {"initial multisetup",
     {},
     false,
     0x1D,
     "\nThe device did not send its current multisetup. Synchronization failed.\n",
     true},
    {"multisetup names",
     {},
     false,
     0x0C,
     "\nA multisetup name did not arrive. Synchronization failed.\n",
     true},
    {"program names",
     {"n_prs_0_0"},
     true,
     0x0C,
     "\nA program or instrument name did not arrive. Synchronization failed.\n",
     true},
    {"instrument names",
     {"n_ins_4"},
     true,
     0x0C,
     "\nA program or instrument name did not arrive. Synchronization failed.\n",
     true},
    {"sound-ROM patterns",
     {"n_arp_4", "n_rff_4"},
     true,
     0x19,
     "\nThe device stopped answering; the rest of this list is skipped.\n",
     false,
     "n_rff_4",
     sim_rom_or_default(4).riffs},
    {"riffs",
     {"n_rff_4"},
     true,
     0x0C,
     "\nThe device stopped answering; the rest of this list is skipped.\n",
     false},
};

INSTANTIATE_TEST_SUITE_P(Waits, Sync_Silence, ::testing::ValuesIn(silence_cases),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (ch == ' ' || ch == '-') ch = '_';
                           return n;
                         });

TEST(Sync_Cancel, DuringTheMultisetupNamesTheDeviceGetsItsMultisetupBackAndIsInquiredAgain) {
  Sync_Rig rig;
  rig.connect();
  ASSERT_TRUE(rig.env.clock.advance_until(
      [] { return pxk && pxk->setup_init && sync_state.requested >= 5; }, 30));
  const int delay_ms = cfg->get(Option::packet_delay);
  const int inquiries_before = rig.received_universal(0x7E, 0x06);
  pxk->cancel_synchronisation();
  EXPECT_TRUE(cancel_requested);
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
  EXPECT_FALSE(pxk->synced);
  EXPECT_TRUE(rig.env.rec.called("show_open_device_dialog()"));
  EXPECT_TRUE(rig.env.rec.called("hide_sync_window()"));
  EXPECT_FALSE(rig.env.rec.called(failure_alert));
}

}  // namespace
