// How long a whole-device backup takes against a device on a real MIDI
// line, compared with the physical limit: every byte the device sends, back
// to back at 31250 baud (3125 bytes/s).
//
// The editor, the transport and the simulated synthesizer (with the timing
// of a real unit: line rate, processing time and the default packet delay)
// run on the manual clock, so the simulated duration is exactly what the
// pacing of the backup makes of it; the benchmark's own time is the real
// time one backup costs the machine.
//
// Runs: the user bank of a Proteus 2000 (512 programs) in closed and open
// loop, and a device that refuses numbered requests (every program through
// the edit buffer), in both loops.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Bench_Device_Rig.h"
#include "library/Device_Backup.h"

namespace {

// The backup's file is named here.
class Backup_UI : public Bench_UI {
 public:
  std::string choose_save_file(const std::string&, const std::string&) override { return file; }
  std::string file;
};

struct Result {
  double simulated = 0;  // seconds from the start of the backup to its end
  double bound = 0;      // seconds the device's bytes need on the line
  std::size_t device_bytes = 0;
  int programs = 0;
  bool written = false;
};

struct Run {
  const char* name;
  bool closed_loop;
  bool numbered;  // false: the device refuses numbered requests
};

Result backup_once(const Run& run) {
  Sim_Config config;  // a Proteus 2000: 512 user programs, 64 multisetups
  config.timing = Sim_Timing::realistic();
  config.faults.cancel_numbered_requests = !run.numbered;
  Backup_UI quiet_ui;
  Bench_Device_Rig rig(quiet_ui, config, run.closed_loop);
  Result r;
  if (!rig.ready()) return r;
  quiet_ui.file = rig.folder() + "/backup.syx";
  const double start = rig.clock.now();
  if (Device_Backup::start()) {
    rig.clock.advance_until([] { return !Device_Backup::current()->running(); }, 7200);
    r.simulated = rig.clock.now() - start;
    r.written = Device_Backup::current()->outcome() == Device_Backup::Outcome::written;
    r.programs = Device_Backup::current()->fetched().programs;
  }
  Device_Backup::abandon();
  r.device_bytes = rig.device_bytes(Sim_Record_Entry::sent, start, rig.clock.now());
  r.bound = static_cast<double>(r.device_bytes) / line_bytes_per_second;
  return r;
}

void BM_Backup(benchmark::State& state) {
  const Run runs[] = {
      {"closed loop", true, true},
      {"open loop", false, true},
      {"edit buffer, closed", true, false},
      {"edit buffer, open", false, false},
  };
  const Run& run = runs[state.range(0)];
  Result r;
  for (auto _ : state) {
    r = backup_once(run);
    if (!r.written) state.SkipWithError("the backup was not written");
  }
  state.SetLabel(run.name);
  state.counters["ratio"] = r.bound > 0 ? r.simulated / r.bound : 0;
  state.counters["simulated_s"] = r.simulated;
  state.counters["programs"] = r.programs;
  std::printf(
      "\nbackup, %s: %d programs, simulated %.1f s, line-rate bound %.1f s (%zu device "
      "bytes), ratio %.3f\n",
      run.name, r.programs, r.simulated, r.bound, r.device_bytes,
      r.bound > 0 ? r.simulated / r.bound : 0.0);
}
BENCHMARK(BM_Backup)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
