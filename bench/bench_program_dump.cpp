// The cost of pushing a whole program into the editor and of parameter
// access by id, without any toolkit: what remains on screen is the widgets'
// own drawing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Context.h"
#include "app/User_Interface.h"
#include "model/Dump_Bytes.h"
#include "model/PWid.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"

namespace {

class Bench_Widget : public PWid {
 public:
  void set_id(int new_id, int new_layer) override { bind_to_table(new_id, new_layer); }
  void set_value(int v) override { value = v; }
  int get_value() override { return value; }
  int value = 0;
};

std::vector<uint8_t> program_image(int length) {
  std::vector<uint8_t> b(static_cast<std::size_t>(length), 0);
  for (int start = 36; start < length; start += 255) {
    b[start] = 0xF0;
    int size = std::min(255, length - start);
    for (int i = 9; i < size - 2; ++i) b[start + i] = static_cast<uint8_t>((start + i) % 97);
    b[start + size - 1] = 0xF7;
  }
  return b;
}

// Every id of the registry bound on every layer: more controls than the
// editor has, so this is an upper bound.
struct Full_Table {
  Full_Table() {
    widgets.resize(Widget_Table::ids * Widget_Table::layers);
    for (int id = 0; id < Widget_Table::ids; ++id)
      for (int layer = 0; layer < Widget_Table::layers; ++layer)
        widgets[Widget_Table::index(id, layer)].set_id(id, layer);
  }
  ~Full_Table() { widget_table.clear(); }
  std::vector<Bench_Widget> widgets;
};

void BM_show_whole_program(benchmark::State& state) {
  User_Interface quiet;  // the default operations only describe themselves
  Process process;
  attach_screen(&quiet);
  Full_Table table;
  auto image = program_image(Program_Dump::extended_length);
  Program_Dump dump(Program_Dump::extended_length, image.data(), 255, false);
  for (auto _ : state) {
    dump.show();
    benchmark::ClobberMemory();
  }
  attach_screen(nullptr);
}
BENCHMARK(BM_show_whole_program)->Unit(benchmark::kMicrosecond);

void BM_get_value_by_id(benchmark::State& state) {
  auto image = program_image(Program_Dump::standard_length);
  Program_Dump dump(Program_Dump::standard_length, image.data(), 255, false);
  int sum = 0;
  for (auto _ : state) {
    for (int id = 1409; id <= 1992; ++id) sum += dump.get_value(id, 3);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (1992 - 1409 + 1));
}
BENCHMARK(BM_get_value_by_id);

void BM_set_value_by_id(benchmark::State& state) {
  auto image = program_image(Program_Dump::standard_length);
  Program_Dump dump(Program_Dump::standard_length, image.data(), 255, false);
  dump.set_busy(true);  // writes, without growing the undo list
  int v = 0;
  for (auto _ : state) {
    for (int id = 1409; id <= 1992; ++id) benchmark::DoNotOptimize(dump.set_value(id, v, 2));
    v = (v + 1) & 0x7F;
  }
  state.SetItemsProcessed(state.iterations() * (1992 - 1409 + 1));
}
BENCHMARK(BM_set_value_by_id);

}  // namespace

BENCHMARK_MAIN();
