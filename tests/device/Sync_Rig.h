#pragma once

// The editor and the simulated synthesizer on one loopback port pair, all
// driven by the manual clock: the transport's tick, the device's line and the
// editor's timers move only when the test advances the clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Device_Test_Env.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/File_Util.h"
#include "device/Exchange_Flags.h"
#include "device/Name_Cache.h"
#include "device/PXK.h"
#include "device/Sync_State.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "sim/Sim_Loopback.h"
#include "sim/Sim_Pattern.h"
#include "sim/Sim_Tables.h"

class Sync_Rig {
 public:
  // Not the built-in synthesizer's name: that one has a folder of its own.
  static constexpr const char* port_name = "Simulated PXK";

  // port: the device's port name; the built-in synthesizer's only for tests
  // of what is particular to it.
  explicit Sync_Rig(const Sim_Config& config = Sim_Config(), const char* port = port_name)
      : device_id_(config.device_id) {
    driver_ = Loopback_Driver::create();
    // A device on a port of its own name: the built-in synthesizer's name
    // would give it the built-in synthesizer's configuration folder.
    sim_ = std::make_unique<Sim_Loopback>(driver_->add_port_pair(port), config);
    // A controller keyboard on a port pair of its own (port index 1).
    keyboard = driver_->add_port_pair("Keyboard");
    sim_->run_on(env.clock);
    link_ = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver_.get()}, &env.clock);
    env.process.set_transport(Process::lent(link_.get()));
    input_.set_sysex_handler(&dispatch_sysex);
    input_.attach(*link_);
    set_fast_sync(false);
  }
  ~Sync_Rig() {
    drop_device();
    input_.detach();
    env.process.end_transport();
    link_.reset();
    sim_.reset();
    env.process.end_config_store();
    set_fast_sync(false);
  }
  Sync_Rig(const Sync_Rig&) = delete;
  Sync_Rig& operator=(const Sync_Rig&) = delete;

  // A new device object that opens the simulator's ports and inquires.
  void connect() {
    drop_device();
    if (!midi->output_open()) midi->open_output(0);
    if (!midi->input_open()) midi->open_input(0);
    if (!cfg) env.process.set_config_store(std::make_unique<Config_Store>(device_id_));
    env.process.replace_device().connect(true, device_id_);
  }
  // Runs the clock until the synchronisation has finished (successfully or
  // not) or max_seconds of simulated time have passed.
  bool run_sync(double max_seconds = 600) {
    const bool done = env.clock.advance_until(
        [this] { return pxk && pxk->names().started() && !sync_running(); }, max_seconds);
    // What the end of a synchronisation sets off (the multisetup shown, the
    // channel's program requested) gets its time too.
    env.clock.advance(1.0);
    return done;
  }
  bool sync_running() { return env.clock.has_timeout(&sync_bro, nullptr); }
  // The device object and the configuration store (or a store made by
  // dir() before any device object).
  void drop_device() { env.process.end_device(); }

  // The configuration folder (the store is made when there is none yet).
  std::string dir() {
    if (!cfg) env.process.set_config_store(std::make_unique<Config_Store>(device_id_));
    return cfg->directory();
  }
  // Name requests of one type the device received.
  int name_requests(int type) {
    int n = 0;
    for (const auto& m : device().received_messages())
      if (m.size() > 6 && m[1] == 0x18 && m[5] == 0x0C && m[6] == type) ++n;
    return n;
  }
  Sim_Device& device() { return sim_->device(); }
  const Sim_State& state() { return sim_->device().state(); }
  // Messages the device received with the given E-mu command byte.
  int received_count(uint8_t command) {
    int n = 0;
    for (const auto& m : device().received_messages())
      if (m.size() > 5 && m[1] == 0x18 && m[5] == command) ++n;
    return n;
  }
  int received_universal(uint8_t kind, uint8_t sub) {
    int n = 0;
    for (const auto& m : device().received_messages())
      if (m.size() > 4 && m[1] == kind && m[3] == sub) ++n;
    return n;
  }

  Device_Env env;
  std::shared_ptr<Loopback_Peer_Port> keyboard;

 private:
  int device_id_;
  std::unique_ptr<Loopback_Driver> driver_;
  std::unique_ptr<Sim_Loopback> sim_;
  std::unique_ptr<Midi_Link> link_;
  Input_Processor input_;
};

inline std::vector<unsigned char> file_bytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  File_Util::read_file(path, bytes);
  return bytes;
}

// Name records as a cache file holds them.
inline std::vector<unsigned char> records(const std::vector<std::string>& names) {
  std::vector<unsigned char> bytes;
  for (std::string n : names) {
    n.resize(Name_Cache::record, ' ');
    bytes.insert(bytes.end(), n.begin(), n.end());
  }
  return bytes;
}

struct Expected_Caches {
  std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
};

// Every cache file a synchronisation of this device must leave, byte for byte.
inline Expected_Caches expected_caches(const Sim_State& s, const std::string& dir) {
  Expected_Caches e;
  const int device = s.device_id();
  std::vector<std::string> names;
  for (int n = 0; n < s.user_programs(); ++n) names.push_back(s.content().program_name(0, n));
  e.files.push_back({Name_Cache::user_path(dir, 1, device), records(names)});
  names.clear();
  for (int n = 0; n < 100; ++n) {
    Sim_Pattern p;
    EXPECT_TRUE(s.pattern(n, 0, p));
    names.push_back(p.name());
  }
  e.files.push_back({Name_Cache::user_path(dir, 3, device), records(names)});
  names.clear();
  for (int n = 0; n + 1 < s.setup_count(); ++n) names.push_back(s.stored_setup(n).name());
  names.push_back("Factory Setup");
  e.files.push_back({Name_Cache::setup_path(dir, device), records(names)});
  for (int rom : s.roms()) {
    const Sim_Rom r = sim_rom_or_default(rom);
    names.clear();
    for (int n = 0; n < r.programs; ++n) names.push_back(s.content().program_name(rom, n));
    e.files.push_back({Name_Cache::rom_path(dir, 1, rom), records(names)});
    names.clear();
    for (int n = 0; n < r.instruments; ++n) names.push_back(s.content().instrument_name(rom, n));
    e.files.push_back({Name_Cache::rom_path(dir, 2, rom), records(names)});
    names.clear();
    for (int n = 0; n < r.patterns; ++n) names.push_back(s.content().pattern_name(rom, n));
    e.files.push_back({Name_Cache::rom_path(dir, 3, rom), records(names)});
    names.clear();
    if (s.model().riffs)
      for (int n = 0; n < r.riffs; ++n) names.push_back(s.content().riff_name(rom, n));
    e.files.push_back({Name_Cache::rom_path(dir, 6, rom), records(names)});
  }
  return e;
}

inline void expect_caches(Sync_Rig& rig) {
  for (const auto& [path, bytes] : expected_caches(rig.state(), rig.dir()).files) {
    const std::vector<unsigned char> got = file_bytes(path);
    EXPECT_EQ(got.size(), bytes.size()) << path;
    if (got == bytes) continue;
    // Point at the first record that differs.
    for (std::size_t i = 0; i < got.size() && i < bytes.size(); i += 16) {
      std::string a(got.begin() + i, got.begin() + i + 16),
          b(bytes.begin() + i, bytes.begin() + i + 16);
      if (a != b) {
        ADD_FAILURE() << path << " record " << i / 16 << ": \"" << a << "\" instead of \"" << b
                      << "\"";
        break;
      }
    }
  }
}
