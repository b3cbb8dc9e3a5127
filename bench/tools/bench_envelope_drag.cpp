// A breakpoint of the envelope editor dragged with the mouse: from the
// motion event to the parameter edit queued for the device and the editor
// drawn again. Budget: 2 ms at the 99th percentile. Needs an X display.
//
// The editor sits in a double-buffered window of its own, on a device object
// connected to the simulated synthesizer with a program loaded; every motion
// event moves the point by one level unit, so every one sends an edit.

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/Context.h"
#include "device/Transfer_Rig.h"
#include "ui/Device_Link.h"
#include "ui/widgets/Envelope_Editor.h"
#include "ui/widgets/Widget_Host.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// The editor's edits reach the device object as in the program.
struct Device_Host : Widget_Host {
  Widget_Device& device() override { return link; }
  Device_Link link;
};

struct Drag_Fixture {
  Drag_Fixture() {
    loaded = rig.load();
    previous_host = widget_host;
    set_widget_host(&host);
    window = new Fl_Double_Window(430, 260, "envelope drag");
    editor = new Envelope_Editor(7, 9, 415, 242, 0);
    window->end();
    window->show();
    for (int i = 0; i < 20; ++i) Fl::wait(0.01);
    // The volume envelope in time mode, its D1 point picked up.
    const int values[12] = {10, 90, 20, 50, 30, 0, 10, 80, 20, 40, 30, 10};
    editor->set_envelope(Envelope_Editor::volume, values, Envelope_Editor::time_mode, -1);
    editor->point_position(1, x, y);
    Fl::e_x = Fl::e_x_root = x;
    Fl::e_y = Fl::e_y_root = y;
    Fl::e_state = 0;
    editor->handle(FL_MOVE);
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = FL_BUTTON1;
    editor->handle(FL_PUSH);
    Fl::flush();
  }
  ~Drag_Fixture() { set_widget_host(previous_host); }
  Device_Env env;
  Transfer_Rig rig{env};
  Device_Host host;
  Widget_Host* previous_host = nullptr;
  bool loaded = false;
  Fl_Double_Window* window = nullptr;  // lives to the end of the process
  Envelope_Editor* editor = nullptr;
  int x = 0, y = 0;
};

void BM_breakpoint_drag(benchmark::State& state) {
  static Drag_Fixture f;
  if (!f.loaded) {
    state.SkipWithError("no program loaded from the simulated synthesizer");
    return;
  }
  std::vector<double> ms;
  int step = 0;
  f.rig.sent();
  for (auto _ : state) {
    // Up and down over 30 level units, one unit a motion event.
    const int k = step++ % 60;
    const int dy = k < 30 ? k + 1 : 59 - k;
    const auto t0 = Clock::now();
    Fl::e_x = Fl::e_x_root = f.x;
    Fl::e_y = Fl::e_y_root = f.y - dy;
    Fl::e_state = FL_BUTTON1;
    f.editor->handle(FL_DRAG);
    Fl::flush();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1e3);
    // The transport's 1 ms tick takes the edit to the device between events.
    f.env.clock.advance(0.002);
  }
  if (ms.empty()) return;
  f.env.clock.advance(0.05);
  // What reached the simulated synthesizer: one level edit per event.
  state.counters["edits_per_event"] =
      static_cast<double>(parameters_in(f.rig.sent()).size()) / static_cast<double>(ms.size());
  state.counters["p50_ms"] = percentile(ms, 0.50);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["budget_ms"] = 2.0;
}
BENCHMARK(BM_breakpoint_drag)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
