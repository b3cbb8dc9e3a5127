// How long a synchronisation from empty caches takes against a device on a
// real MIDI line, compared with the physical limit: every byte the device
// sends, back to back at 31250 baud (3125 bytes/s).
//
// The editor, the transport and the simulated synthesizer (with its
// line-rate timing) run on the manual clock, so the simulated duration is
// exactly what the pacing of the synchronisation makes of it; the benchmark's
// own time is the real time one synchronisation costs the machine.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "app/User_Interface.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sync_State.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "sim/Sim_Loopback.h"
#include "sim/Sim_Tables.h"

namespace {

constexpr double line_bytes_per_second = 3125.0;

struct Result {
  double simulated = 0;  // seconds from the start of the synchronisation to its end
  double bound = 0;      // seconds the device's replies need on the line
  std::size_t reply_bytes = 0;
  bool synced = false;
};

// One synchronisation from empty caches in a configuration folder of its own.
Result synchronise_once(const Sim_Config& config) {
  std::string base = (std::filesystem::temp_directory_path() / "tessaran-bench-XXXXXX").string();
  if (!mkdtemp(base.data())) return {};
  const std::string home = base + "/home";
  mkdir(home.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/xdg").c_str(), 1);
  char* old_cwd = getcwd(nullptr, 0);
  if (chdir(home.c_str()) != 0) return {};

  User_Interface quiet_ui;
  Manual_Clock clock;
  ui = &quiet_ui;
  scheduler = &clock;
  request_pending = reply_received = cancel_requested = false;
  sync_log_clear();
  sync_state.reset();

  Result r;
  {
    std::unique_ptr<Loopback_Driver> driver = Loopback_Driver::create();
    std::unique_ptr<Sim_Loopback> sim = Sim_Loopback::install(*driver, config);
    sim->run_on(clock);
    auto link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()}, &clock);
    midi = link.get();
    Input_Processor input;
    input.set_sysex_handler(&dispatch_sysex);
    input.attach(*link);
    link->open_output(0);
    link->open_input(0);
    cfg = new Config_Store(config.device_id);
    pxk = new PXK();
    pxk->connect(true, config.device_id);

    clock.advance_until([] { return pxk->synchronisation_started; }, 10);
    const double start = clock.now();
    clock.advance_until([&] { return pxk->synced || !clock.has_timeout(&sync_bro, nullptr); },
                        3600);
    r.synced = pxk->synced;
    r.simulated = clock.now() - start;
    for (const Sim_Record_Entry& e : sim->device().record())
      if (e.direction == Sim_Record_Entry::sent && e.time >= start) r.reply_bytes += e.bytes.size();
    r.bound = static_cast<double>(r.reply_bytes) / line_bytes_per_second;

    PXK* old = pxk;
    pxk = nullptr;
    delete old;
    cfg = nullptr;
    input.detach();
    midi = nullptr;
  }
  ui = nullptr;
  scheduler = nullptr;
  if (old_cwd) {
    (void)!chdir(old_cwd);
    std::free(old_cwd);
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return r;
}

// A Proteus 2000 (512 user programs) with one sound ROM of 512 programs,
// 1280 instruments, 300 arpeggiator patterns and 300 riffs (the Composer
// ROM resized), on a line with a real unit's timing.
Sim_Config bench_device() {
  sim_register_rom({4, "Composer", 512, 1280, 300, 300});
  Sim_Config config;
  config.model = 3;
  config.roms = {4};
  config.timing = Sim_Timing::realistic();
  return config;
}

void BM_Synchronisation(benchmark::State& state) {
  const Sim_Config config = bench_device();
  Result r;
  for (auto _ : state) {
    r = synchronise_once(config);
    if (!r.synced) state.SkipWithError("synchronisation did not complete");
  }
  state.counters["simulated_s"] = r.simulated;
  state.counters["line_bound_s"] = r.bound;
  state.counters["ratio"] = r.bound > 0 ? r.simulated / r.bound : 0;
  state.counters["reply_bytes"] = static_cast<double>(r.reply_bytes);
  const Sim_Rom rom = sim_rom_or_default(config.roms[0]);
  std::printf(
      "\nsynchronisation: 512 user programs, ROM %d (%d programs, %d instruments, %d patterns, "
      "%d riffs)\n  simulated duration %.2f s, line-rate bound %.2f s (%zu reply bytes), "
      "ratio %.2f\n",
      rom.id, rom.programs, rom.instruments, rom.patterns, rom.riffs, r.simulated, r.bound,
      r.reply_bytes, r.bound > 0 ? r.simulated / r.bound : 0.0);
}
BENCHMARK(BM_Synchronisation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
