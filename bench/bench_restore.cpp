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

#include <cstdio>
#include <string>
#include <vector>

#include "Bench_Device_Rig.h"
#include "app/File_Util.h"
#include "library/Device_Restore.h"
#include "sim/Sim_Multisetup.h"
#include "sim/Sim_Pattern.h"
#include "sim/Sim_Program.h"
#include "sim/Sim_State.h"

namespace {

constexpr int user_patterns = 100;

// The restore's question is answered; its report kept.
class Restore_UI : public Bench_UI {
 public:
  int choice(const std::string&, const std::string&, const std::string&,
             const std::string&) override {
    return 1;
  }
  void message(const std::string& text) override { report = text; }
  std::string report;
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
  Sim_Config config;  // a Proteus 2000: 512 user programs, 64 multisetups
  config.timing = Sim_Timing::realistic();
  Restore_UI quiet_ui;
  Bench_Device_Rig rig(quiet_ui, config, closed_loop);
  Result r;
  if (!rig.ready()) return r;
  const std::string path = rig.folder() + "/bank.syx";
  const std::vector<uint8_t> bank = bank_of_another_device();
  File_Util::write_atomically(path, bank.data(), bank.size());

  const double start = rig.clock.now();
  if (Device_Restore::restore_file(path)) {
    rig.clock.advance_until([] { return Device_Restore::running() == nullptr; }, 7200);
    r.simulated = rig.clock.now() - start;
  }
  Device_Restore::abandon();
  r.report = quiet_ui.report;
  r.editor_bytes = rig.device_bytes(Sim_Record_Entry::received, start, start + r.simulated);
  r.bound = static_cast<double>(r.editor_bytes) / line_bytes_per_second;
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
