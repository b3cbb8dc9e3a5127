// The "Library" window over libraries of 10,000, 100,000 and 250,000
// programs: opened (built, filled, shown and drawn), shown again, and typed
// filter characters applied and drawn; the resident memory the open window
// adds. Needs an X display. The libraries are made on the first run (that
// takes a while at 250,000) and kept in the temporary folder.
#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Library_Bench_Library.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "library/Program_Library.h"
#include "ui/Library_Window.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Library_List.h"

namespace {

// Bytes the heap holds for the program now: what a window keeps, whether or
// not the pages were resident before.
long heap_in_use() { return static_cast<long>(mallinfo2().uordblks); }

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmRSS:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// The process with one library open at a time, of the size asked for.
struct Library_Fixture {
  Process process;
  Manual_Clock clock;
  std::unique_ptr<Program_Library> library;
  int size = 0;
  Library_Fixture() { process.set_scheduler(&clock); }
  ~Library_Fixture() {
    process.set_program_library(nullptr);
    process.set_scheduler(nullptr);
  }
  void use(int programs) {
    if (size == programs) return;
    process.set_program_library(nullptr);
    library = std::make_unique<Program_Library>();
    open_bench_library(*library, programs);
    size = programs;
    process.set_program_library(library.get());
  }
};

Library_Fixture& fixture(int programs) {
  static Library_Fixture f;
  f.use(programs);
  return f;
}

void shown_and_drawn(Library_Window& w) {
  w.show();
  w.window()->wait_for_expose();
  Fl::flush();
}

// The list once the newest query's result has come through the event loop.
void wait_for_list(Library_Window& w) {
  while (w.query_waiting()) Fl::wait(0.01);
  Fl::flush();
}

// What the user waits for after choosing Window/Library the first time
// (until the list shows the entries);
// and what the window, open and drawn, adds to the resident memory.
void BM_open_window(benchmark::State& state) {
  fixture(static_cast<int>(state.range(0)));
  long added_kb = 0, kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const long before = resident_kb();
    const long heap_before = heap_in_use();
    state.ResumeTiming();
    auto w = std::make_unique<Library_Window>();
    shown_and_drawn(*w);
    wait_for_list(*w);
    state.PauseTiming();
    // The first opening shows it; later ones reuse what was freed.
    added_kb = std::max(added_kb, resident_kb() - before);
    kept = std::max(kept, heap_in_use() - heap_before);
    w.reset();
    Fl::check();
    state.ResumeTiming();
  }
  state.counters["window_kB"] = static_cast<double>(added_kb);
  state.counters["heap_bytes_per_entry"] =
      static_cast<double>(kept) / static_cast<double>(state.range(0));
}
BENCHMARK(BM_open_window)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Showing it again.
void BM_show_again(benchmark::State& state) {
  fixture(static_cast<int>(state.range(0)));
  Library_Window w;
  shown_and_drawn(w);
  for (auto _ : state) {
    w.window()->hide();
    Fl::check();
    shown_and_drawn(w);
    wait_for_list(w);
  }
}
BENCHMARK(BM_show_again)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Typed characters: the query submitted (the GUI thread's part), then the
// result waited for outside the timing. The query goes "S", "So", "Sou",
// ... and back, each step one keystroke.
void type_keystrokes(benchmark::State& state, Library_Window& w) {
  shown_and_drawn(w);
  wait_for_list(w);
  const std::string word = "sound 0";
  std::size_t n = 1;
  int step = 1;
  for (auto _ : state) {
    w.filter()->value(word.substr(0, n).c_str());
    w.filter()->do_callback();
    Fl::flush();
    state.PauseTiming();
    wait_for_list(w);
    state.ResumeTiming();
    if (n == word.size()) step = -1;
    if (n == 0) step = 1;
    n += step;
  }
}

void BM_filter_keystroke(benchmark::State& state) {
  fixture(static_cast<int>(state.range(0)));
  Library_Window w;
  type_keystrokes(state, w);
}
BENCHMARK(BM_filter_keystroke)->Arg(10000)->Arg(100000)->Arg(250000)->Unit(benchmark::kMillisecond);

// The same with the list sorted by name (a click on the heading).
void BM_filter_keystroke_sorted_by_name(benchmark::State& state) {
  fixture(static_cast<int>(state.range(0)));
  Library_Window w;
  w.list()->set_sort(Library_List::name_column, true);
  type_keystrokes(state, w);
}
BENCHMARK(BM_filter_keystroke_sorted_by_name)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond);

// A click on a heading: the list sorted by that column (on the GUI thread)
// and shown; by name and back to the library's order by turns.
void BM_sort_by_name_click(benchmark::State& state) {
  fixture(static_cast<int>(state.range(0)));
  Library_Window w;
  shown_and_drawn(w);
  wait_for_list(w);
  bool by_name = false;
  for (auto _ : state) {
    by_name = !by_name;
    w.list()->set_sort(by_name ? Library_List::name_column : -1, true);
    w.apply_query();
    wait_for_list(w);
  }
}
BENCHMARK(BM_sort_by_name_click)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

struct Typed_Query {
  const char* text;
  bool favourites_only;
};
// A plain letter, a word, globs, "Favourites only", and the nested stars
// that make the matcher work hardest. ("Only what this device can play"
// needs a synchronised device; the library's own benchmark times it.)
constexpr Typed_Query typed_queries[] = {
    {"s", false},         {"sound 01", false}, {"p*d:*9", false},
    {"{pad|bas}", false}, {"s*n*d", true},     {"{*{*{*{*{*{*{*~", false},
};
constexpr int typed_query_count = sizeof(typed_queries) / sizeof(typed_queries[0]);

void type_query(Library_Window& w, const Typed_Query& q, bool& alternate) {
  // Every keystroke another query: the same text twice would be the same.
  alternate = !alternate;
  w.filter()->value(alternate ? q.text : "");
  w.filter()->do_callback();
}

void prepare_query_window(Library_Window& w, const Typed_Query& q) {
  shown_and_drawn(w);
  w.favourites_only()->value(q.favourites_only ? 1 : 0);
  w.apply_query();
  wait_for_list(w);
}

// The GUI thread's time for one keystroke of each query: submitted, not run.
void BM_keystroke_gui_thread(benchmark::State& state) {
  fixture(static_cast<int>(state.range(0)));
  const Typed_Query& q = typed_queries[state.range(1)];
  state.SetLabel(std::string(q.text) + (q.favourites_only ? " +favourites" : ""));
  Library_Window w;
  prepare_query_window(w, q);
  bool alternate = false;
  // The GUI thread's other part: taking the result and drawing the list,
  // timed once the worker is done.
  double result_seconds = 0;
  for (auto _ : state) {
    type_query(w, q, alternate);
    state.PauseTiming();
    while (w.queries().busy()) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    wait_for_list(w);
    result_seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["result_ms"] =
      1000 * result_seconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
// A fixed count: the timed part is short and the untimed wait for the
// nested stars long.
BENCHMARK(BM_keystroke_gui_thread)
    ->ArgsProduct({{10000, 100000, 250000},
                   benchmark::CreateDenseRange(0, typed_query_count - 1, 1)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// From the keystroke until the list shows (and has drawn) the result.
void BM_keystroke_until_shown(benchmark::State& state) {
  fixture(static_cast<int>(state.range(0)));
  const Typed_Query& q = typed_queries[state.range(1)];
  state.SetLabel(std::string(q.text) + (q.favourites_only ? " +favourites" : ""));
  Library_Window w;
  prepare_query_window(w, q);
  bool alternate = false;
  for (auto _ : state) {
    type_query(w, q, alternate);
    wait_for_list(w);
  }
}
BENCHMARK(BM_keystroke_until_shown)
    ->ArgsProduct({{10000, 100000, 250000},
                   benchmark::CreateDenseRange(0, typed_query_count - 1, 1)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// Start-up: the GUI thread's part of opening the library in the background
// (taking what the opening thread read), the reading itself not timed.
void BM_startup_gui_thread_part(benchmark::State& state) {
  const int programs = static_cast<int>(state.range(0));
  Library_Fixture& f = fixture(programs);
  (void)f;
  for (auto _ : state) {
    state.PauseTiming();
    Program_Library lib;
    lib.start_open(bench_library_path(programs));
    lib.wait_for_open();
    state.ResumeTiming();
    lib.finish_open();
    state.PauseTiming();
    if (static_cast<int>(lib.entries().size()) != programs) state.SkipWithError("not opened");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_startup_gui_thread_part)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(250000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
