// A whole synchronisation from empty caches over a real JACK server, against
// the tessaran-sim program at MIDI line rate: every name arrives in its
// cache, byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Jack_Rig.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/File_Util.h"
#include "device/Exchange_Flags.h"
#include "device/Name_Cache.h"
#include "device/PXK.h"
#include "device/Sync_State.h"
#include "midi/Sync_Log.h"
#include "sim/Sim_State.h"
#include "support/Owner.h"

namespace {

// A small device: the Audity 2000 (16 multisetups, 128 user programs, no
// riffs) with the Holy Grail ROM (128 programs, 150 instruments, 20 patterns).
constexpr int model = 2;
constexpr int rom_id = 64;

std::string padded(std::string name) {
  name.resize(Name_Cache::record, ' ');
  return name;
}

std::string file_text(const std::string& path) {
  std::vector<unsigned char> bytes;
  File_Util::read_file(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

class Sync_Jack_Test : public Jack_Rig<> {
 protected:
  void SetUp() override {
    Jack_Rig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<std::string> args = {
        "--model", std::to_string(model), "--roms", std::to_string(rom_id), "--line-rate", "on"};
    for (const std::string& a : simulator_faults()) args.push_back(a);
    start_simulator("tsr-sync-", args);
    exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
    sync_log_clear();
  }
  void TearDown() override {
    Jack_Rig::TearDown();
    set_fast_sync(false);
  }
  virtual std::vector<std::string> simulator_faults() const { return {}; }

  // One synchronisation from empty caches; empty when every cache is exact,
  // else what went wrong.
  std::string synchronise(int out_port, int in_port) {
    owner().end_device();
    owner().set_config_store(std::make_unique<Config_Store>(0));
    cfg->set(Option::output_port, out_port);
    cfg->set(Option::input_port, in_port);
    const std::string dir = cfg->directory();
    for (const std::string& name : Name_Cache::list(dir))
      if (name.rfind("n_", 0) == 0) std::remove((dir + "/" + name).c_str());
    sync_log_clear();
    owner().replace_device();
    pxk->connect(true, 0);
    bool identified = run_until([] { return pxk->identity().rom(0) != nullptr; }, 3.0);
    // A JACK connection made a moment ago may miss the first reply: the
    // user would choose the input port again, which inquires anew.
    for (int again = 0; again < 3 && !identified; ++again) {
      link->open_output(out_port);
      link->open_input(in_port);
      pxk->inquire(0);
      identified = run_until([] { return pxk->identity().rom(0) != nullptr; }, 3.0);
    }
    if (!identified) {
      std::vector<unsigned char> bytes;
      File_Util::read_file(sim_log, bytes);
      const std::string text(bytes.begin(), bytes.end());
      return "not identified; the simulator's log:\n" +
             text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    }
    run_until([this] { return pxk->names().started() && !clock.has_timeout(&sync_bro); }, 60.0);
    const std::string& log = sync_log_buffer().text();
    if (std::getenv("TESSARAN_SYNC_LOG")) std::fputs(log.c_str(), stderr);
    if (!pxk->names().synced()) {
      const std::size_t last = log.rfind("\n\n");
      return "not synchronised: " + log.substr(last == std::string::npos ? 0 : last);
    }

    // The same device, in this process, tells what the names must be.
    Sim_Config config;
    config.model = model;
    config.roms = {rom_id};
    const Sim_State device(config);
    const Sim_Rom rom = sim_rom_or_default(rom_id);
    std::vector<std::pair<std::string, std::string>> caches;
    std::string want;
    for (int n = 0; n < device.user_programs(); ++n)
      want += padded(device.content().program_name(0, n));
    caches.push_back({Name_Cache::user_path(dir, 1, 0), want});
    want.clear();
    for (int n = 0; n < 100; ++n) want += padded(device.content().pattern_name(0, n));
    caches.push_back({Name_Cache::user_path(dir, 3, 0), want});
    want.clear();
    for (int n = 0; n < 15; ++n) want += padded(device.stored_setup(n).name());
    caches.push_back({Name_Cache::setup_path(dir, 0), want + padded("Factory Setup")});
    want.clear();
    for (int n = 0; n < rom.programs; ++n) want += padded(device.content().program_name(rom_id, n));
    caches.push_back({Name_Cache::rom_path(dir, 1, rom_id), want});
    want.clear();
    for (int n = 0; n < rom.instruments; ++n)
      want += padded(device.content().instrument_name(rom_id, n));
    caches.push_back({Name_Cache::rom_path(dir, 2, rom_id), want});
    want.clear();
    for (int n = 0; n < rom.patterns; ++n) want += padded(device.content().pattern_name(rom_id, n));
    caches.push_back({Name_Cache::rom_path(dir, 3, rom_id), want});
    for (const auto& [path, bytes] : caches) {
      const std::string got = file_text(path);
      if (got == bytes) continue;
      std::size_t record = 0;
      while ((record + 1) * 16 <= got.size() &&
             got.compare(record * 16, 16, bytes, record * 16, 16) == 0)
        ++record;
      return path + " differs from record " + std::to_string(record) + " on (" +
             std::to_string(got.size()) + " bytes)";
    }
    if (Name_Cache::file_size(Name_Cache::rom_path(dir, 6, rom_id)) >= 0) return "a riff cache";
    return "";
  }
};

TEST_F(Sync_Jack_Test, EveryNameOfASmallDeviceReachesItsCache) {
  int out_port = -1, in_port = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(out_port, in_port));

  // Under load a JACK client can miss a cycle (an xrun), and the MIDI of
  // that cycle is gone: a name never arrives and is cached as blanks. Such
  // a loss shows in the diagnostics; the road is taken again from empty
  // caches, a few times at most. A fault of our own repeats every time.
  std::string failure;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    failure = synchronise(out_port, in_port);
    if (failure.empty()) break;
    std::fprintf(stderr, "attempt %d: %s\n", attempt, failure.c_str());
  }
  EXPECT_EQ(failure, "");
}

// The simulator loses replies at random (seeded); the windowed pacing asks
// for the lost names again and every cache is still exact, in one go.
class Sync_Jack_Lossy_Test : public Sync_Jack_Test {
 protected:
  std::vector<std::string> simulator_faults() const override {
    return {"--drop-share", "2", "--drop-seed", "3"};
  }
};

TEST_F(Sync_Jack_Lossy_Test, WindowedPacingRecoversTheLostNames) {
  int out_port = -1, in_port = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(out_port, in_port));
  set_fast_sync(true);
  EXPECT_EQ(synchronise(out_port, in_port), "");
  EXPECT_NE(sync_log_buffer().text().find("asking for them again"), std::string::npos);
}

}  // namespace
