// A whole program pushed into the real widgets of the main window, and the
// frame that draws them, with the program at 100 % and at 200 %: the budget
// is one frame at 60 Hz (16 ms). Needs an X display.
#include <FL/Fl.H>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "app/User_Interface.h"
#include "model/Program_Dump.h"
#include "ui/Editor_UI.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/Double_Window.h"

namespace {

std::vector<uint8_t> program_image(int length) {
  std::vector<uint8_t> b(static_cast<std::size_t>(length), 0);
  for (int start = 36; start < length; start += 255) {
    b[start] = 0xF0;
    const int size = std::min(255, length - start);
    for (int i = 9; i < size - 2; ++i) b[start + i] = static_cast<uint8_t>((start + i) % 97);
    b[start + size - 1] = 0xF7;
  }
  return b;
}

struct Window_Fixture {
  Process process;
  Window_Fixture() {
    process.set_scheduler(&clock);
    editor = new Editor_UI;
    attach_screen(editor);
    editor->main_window()->show();
    for (int i = 0; i < 20; ++i) Fl::wait(0.01);
  }
  ~Window_Fixture() {
    editor->main_window()->hide();
    attach_screen(nullptr);
    process.set_scheduler(nullptr);
  }
  Manual_Clock clock;
  Editor_UI* editor;  // lives to the end of the process, as in the program
};

Window_Fixture& fixture() {
  static Window_Fixture f;
  return f;
}

// The program's size for one benchmark (its argument, in percent).
void use_size(benchmark::State& state) {
  if (Ui_Scale* scale = Ui_Scale::current()) scale->set_percent(static_cast<int>(state.range(0)));
  for (int i = 0; i < 5; ++i) Fl::wait(0.01);
}

void BM_show_program_into_main_window(benchmark::State& state) {
  fixture();
  use_size(state);
  auto image = program_image(Program_Dump::extended_length);
  Program_Dump dump(Program_Dump::extended_length, image.data(), 255, false);
  for (auto _ : state) {
    dump.show();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_show_program_into_main_window)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The same followed by the frame that draws what changed.
void BM_show_and_draw(benchmark::State& state) {
  Window_Fixture& f = fixture();
  use_size(state);
  auto image = program_image(Program_Dump::extended_length);
  Program_Dump dump(Program_Dump::extended_length, image.data(), 255, false);
  for (auto _ : state) {
    dump.show();
    f.editor->main_window()->redraw();
    Fl::flush();
  }
}
BENCHMARK(BM_show_and_draw)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
