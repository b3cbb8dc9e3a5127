// A whole-device backup over a real JACK server at MIDI line rate, against
// the tessaran-sim program with a small user bank: every program,
// multisetup and pattern in the file is byte for byte what the simulator
// holds (its state is made again here from the same settings).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Transfer_Jack_Rig.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "library/Device_Backup.h"
#include "model/Bank_File.h"
#include "model/Param.h"
#include "sim/Sim_Multisetup.h"
#include "sim/Sim_Pattern.h"
#include "sim/Sim_State.h"

namespace {

constexpr int user_programs = 8;

class Backup_Jack_Test : public Transfer_Jack_Rig {
 protected:
  void SetUp() override {
    Transfer_Jack_Rig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(write_earlier_caches(user_programs));
    start_simulator("tsr-backup-",
                    {"--user-programs", std::to_string(user_programs), "--line-rate", "on"});
    rec.chosen = tmp.path() + "/backup.syx";
  }
  void TearDown() override {
    Device_Backup::abandon();
    Transfer_Jack_Rig::TearDown();
  }
};

TEST_F(Backup_Jack_Test, TheFileHoldsWhatTheDeviceHolds) {
  int out_port = -1, in_port = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(out_port, in_port));
  ASSERT_NO_FATAL_FAILURE(connect_editor(out_port, in_port));
  ASSERT_EQ(pxk->identity().user_program_count(), user_programs);

  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(Device_Backup::start()) << diagnostics();
  ASSERT_TRUE(run_until([] { return !Device_Backup::current()->running(); }, 180.0))
      << diagnostics();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "backup of %d programs took %.1f s\n", user_programs, seconds);
  ASSERT_EQ(Device_Backup::current()->outcome(), Device_Backup::Outcome::written)
      << Device_Backup::current()->report();

  Bank_File f;
  ASSERT_TRUE(f.read(rec.chosen)) << f.error();
  EXPECT_TRUE(f.rejects().empty());
  const int setups = pxk->identity().last_setup_index() + 1;
  ASSERT_EQ(f.items().size(),
            static_cast<std::size_t>(user_programs + setups + Device_Backup::user_patterns));

  // The simulator's memory, made from the same settings it was started with.
  Sim_Config config;
  config.user_programs = user_programs;
  Sim_State device(config);
  const int id = device.device_id();
  std::size_t i = 0;
  for (int n = 0; n < user_programs; ++n, ++i) {
    const Sim_Program p = device.program(0, n);
    std::vector<uint8_t> expected;
    for (int k = 0; k <= p.data_packets(); ++k) {
      const std::vector<uint8_t> packet = p.packet(k, k == 0 ? 0x01 : 0x02, id);
      expected.insert(expected.end(), packet.begin(), packet.end());
    }
    EXPECT_EQ(f.items()[i].bytes, expected) << "program " << n;
  }
  for (int n = 0; n < setups; ++n, ++i) {
    // Loaded by the copy command, which the packet delay follows.
    Sim_Multisetup s = device.stored_setup(n);
    s.set(Param::packet_delay, cfg->get(Option::packet_delay));
    EXPECT_EQ(f.items()[i].bytes, s.message(id)) << "multisetup " << n;
  }
  for (int n = 0; n < Device_Backup::user_patterns; ++n, ++i) {
    Sim_Pattern p;
    ASSERT_TRUE(device.pattern(n, 0, p));
    EXPECT_EQ(f.items()[i].bytes, p.message(id)) << "pattern " << n;
  }
}

}  // namespace
