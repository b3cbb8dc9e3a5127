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
#include "device/Emu_Messages.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
#include "library/Device_Backup.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "sim/Sim_Loopback.h"

namespace {

constexpr double line_bytes_per_second = 3125.0;

// Identification stops at the "Open device" dialog (the synchronisation is
// not this benchmark's subject); the backup's file is named here.
class Bench_UI : public User_Interface {
 public:
  bool open_device_dialog_shown() override { return true; }
  std::string choose_save_file(const std::string&, const std::string&) override { return file; }
  void status(const std::string& text) override {
    if (text == "Edit buffer synchronized.") ++programs_shown;
    if (text.rfind("***", 0) == 0) std::fprintf(stderr, "%s\n", text.c_str());
  }
  void alert(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  std::string file;
  int programs_shown = 0;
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
  std::string base = (std::filesystem::temp_directory_path() / "tessaran-bench-XXXXXX").string();
  if (!mkdtemp(base.data())) return {};
  const std::string home = base + "/home";
  mkdir(home.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/xdg").c_str(), 1);
  char* old_cwd = getcwd(nullptr, 0);
  if (chdir(home.c_str()) != 0) return {};

  Bench_UI quiet_ui;
  quiet_ui.file = base + "/backup.syx";
  Manual_Clock clock;
  ui = &quiet_ui;
  scheduler = &clock;
  request_pending = reply_received = cancel_requested = false;
  sync_log_clear();

  Sim_Config config;  // a Proteus 2000: 512 user programs, 64 multisetups
  config.timing = Sim_Timing::realistic();
  config.faults.cancel_numbered_requests = !run.numbered;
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
    cfg->set(Option::output_port, 0);
    cfg->set(Option::input_port, 0);
    pxk = new PXK();
    pxk->connect(true, config.device_id);
    clock.advance_until([] { return pxk->rom(0) != nullptr; }, 10);
    // The built-in synthesizer's port has a configuration store of its own,
    // made when the device answered.
    cfg->set(Option::closed_loop_download, run.closed_loop ? 1 : 0);
    cfg->set(Option::closed_loop_upload, run.closed_loop ? 1 : 0);
    // Where a finished synchronisation leaves the device object.
    pxk->synced = true;
    request_setup_dump();
    clock.advance_until([&] { return quiet_ui.programs_shown > 0; }, 10);
    clock.advance(3.0);  // the reply timer of that program runs out

    const double start = clock.now();
    if (Device_Backup::start()) {
      clock.advance_until([] { return !Device_Backup::current()->running(); }, 7200);
      r.simulated = clock.now() - start;
      r.written = Device_Backup::current()->outcome() == Device_Backup::Outcome::written;
      r.programs = Device_Backup::current()->fetched().programs;
    }
    Device_Backup::abandon();
    for (const Sim_Record_Entry& e : sim->device().record())
      if (e.direction == Sim_Record_Entry::sent && e.time >= start)
        r.device_bytes += e.bytes.size();
    r.bound = static_cast<double>(r.device_bytes) / line_bytes_per_second;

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
