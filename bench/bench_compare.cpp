// The cost of comparing two programs: identical ones (a scan of every
// parameter), and two that differ in every compared parameter (a row, with
// both values formatted, for each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/Parameter_Catalogue.h"
#include "model/Program_Compare.h"
#include "model/Program_Dump.h"

namespace {

// Lays packets of 255 bytes after a 36-byte lead left at zero, the last one cut to what remains: a
// length of 391 would give packets at 36 and 291, of 255 and 100 bytes.
std::vector<uint8_t> program_image(int length) {
  std::vector<uint8_t> b(static_cast<std::size_t>(length), 0);
  for (int start = 36; start < length; start += 255) {
    b[start] = 0xF0;
    int size = std::min(255, length - start);
    // The remainder stays below 97, so no data byte has the top bit set, which sysex reserves for
    // status bytes.
    for (int i = 9; i < size - 2; ++i) b[start + i] = static_cast<uint8_t>((start + i) % 97);
    b[start + size - 1] = 0xF7;
  }
  return b;
}

struct Two_Programs {
  explicit Two_Programs(bool every_parameter_differs)
      : image(program_image(Program_Dump::extended_length)),
        first(std::make_unique<Program_Dump>(Program_Dump::extended_length, image.data(), 255,
                                             false)),
        second(first->clone()) {
    if (!every_parameter_differs) return;
    second->set_busy(true);
    for (int i = 0; i < param_catalogue_size; ++i) {
      const Param_Info& p = param_catalogue[i];
      for (int id = p.first; id <= p.last; id += p.stride)
        for (int layer = 0; layer < 4; ++layer)
          second->set_value(id, second->get_value(id, layer) ^ 1, layer);
    }
    second->set_busy(false);
  }
  // Members are initialised in this order: first reads the image and second is cloned from first,
  // so the order must stay.
  std::vector<uint8_t> image;
  std::unique_ptr<Program_Dump> first;
  std::unique_ptr<Program_Dump> second;
};

void BM_compare_identical(benchmark::State& state) {
  // Built before the loop, so making the programs is not timed.
  Two_Programs p(false);
  for (auto _ : state) benchmark::DoNotOptimize(compare_programs(*p.first, *p.second));
}
BENCHMARK(BM_compare_identical)->Unit(benchmark::kMicrosecond);

void BM_compare_every_parameter_differs(benchmark::State& state) {
  Two_Programs p(true);
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto list = compare_programs(*p.first, *p.second);
    // Each pass compares the same pair, so the last count stands for all.
    rows = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_compare_every_parameter_differs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
