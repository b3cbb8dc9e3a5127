// How long a synchronisation from empty caches takes against a device on a
// real MIDI line, compared with the physical limit: every byte the device
// sends, back to back at 31250 baud (3125 bytes/s).
//
// The editor, the transport and the simulated synthesizer (with its
// line-rate timing) run on the manual clock, so the simulated duration is
// exactly what the pacing of the synchronisation makes of it; the benchmark's
// own time is the real time one synchronisation costs the machine.
//
// Four runs: the batches with pauses and the windowed pacing of the "Fast
// synchronization" preference, each on a clean line and on one that loses
// 1 % of the device's replies (seeded, so every run loses the same ones);
// a lossy run reports its time against the clean run of the same pacing and
// whether it still ended with every cache written.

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

// The closing report of a synchronisation that could not fetch every name.
class Reporting_UI : public User_Interface {
 public:
  void message(const std::string& text) override {
    if (text.rfind("Synchronization finished, but", 0) == 0) missing = true;
  }
  bool missing = false;
};

bool ui_reported_missing(const Reporting_UI& ui) { return ui.missing; }

struct Result {
  double simulated = 0;  // seconds from the start of the synchronisation to its end
  double bound = 0;      // seconds the device's replies need on the line
  std::size_t reply_bytes = 0;
  bool synced = false;
  bool complete = false;  // every name fetched, every cache written
  int lost = 0;           // replies the line lost
};

// How the names are asked for, and what the line loses.
struct Run {
  bool windowed = false;    // the "Fast synchronization" pacing
  double drop_share = 0.0;  // replies lost at random once the synchronisation runs
};

// One synchronisation from empty caches in a configuration folder of its own.
Result synchronise_once(const Sim_Config& config, const Run& run) {
  std::string base = (std::filesystem::temp_directory_path() / "tessaran-bench-XXXXXX").string();
  if (!mkdtemp(base.data())) return {};
  const std::string home = base + "/home";
  mkdir(home.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/xdg").c_str(), 1);
  char* old_cwd = getcwd(nullptr, 0);
  if (chdir(home.c_str()) != 0) return {};

  Reporting_UI quiet_ui;
  Manual_Clock clock;
  Process process;
  attach_screen(&quiet_ui);
  process.set_scheduler(&clock);
  exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
  sync_log_clear();
  set_fast_sync(run.windowed);

  Result r;
  {
    std::unique_ptr<Loopback_Driver> driver = Loopback_Driver::create();
    std::unique_ptr<Sim_Loopback> sim = Sim_Loopback::install(*driver, config);
    sim->run_on(clock);
    auto link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()}, &clock);
    process.set_transport(Process::lent(link.get()));
    Input_Processor input;
    input.set_sysex_handler(&dispatch_sysex);
    input.attach(*link);
    link->open_output(0);
    link->open_input(0);
    process.set_config_store(std::make_unique<Config_Store>(config.device_id));
    process.replace_device().connect(true, config.device_id);

    clock.advance_until([] { return pxk->names().started(); }, 10);
    const double start = clock.now();
    if (run.drop_share > 0) {
      // Identification is not this benchmark's subject: the losses start
      // with the synchronisation.
      Sim_Faults faults = config.faults;
      faults.drop_share = run.drop_share;
      sim->device().set_faults(faults);
    }
    clock.advance_until(
        [&] { return pxk->names().synced() || !clock.has_timeout(&sync_bro, nullptr); }, 3600);
    r.synced = pxk->names().synced();
    r.complete = r.synced && !ui_reported_missing(quiet_ui);
    r.lost = sim->device().dropped();
    r.simulated = clock.now() - start;
    for (const Sim_Record_Entry& e : sim->device().record())
      if (e.direction == Sim_Record_Entry::sent && e.time >= start) r.reply_bytes += e.bytes.size();
    r.bound = static_cast<double>(r.reply_bytes) / line_bytes_per_second;

    process.end_device();  // and the configuration store
    input.detach();
    process.end_transport();
  }
  attach_screen(nullptr);
  process.set_scheduler(nullptr);
  set_fast_sync(false);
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

const char* run_name(const Run& run) {
  if (run.drop_share > 0) return run.windowed ? "windowed, 1% lost" : "batches, 1% lost";
  return run.windowed ? "windowed" : "batches";
}

void report(const Sim_Config& config, const Run& run, const Result& r, const Result* fault_free) {
  const Sim_Rom rom = sim_rom_or_default(config.roms[0]);
  static bool header = false;
  if (!header) {
    header = true;
    std::printf(
        "\nsynchronisation: 512 user programs, ROM %d (%d programs, %d instruments, %d patterns, "
        "%d riffs)\n",
        rom.id, rom.programs, rom.instruments, rom.patterns, rom.riffs);
  }
  std::printf("  %-18s simulated %.2f s, line-rate bound %.2f s (%zu reply bytes), ratio %.2f",
              run_name(run), r.simulated, r.bound, r.reply_bytes,
              r.bound > 0 ? r.simulated / r.bound : 0.0);
  if (fault_free && fault_free->simulated > 0)
    std::printf(", %d replies lost, %.2f x the fault-free run, caches %s", r.lost,
                r.simulated / fault_free->simulated, r.complete ? "complete" : "INCOMPLETE");
  std::printf("\n");
}

void BM_Synchronisation(benchmark::State& state) {
  const Sim_Config config = bench_device();
  const Run runs[] = {{false, 0.0}, {true, 0.0}, {false, 0.01}, {true, 0.01}};
  Result results[4];
  for (auto _ : state) {
    for (int i = 0; i < 4; ++i) {
      results[i] = synchronise_once(config, runs[i]);
      if (!results[i].synced) state.SkipWithError("synchronisation did not complete");
    }
  }
  for (int i = 0; i < 4; ++i) {
    const Result& r = results[i];
    const std::string key = runs[i].windowed ? "windowed" : "batches";
    const std::string suffix = runs[i].drop_share > 0 ? "_lossy" : "";
    state.counters[key + suffix + "_ratio"] = r.bound > 0 ? r.simulated / r.bound : 0;
    state.counters[key + suffix + "_s"] = r.simulated;
    report(config, runs[i], r, runs[i].drop_share > 0 ? &results[i - 2] : nullptr);
  }
}
BENCHMARK(BM_Synchronisation)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
