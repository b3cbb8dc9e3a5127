// Resident memory over 1300 program loads in a row, as arrow keys in the
// program browser make them: the editor, the transport and the simulated
// synthesizer on the manual clock, with the message log's SysEx lines on
// (the default) and the program library keeping every arrival, as in the
// program. Reports the resident size after the first 200 loads and after
// all of them, and the growth per load in between; variants leave the
// library or the log lines out, or let the simulator keep its record of
// every message, to show who holds what. Run one variant per process
// (--benchmark_filter=BM_program_loads/0/): the resident size of one run
// is the floor of the next.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Bench_Device_Rig.h"
#include "library/Program_Library.h"
#include "midi/Message_Log.h"
#include "model/Param.h"

namespace {

constexpr int loads = 1300;
constexpr int warm_up = 200;
// The last loads: the message log is full and trimmed by then, and the
// library has every program of the ROM.
constexpr int tail = 500;

double resident_bytes() {
  long pages_total = 0, pages_resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0.0;
  if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
  std::fclose(f);
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

enum Variant {
  as_the_program = 0,
  without_library = 1,
  without_log_lines = 2,
  // The simulator keeping the record of every message, as tests want it
  // (and as the built-in synthesizer once did).
  with_device_record = 3,
};

void BM_program_loads(benchmark::State& state) {
  const Variant variant = static_cast<Variant>(state.range(0));
  for (auto _ : state) {
    Bench_UI screen;
    Sim_Config device;
    device.keep_record = variant == with_device_record;
    Bench_Device_Rig rig(screen, device, true);
    if (!rig.ready()) {
      state.SkipWithError("the device did not load its program");
      return;
    }
    Program_Library library;
    if (variant != without_library) {
      if (!library.open(rig.folder() + "/library.sqlite")) {
        state.SkipWithError(library.error().c_str());
        return;
      }
      keep_program_arrivals(&library);
    }
    const bool lines = variant != without_log_lines;
    cfg->set(Option::log_in_sysex, lines ? 1 : 0);
    cfg->set(Option::log_out_sysex, lines ? 1 : 0);
    // The programs of the basic channel's ROM, one after the other.
    int programs = 128;
    for (int slot = 0; slot < Device_Identity::rom_slots; ++slot) {
      const ROM* rom = pxk->identity().rom(slot);
      if (rom && (rom->get_attribute(0) & 0xFF) == (pxk->channel().channel_rom() & 0xFF) &&
          rom->get_attribute(1) > 1)
        programs = rom->get_attribute(1);
    }
    const int first = pxk->channel().channel_program();
    double at_warm_up = 0.0, before_tail = 0.0;
    int failed = 0;
    for (int i = 1; i <= loads; ++i) {
      const int shown = screen.programs_shown;
      pxk->edit_parameter(Param::program_select, (first + i) % programs, Param::no_layer);
      if (!rig.clock.advance_until([&] { return screen.programs_shown > shown; }, 5.0)) ++failed;
      // The time a musician listens before the next key.
      rig.clock.advance(0.3);
      if (i == warm_up) at_warm_up = resident_bytes();
      if (i == loads - tail) before_tail = resident_bytes();
    }
    const double at_end = resident_bytes();
    keep_program_arrivals(nullptr);
    state.counters["rss_kB_after_200"] = at_warm_up / 1024.0;
    state.counters["rss_kB_after_1300"] = at_end / 1024.0;
    state.counters["growth_B_per_load"] = (at_end - at_warm_up) / (loads - warm_up);
    state.counters["growth_B_per_load_last_500"] = (at_end - before_tail) / tail;
    state.counters["message_log_kB"] = static_cast<double>(message_log().text().size()) / 1024.0;
    state.counters["sync_log_kB"] = static_cast<double>(sync_log_buffer().size()) / 1024.0;
    state.counters["library_entries"] = static_cast<double>(library.entries().size());
    state.counters["failed_loads"] = failed;
    state.counters["scheduled"] = static_cast<double>(rig.clock.pending());
  }
}
BENCHMARK(BM_program_loads)
    ->Arg(as_the_program)
    ->Arg(without_library)
    ->Arg(without_log_lines)
    ->Arg(with_device_record)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
