// How long a whole-device restore takes against a device on a real MIDI
// line, compared with the physical limit: every byte the editor sends, back
// to back at 31250 baud (3125 bytes/s).
//
// The editor, the transport and the simulated synthesizer (with the timing
// of a real unit: line rate, processing time and the default packet delay)
// run on the manual clock, so the simulated duration is exactly what the
// pacing and the handshakes of the restore make of it; the benchmark's own
// time is the real time one restore costs the machine.
//
// The file: a whole Proteus 2000 (512 programs, 64 multisetups, 100 user
// patterns) of another device, restored in closed and in open loop.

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
#include "app/File_Util.h"
#include "app/Manual_Clock.h"
#include "app/User_Interface.h"
#include "device/Emu_Messages.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
#include "library/Device_Restore.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "sim/Sim_Loopback.h"
#include "sim/Sim_Multisetup.h"
#include "sim/Sim_Pattern.h"
#include "sim/Sim_Program.h"
#include "sim/Sim_State.h"

namespace {

constexpr double line_bytes_per_second = 3125.0;
constexpr int user_patterns = 100;

// Identification stops at the "Open device" dialog (the synchronisation is
// not this benchmark's subject); the restore's question is answered.
class Bench_UI : public User_Interface {
 public:
  bool open_device_dialog_shown() override { return true; }
  int choice(const std::string&, const std::string&, const std::string&,
             const std::string&) override {
    return 1;
  }
  void status(const std::string& text) override {
    if (text == "Edit buffer synchronized.") ++programs_shown;
    if (text.rfind("***", 0) == 0) std::fprintf(stderr, "%s\n", text.c_str());
  }
  void message(const std::string& text) override { report = text; }
  void alert(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  std::string report;
  int programs_shown = 0;
};

struct Result {
  double simulated = 0;  // seconds from the start of the restore to its end
  double bound = 0;      // seconds the editor's bytes need on the line
  std::size_t editor_bytes = 0;
  std::string report;
};

// Every dump of a device seeded otherwise, as its backup would hold them.
std::vector<uint8_t> bank_of_another_device() {
  Sim_Config other;
  other.seed = 7;
  Sim_State s(other);
  std::vector<uint8_t> file;
  auto add = [&](const std::vector<uint8_t>& m) { file.insert(file.end(), m.begin(), m.end()); };
  for (int n = 0; n < s.user_programs(); ++n) {
    const Sim_Program p = s.program(0, n);
    for (int k = 0; k <= p.data_packets(); ++k) add(p.packet(k, k == 0 ? 0x01 : 0x02, 0));
  }
  for (int n = 0; n < s.setup_count(); ++n) add(s.stored_setup(n).message(0));
  for (int n = 0; n < user_patterns; ++n) {
    Sim_Pattern p;
    if (s.pattern(n, 0, p)) add(p.message(0));
  }
  return file;
}

Result restore_once(bool closed_loop) {
  std::string base = (std::filesystem::temp_directory_path() / "tessaran-bench-XXXXXX").string();
  if (!mkdtemp(base.data())) return {};
  const std::string home = base + "/home";
  mkdir(home.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/xdg").c_str(), 1);
  char* old_cwd = getcwd(nullptr, 0);
  if (chdir(home.c_str()) != 0) return {};
  const std::string path = base + "/bank.syx";
  const std::vector<uint8_t> bank = bank_of_another_device();
  File_Util::write_atomically(path, bank.data(), bank.size());

  Bench_UI quiet_ui;
  Manual_Clock clock;
  ui = &quiet_ui;
  scheduler = &clock;
  request_pending = reply_received = cancel_requested = false;
  sync_log_clear();

  Sim_Config config;  // a Proteus 2000: 512 user programs, 64 multisetups
  config.timing = Sim_Timing::realistic();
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
    cfg->set(Option::closed_loop_download, closed_loop ? 1 : 0);
    cfg->set(Option::closed_loop_upload, closed_loop ? 1 : 0);
    // Where a finished synchronisation leaves the device object.
    pxk->synced = true;
    request_setup_dump();
    clock.advance_until([&] { return quiet_ui.programs_shown > 0; }, 10);
    clock.advance(3.0);  // the reply timer of that program runs out

    const double start = clock.now();
    if (Device_Restore::restore_file(path)) {
      clock.advance_until([] { return Device_Restore::running() == nullptr; }, 7200);
      r.simulated = clock.now() - start;
    }
    Device_Restore::abandon();
    r.report = quiet_ui.report;
    for (const Sim_Record_Entry& e : sim->device().record())
      if (e.direction == Sim_Record_Entry::received && e.time >= start &&
          e.time <= start + r.simulated)
        r.editor_bytes += e.bytes.size();
    r.bound = static_cast<double>(r.editor_bytes) / line_bytes_per_second;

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

void BM_Restore(benchmark::State& state) {
  const bool closed = state.range(0) == 0;
  Result r;
  for (auto _ : state) {
    r = restore_once(closed);
    if (r.report.rfind("Restored 512 programs, 64 multisetups and 100 arpeggiator patterns.", 0) !=
        0)
      state.SkipWithError(("the restore did not write everything: " + r.report).c_str());
  }
  state.SetLabel(closed ? "closed loop" : "open loop");
  state.counters["ratio"] = r.bound > 0 ? r.simulated / r.bound : 0;
  state.counters["simulated_s"] = r.simulated;
  std::printf(
      "\nrestore, %s: simulated %.1f s, line-rate bound %.1f s (%zu editor bytes), ratio %.3f\n",
      closed ? "closed loop" : "open loop", r.simulated, r.bound, r.editor_bytes,
      r.bound > 0 ? r.simulated / r.bound : 0.0);
}
BENCHMARK(BM_Restore)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
