// Opening a bank file as the device: a backup of 512 programs, 64
// multisetups and 100 user patterns read, loaded into the simulated
// synthesizer, and the editor connected to it through identification, the
// synchronisation of every name list and the loading of the multisetup and
// the basic channel's program. All in-process on the manual clock without
// line rate, so the figure is what the machine spends; the benchmark's time
// is real time.
//
// Two runs: the first open (no name cache at all, every ROM list fetched)
// and a later one (the ROM lists cached by the first; the user bank's
// caches forgotten, as opening a bank does).

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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
#include "device/Name_Cache.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "device/Sync_State.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "midi/Sync_Log.h"
#include "model/Bank_File.h"
#include "model/Program_Dump.h"
#include "sim/Sim_Loopback.h"
#include "sim/Sim_State.h"
#include "ui/Bank_Device.h"

namespace {

constexpr int patterns = 100;
constexpr const char* bank_name = "Proteus 2000 2026-12-22 1530.syx";

// A whole backup as the device's encoders make it.
std::vector<uint8_t> backup_bytes() {
  Sim_Config c;
  c.seed = 7;
  Sim_State s(c);
  std::vector<uint8_t> file;
  auto append = [&](const std::vector<uint8_t>& m) { file.insert(file.end(), m.begin(), m.end()); };
  for (int n = 0; n < s.user_programs(); ++n) {
    const Sim_Program p = s.program(0, n);
    for (int k = 0; k <= p.data_packets(); ++k) append(p.packet(k, k ? 0x02 : 0x01, 0));
  }
  for (int n = 0; n < s.setup_count(); ++n) append(s.stored_setup(n).message(0));
  for (int n = 0; n < patterns; ++n) {
    Sim_Pattern a;
    if (s.pattern(n, 0, a)) append(a.message(0));
  }
  return file;
}

struct Result {
  double seconds = 0;
  bool loaded = false;
  int programs = 0, multisetups = 0, patterns = 0;
};

// One open, from the file on disk to the program shown.
Result open_once(const std::string& path) {
  Result r;
  User_Interface quiet_ui;
  Manual_Clock clock;
  Process process;
  attach_screen(&quiet_ui);
  process.set_scheduler(&clock);
  exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
  sync_log_clear();
  {
    const auto start = std::chrono::steady_clock::now();
    Bank_File file;
    if (!file.read(path)) return r;
    const Bank_Needs needs = Bank_Twin::needs_of(file, bank_name);
    r.programs = needs.programs;
    r.multisetups = needs.multisetups;
    r.patterns = needs.patterns;
    std::unique_ptr<Loopback_Driver> driver = Loopback_Driver::create();
    std::unique_ptr<Sim_Loopback> sim =
        Sim_Loopback::install(*driver, Bank_Twin::config_for(needs.model, needs.roms));
    Bank_Twin::load(file, sim->device().state());
    sim->run_on(clock);
    auto link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()}, &clock);
    process.set_transport(Process::lent(link.get()));
    Input_Processor input;
    input.set_sysex_handler(&dispatch_sysex);
    input.attach(*link);
    link->open_output(0);
    link->open_input(0);
    process.set_config_store(std::make_unique<Config_Store>(0, true));
    const std::string dir = cfg->directory();
    const std::string user = Name_Cache::user_pattern(0);
    for (const std::string& name : Name_Cache::list(dir))
      if (Name_Cache::matches(name.c_str(), user.c_str())) std::remove((dir + "/" + name).c_str());
    process.replace_device().connect(true, 0);
    clock.advance_until(
        [] {
          return pxk->names().synced() && pxk->images().setup() && pxk->images().edit_buffer() &&
                 !pxk->images().edit_buffer()->busy();
        },
        3600);
    // The names shown are the file's: the last user program's among them.
    const Sim_Program last = sim->device().state().program(0, needs.programs - 1);
    const char* shown =
        pxk->identity().rom(0) ? pxk->identity().rom(0)->get_name(1, needs.programs - 1) : nullptr;
    r.loaded = pxk->names().synced() && pxk->images().edit_buffer() && shown &&
               std::string(shown, 16) == last.name();
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    process.end_device();
    input.detach();
    process.end_transport();
  }
  attach_screen(nullptr);
  process.set_scheduler(nullptr);
  return r;
}

void BM_OpenBankAsDevice(benchmark::State& state) {
  std::string base = (std::filesystem::temp_directory_path() / "tessaran-bench-XXXXXX").string();
  if (!mkdtemp(base.data())) return state.SkipWithError("no temporary folder");
  const std::string home = base + "/home";
  mkdir(home.c_str(), 0755);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (base + "/xdg").c_str(), 1);
  char* old_cwd = getcwd(nullptr, 0);
  if (chdir(home.c_str()) != 0) return state.SkipWithError("no home");
  const std::string path = base + "/" + bank_name;
  {
    const std::vector<uint8_t> bytes = backup_bytes();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return state.SkipWithError("bank not written");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  Result first, later;
  for (auto _ : state) {
    std::filesystem::remove_all(home + "/tessaran-config");
    first = open_once(path);
    later = open_once(path);
    if (!first.loaded || !later.loaded) state.SkipWithError("the bank device did not load");
  }
  std::printf("\nbank as device: %d programs, %d multisetups, %d patterns\n", first.programs,
              first.multisetups, first.patterns);
  std::printf("  first open (no caches)     %.3f s\n", first.seconds);
  std::printf("  later open (ROM lists cached) %.3f s\n", later.seconds);
  state.counters["first_open_s"] = first.seconds;
  state.counters["later_open_s"] = later.seconds;
  if (old_cwd) {
    (void)!chdir(old_cwd);
    std::free(old_cwd);
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}
BENCHMARK(BM_OpenBankAsDevice)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
