#include <benchmark/benchmark.h>

#include <vector>

#include "midi/Byte_Ring.h"

// Writing and reading whole entries through a 2048-byte ring, as the GUI and
// the timer do: a 12-byte parameter edit and a 262-byte dump packet.
static void BM_RingWriteRead(benchmark::State& state) {
  const uint32_t entry = static_cast<uint32_t>(state.range(0));
  auto ring = Byte_Ring::create(2048);
  std::vector<uint8_t> in(entry, 0x42), out(entry);
  for (auto _ : state) {
    ring->write(in.data(), entry);
    uint8_t first;
    ring->peek(&first, 1);
    ring->read(out.data(), entry);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * entry);
}
BENCHMARK(BM_RingWriteRead)->Arg(4)->Arg(12)->Arg(262)->Arg(1027);

BENCHMARK_MAIN();
