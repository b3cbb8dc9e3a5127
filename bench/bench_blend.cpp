// One step of a blend across every parameter of a program, through the real
// edit path to the simulated synthesizer: the GUI-thread time of the step
// (computing the blended values, writing the image, queueing the edits and
// the controls' updates; the line itself is not timed) and the bytes the
// device received per parameter that changed.
#include <benchmark/benchmark.h>

#include <memory>

#include "Bench_Device_Rig.h"
#include "model/Parameter_Catalogue.h"
#include "model/Program_Blend.h"
#include "model/Program_Dump.h"

namespace {

// The edit buffer's program with every blendable value moved to the far end
// of its range from the edit buffer's own value.
std::unique_ptr<Program_Dump> far_program(const Program_Dump& edit) {
  auto other = edit.clone();
  other->set_busy(true);
  for (int i = 0; i < param_catalogue_size; ++i) {
    const Param_Info& p = param_catalogue[i];
    if (!p.ranged) continue;
    const Program_Blend::Kind kind = Program_Blend::kind_of(p.first);
    if (kind != Program_Blend::Kind::continuous && kind != Program_Blend::Kind::modes) continue;
    for (int id = p.first; id <= p.last; id += p.stride)
      for (int layer = 0; layer < 4; ++layer) {
        const int v = edit.get_value(id, layer);
        other->set_value(id, v - p.min < p.max - v ? p.max : p.min, layer);
      }
  }
  other->set_busy(false);
  return other;
}

void BM_blend_step_every_parameter(benchmark::State& state) {
  Bench_UI screen;
  Sim_Config device;
  device.keep_record = true;
  Bench_Device_Rig rig(screen, device, true);
  if (!rig.ready() || !pxk->images().edit_buffer()) {
    state.SkipWithError("the device did not load its program");
    return;
  }
  Program_Dump& edit = *pxk->images().edit_buffer();
  const auto other = far_program(edit);
  Program_Blend blend;
  blend.start(edit, *other);
  const Program_Blend::Switches switches;
  // Between a quarter and three quarters every value moves, and the
  // discrete ones switch.
  double position = 0.25;
  long written = 0, steps = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    position = position < 0.5 ? 0.75 : 0.25;
    const int n = blend.move(edit, position, switches);
    state.PauseTiming();
    blend.release(edit);
    const double from = rig.clock.now();
    rig.clock.advance(4.0);  // the line carries the step to the device
    bytes += rig.device_bytes(Sim_Record_Entry::Direction::received, from, rig.clock.now());
    written += n;
    ++steps;
    state.ResumeTiming();
  }
  state.counters["changed_per_step"] = static_cast<double>(written) / static_cast<double>(steps);
  state.counters["bytes_per_changed"] = static_cast<double>(bytes) / static_cast<double>(written);
}
BENCHMARK(BM_blend_step_every_parameter)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
