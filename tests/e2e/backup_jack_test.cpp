// A whole-device backup over a real JACK server at MIDI line rate, against
// the tessaran-sim program with a small user bank: every program,
// multisetup and pattern in the file is byte for byte what the simulator
// holds (its state is made again here from the same settings).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Jack_Rig.h"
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

// The user's side: the file is named by the test.
class Backup_Jack_UI : public Recording_UI {
 public:
  std::string choose_save_file(const std::string& title, const std::string& suggested) override {
    Recording_UI::choose_save_file(title, suggested);
    return chosen;
  }
  std::string chosen;
};

void write_cache(const std::string& path, int count, const char* stem) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f) << path;
  for (int i = 0; i < count; ++i) {
    char record[17];
    std::snprintf(record, sizeof record, "%-11s%05d", stem, i);
    std::fwrite(record, 1, 16, f);
  }
  std::fclose(f);
}

class Backup_Jack_Test : public Jack_Rig<Backup_Jack_UI> {
 protected:
  void SetUp() override {
    Jack_Rig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The names were fetched on an earlier day; only the multisetup names
    // come from the device.
    ASSERT_EQ(mkdir("tessaran-config", 0755), 0);
    write_cache("tessaran-config/n_prs_4", 512, "ROM prg");
    write_cache("tessaran-config/n_ins_4", 640, "ROM ins");
    write_cache("tessaran-config/n_arp_4", 20, "ROM arp");
    write_cache("tessaran-config/n_rff_4", 20, "ROM rff");
    write_cache("tessaran-config/n_prs_0_0", user_programs, "User prg");
    write_cache("tessaran-config/n_arp_0_0", 100, "User arp");
    start_simulator("tsr-backup-",
                    {"--user-programs", std::to_string(user_programs), "--line-rate", "on"});
    rec.chosen = tmp.path() + "/backup.syx";
  }
  void TearDown() override {
    Device_Backup::abandon();
    Jack_Rig::TearDown();
  }
  std::string diagnostics() const {
    std::string calls;
    for (const std::string& c : rec.calls) calls += c + "\n";
    return calls + "simulator:\n" + sim.output();
  }
};

TEST_F(Backup_Jack_Test, TheFileHoldsWhatTheDeviceHolds) {
  int out_port = -1, in_port = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(out_port, in_port));
  cfg = new Config_Store(0);
  cfg->set(Option::output_port, out_port);
  cfg->set(Option::input_port, in_port);
  cfg->set(Option::closed_loop_download, 1);
  cfg->set(Option::closed_loop_upload, 1);
  pxk = new PXK;
  pxk->connect(true, 0);
  bool identified = run_until([] { return pxk->rom(0) != nullptr; }, 3.0);
  // A JACK connection made a moment ago may miss the first reply: the user
  // would choose the input port again, which inquires anew.
  for (int attempt = 0; attempt < 3 && !identified; ++attempt) {
    link->open_input(in_port);
    pxk->inquire(0);
    identified = run_until([] { return pxk->rom(0) != nullptr; }, 3.0);
  }
  ASSERT_TRUE(identified) << diagnostics();
  ASSERT_TRUE(run_until(
      [&] { return pxk->synced && rec.called("status(Edit buffer synchronized.)"); }, 60.0))
      << diagnostics();
  ASSERT_EQ(pxk->user_program_count, user_programs);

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
  const int setups = pxk->last_setup_index() + 1;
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
