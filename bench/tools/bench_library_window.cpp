// The "Library" window over a library of 10,000 programs: opened (built,
// filled, shown and drawn) within 50 ms, and one typed filter character
// applied and drawn. Needs an X display.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "library/Program_Library.h"
#include "model/Bank_File.h"
#include "support/Library_Programs.h"
#include "support/Temp_Dir.h"
#include "ui/Library_Window.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Library_List.h"

namespace {

constexpr int entry_count = 10000;

struct Library_Fixture {
  Process process;
  Library_Fixture() {
    process.set_scheduler(&clock);
    // One bank file of every program, imported as a user would.
    const char* categories[] = {"Pad", "Bas", "Ld ", "Key", "Org", "Str", "Drm", "Syn"};
    Bank_File bank;
    for (int i = 0; i < entry_count; ++i) {
      char name[17];
      std::snprintf(name, sizeof name, "%s:Sound %05d", categories[i % 8], i);
      Bank_File::Item item;
      item.kind = Bank_File::Kind::program;
      // The instrument and its ROM tell the sounds apart.
      item.bytes = library_program(name, i < 8000 ? 4 : 2, 1 + i % 8000);
      bank.add(std::move(item));
    }
    const std::string file = folder.path() + "/all.syx";
    if (!bank.write(file) || !library.open(folder.path() + "/library.sqlite")) std::abort();
    const Program_Library::Import_Report report = library.import_path(file);
    if (report.added != entry_count) {
      std::fprintf(stderr, "only %d programs were added\n", report.added);
      std::abort();
    }
    process.links().program_library = &library;
  }
  ~Library_Fixture() {
    process.links().program_library = nullptr;
    process.set_scheduler(nullptr);
  }
  Manual_Clock clock;
  Temp_Dir folder;
  Program_Library library;
};

Library_Fixture& fixture() {
  static Library_Fixture f;
  return f;
}

void shown_and_drawn(Library_Window& w) {
  w.show();
  w.window()->wait_for_expose();
  Fl::flush();
}

// What the user waits for after choosing Window/Library the first time.
void BM_open_window_with_10000_entries(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    auto w = std::make_unique<Library_Window>();
    shown_and_drawn(*w);
    state.PauseTiming();
    w.reset();
    Fl::check();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_open_window_with_10000_entries)->Unit(benchmark::kMillisecond)->Iterations(20);

// Showing it again: the entries are read and formatted anew each time.
void BM_show_again(benchmark::State& state) {
  fixture();
  Library_Window w;
  shown_and_drawn(w);
  for (auto _ : state) {
    w.window()->hide();
    Fl::check();
    shown_and_drawn(w);
  }
}
BENCHMARK(BM_show_again)->Unit(benchmark::kMillisecond)->Iterations(20);

// Typed characters: the library filtered, the list refilled and drawn. The
// query goes "S", "So", "Sou", ... and back, each step one keystroke.
void type_keystrokes(benchmark::State& state, Library_Window& w) {
  shown_and_drawn(w);
  const std::string word = "sound 0";
  std::size_t n = 1;
  int step = 1;
  for (auto _ : state) {
    w.filter()->value(word.substr(0, n).c_str());
    w.filter()->do_callback();
    Fl::flush();
    if (n == word.size()) step = -1;
    if (n == 0) step = 1;
    n += step;
  }
}

void BM_filter_keystroke_over_10000(benchmark::State& state) {
  fixture();
  Library_Window w;
  type_keystrokes(state, w);
}
BENCHMARK(BM_filter_keystroke_over_10000)->Unit(benchmark::kMillisecond);

// The same with the list sorted by name (a click on the heading).
void BM_filter_keystroke_sorted_by_name(benchmark::State& state) {
  fixture();
  Library_Window w;
  w.list()->set_sort(Library_List::name_column, true);
  type_keystrokes(state, w);
}
BENCHMARK(BM_filter_keystroke_sorted_by_name)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
