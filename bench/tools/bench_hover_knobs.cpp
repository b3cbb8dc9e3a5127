// The pointer swept across every knob of the main tab, as the toolkit
// delivers it: for each knob a motion onto it (the knob is entered and its
// value shows beside it), a motion within it, and a motion off it to the
// space between the knobs (it is left and the value goes), each followed by
// the frame that draws what changed (until the display has drawn it). The
// figures are the worst and the median frame (budget: 16 ms, one frame at
// 60 Hz), and the CPU of the whole process while the pointer rests on a knob
// against while it rests on nothing (they must not differ: no timer runs for
// a hovered control).
// Needs an X display.
#include <FL/Fl.H>
#include <FL/x.H>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "app/User_Interface.h"
#include "ui/Editor_UI.h"
#include "ui/Main_Window.h"
#include "ui/TS_Main.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Value_Label.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void each_knob(Fl_Widget* w, const std::function<void(Fl_Knob*)>& f) {
  if (auto* k = dynamic_cast<Fl_Knob*>(w)) f(k);
  if (Fl_Group* g = w->as_group())
    for (int i = 0; i < g->children(); ++i) each_knob(g->child(i), f);
}

struct Hover_Fixture {
  Process process;
  Hover_Fixture() {
    process.set_scheduler(&clock);
    editor = new Editor_UI;
    attach_screen(editor);
    window = editor->main_window();
    window->show();  // on the main tab, as the program starts
    for (int i = 0; i < 20; ++i) Fl::wait(0.01);
    each_knob(editor->main().main_editor(), [this](Fl_Knob* k) {
      if (k->visible_r()) knobs.push_back(k);
    });
  }
  ~Hover_Fixture() {
    window->hide();
    attach_screen(nullptr);
    process.set_scheduler(nullptr);
  }
  // The pointer at (x, y) of the window, as a motion event of the toolkit.
  void move_to(int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = window->x() + x;
    Fl::e_y_root = window->y() + y;
    Fl::e_state = 0;
    Fl::handle(FL_MOVE, window);
  }
  // The CPU share of one core while the toolkit's loop runs for seconds.
  double loop_cpu(double seconds) {
    const double c0 = cpu_seconds();
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) Fl::wait(0.05);
    return (cpu_seconds() - c0) / seconds * 100.0;
  }
  Manual_Clock clock;
  Editor_UI* editor;  // lives to the end of the process, as in the program
  Double_Window* window;
  std::vector<Fl_Knob*> knobs;
};

Hover_Fixture& fixture() {
  static Hover_Fixture f;
  return f;
}

void BM_hover_every_knob_of_the_main_tab(benchmark::State& state) {
  Hover_Fixture& f = fixture();
  if (f.knobs.empty()) {
    state.SkipWithError("no knobs on the main tab");
    return;
  }
  std::vector<double> ms;
  int shown = 0;
  auto frame = [&](auto&& step) {
    const auto t0 = Clock::now();
    step();
    Fl::flush();
    // Until the display has drawn it, not only until it was asked to.
    XSync(fl_display, False);
    ms.push_back(std::chrono::duration<double>(Clock::now() - t0).count() * 1e3);
  };
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (Fl_Knob* k : f.knobs) {
      const int cx = k->x() + k->w() / 2, cy = k->y() + k->h() / 2;
      frame([&] { f.move_to(cx, cy); });
      const Value_Label* label = Value_Label::of(f.window);
      if (label && label->visible() && label->control() == k) ++shown;
      frame([&] { f.move_to(cx + 2, cy + 1); });
      // Just left of the knob's box: off it, onto its group.
      frame([&] { f.move_to(k->x() - 1, k->y() - 1); });
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["knobs"] = static_cast<double>(f.knobs.size());
  state.counters["labels_shown_per_sweep"] =
      static_cast<double>(shown) / static_cast<double>(state.iterations());
  state.counters["worst_frame_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["p50_frame_ms"] = percentile(ms, 0.5);
  state.counters["budget_ms"] = 16.0;
}
BENCHMARK(BM_hover_every_knob_of_the_main_tab)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The pointer resting on a knob (its value shown) against resting on no
// control: the process's CPU while the toolkit's loop waits.
void BM_cpu_while_the_pointer_rests(benchmark::State& state) {
  Hover_Fixture& f = fixture();
  if (f.knobs.empty()) {
    state.SkipWithError("no knobs on the main tab");
    return;
  }
  Fl_Knob* k = f.knobs.front();
  double on_knob = 0, on_nothing = 0;
  for (auto _ : state) {
    f.move_to(k->x() - 1, k->y() - 1);
    on_nothing = f.loop_cpu(2.0);
    f.move_to(k->x() + k->w() / 2, k->y() + k->h() / 2);
    on_knob = f.loop_cpu(2.0);
  }
  const Value_Label* label = Value_Label::of(f.window);
  state.counters["label_shown"] = label && label->visible() ? 1 : 0;
  state.counters["cpu_on_knob_pct"] = on_knob;
  state.counters["cpu_on_nothing_pct"] = on_nothing;
}
BENCHMARK(BM_cpu_while_the_pointer_rests)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
