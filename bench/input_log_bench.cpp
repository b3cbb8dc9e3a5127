// How long the input poll and the message log take at their worst: a poll
// that finds the input ring full, and log lines written while the log sits
// at its size limit (so that every few lines the oldest text is cut off).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "midi/Input_Processor.h"
#include "midi/Message_Log.h"

namespace {

// An owner of the process objects whose configuration store has every log
// switch on, kept in a temporary home made once for the whole run.
void use_logging_config(Process& process) {
  static bool home_made = false;
  if (!home_made) {
    char home[] = "/tmp/tessaran-bench-XXXXXX";
    if (!mkdtemp(home)) {
      std::perror("mkdtemp");
      std::abort();
    }
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/xdg").c_str(), 1);
    home_made = true;
  }
  Config_Store& store = process.set_config_store(std::make_unique<Config_Store>(-1));
  for (int option :
       {Option::log_in_sysex, Option::log_out_sysex, Option::log_in_events, Option::log_out_events})
    store.set(option, 1);
}

std::vector<uint8_t> emu_message(std::size_t length) {
  std::vector<uint8_t> m(length, 0x2A);
  const uint8_t head[] = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x10};
  std::copy(std::begin(head), std::end(head), m.begin());
  m.back() = 0xF7;
  return m;
}

void BM_LogSysexAtTheLimit(benchmark::State& state) {
  Process process;
  use_logging_config(process);
  const std::vector<uint8_t> m = emu_message(static_cast<std::size_t>(state.range(0)));
  Message_Log& log = message_log();
  log.reset();
  while (log.text().size() < Message_Log::trim_threshold - Message_Log::trim_amount / 2)
    log.log_sysex(m.data(), m.size(), 1);
  for (auto _ : state) log.log_sysex(m.data(), m.size(), 1);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * m.size()));
  log.reset();
}
BENCHMARK(BM_LogSysexAtTheLimit)->Arg(7)->Arg(1021);

// A full 2047-byte ring: either two large SysEx messages or 511 events.
void BM_PollFullRing(benchmark::State& state) {
  Process process;
  use_logging_config(process);
  const bool sysex = state.range(0) != 0;
  const std::vector<uint8_t> m = emu_message(1020);
  const int entries = sysex ? 2 : 511;
  int left = 0;
  Input_Processor input;
  input.set_sysex_handler([](const uint8_t*, std::size_t) {});
  input.set_reader([&](Midi_Link::Input_Entry& e) {
    if (left == 0) return false;
    --left;
    e.sysex = sysex;
    if (sysex) {
      std::copy(m.begin(), m.end(), e.bytes);
      e.length = m.size();
    } else {
      const uint8_t event[] = {0x90, 0x3C, 0x64, 0};
      std::copy(std::begin(event), std::end(event), e.bytes);
      e.length = 4;
    }
    return true;
  });
  for (auto _ : state) {
    left = entries;
    input.process_midi_in();
    if (message_log().text().size() > Message_Log::trim_threshold / 2) message_log().reset();
  }
  message_log().reset();
}
BENCHMARK(BM_PollFullRing)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
