// A controller keyboard playing 1000 notes a second (each with its note off)
// into the program while the "Keyboard & Ranges" window and the main window's
// mini piano are shown: the notes go through the real input path (the
// loopback driver, the 1 ms MIDI timer thread, the 10 ms input poll on the
// toolkit's loop, note_state on every piano, the repaint of the changed
// keys). The figure is the CPU time of the whole process, in per cent of one
// core (budget: 5 %). Needs an X display.
#include <FL/Fl.H>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app/Context.h"
#include "app/User_Interface.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "ui/Editor_UI.h"
#include "ui/Fl_Scheduler.h"
#include "ui/Keyboard_Window.h"
#include "ui/Main_Window.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Piano.h"

namespace {

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void run_loop(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) Fl::wait(0.05);
}

void BM_incoming_notes(benchmark::State& state) {
  const int notes_per_second = static_cast<int>(state.range(0));
  Process process;
  Fl_Scheduler fl_scheduler;
  process.set_scheduler(&fl_scheduler);
  auto driver = Loopback_Driver::create();
  auto device = driver->add_port_pair("Device");
  device->set_receiver([](const uint8_t*, std::size_t) {});  // forwarded notes end here
  auto keyboard = driver->add_port_pair("Keyboard");
  auto link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()});
  process.set_transport(Process::lent(link.get()));
  auto editor = std::make_unique<Editor_UI>();
  attach_screen(editor.get());
  Input_Processor input;
  input.attach(*link);
  link->open_output(0);
  link->open_input(0);
  link->open_controller(1);

  editor->main_window()->show();
  editor->main().swap_value_box();  // the mini piano in the main window
  editor->show_window(editor->keyboard_window());
  run_loop(0.5);

  std::atomic<bool> playing{true};
  std::atomic<long> sent{0};
  std::thread player([&] {
    // Notes every 1/rate seconds over five octaves, each ended by the next.
    const auto period = std::chrono::duration<double>(1.0 / notes_per_second);
    auto next = std::chrono::steady_clock::now();
    int key = 36, previous = -1;
    while (playing.load()) {
      if (previous >= 0) {
        const uint8_t off[3] = {0x80, static_cast<uint8_t>(previous), 0};
        keyboard->send(off, 3);
      }
      const uint8_t on[3] = {0x90, static_cast<uint8_t>(key), 100};
      keyboard->send(on, 3);
      sent.fetch_add(1);
      previous = key;
      key = key == 96 ? 36 : key + 1;
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
      std::this_thread::sleep_until(next);
    }
  });

  double cpu = 0, wall = 0;
  long notes = 0;
  for (auto _ : state) {
    const long sent_before = sent.load();
    const double cpu_before = cpu_seconds();
    const auto wall_before = std::chrono::steady_clock::now();
    run_loop(5.0);
    cpu += cpu_seconds() - cpu_before;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    notes += sent.load() - sent_before;
  }
  playing.store(false);
  player.join();
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  state.counters["notes_per_second"] = static_cast<double>(notes) / wall;

  input.detach();
  editor->keyboard_window()->hide();
  editor->main_window()->hide();
  Fl::check();
  attach_screen(nullptr);
  editor.reset();
  process.end_transport();
  link.reset();
  process.set_scheduler(nullptr);
}
BENCHMARK(BM_incoming_notes)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

// The same process with the keyboard idle: what the loop, the timer thread
// and the poll cost without notes.
void BM_idle(benchmark::State& state) {
  Process process;
  Fl_Scheduler fl_scheduler;
  process.set_scheduler(&fl_scheduler);
  auto driver = Loopback_Driver::create();
  auto device = driver->add_port_pair("Device");
  auto keyboard = driver->add_port_pair("Keyboard");
  auto link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()});
  process.set_transport(Process::lent(link.get()));
  auto editor = std::make_unique<Editor_UI>();
  attach_screen(editor.get());
  Input_Processor input;
  input.attach(*link);
  link->open_output(0);
  link->open_input(0);
  link->open_controller(1);
  editor->main_window()->show();
  editor->show_window(editor->keyboard_window());
  run_loop(0.5);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpu_before = cpu_seconds();
    const auto wall_before = std::chrono::steady_clock::now();
    run_loop(5.0);
    cpu += cpu_seconds() - cpu_before;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  }
  state.counters["cpu_percent"] = 100.0 * cpu / wall;
  input.detach();
  editor->keyboard_window()->hide();
  editor->main_window()->hide();
  Fl::check();
  attach_screen(nullptr);
  editor.reset();
  process.end_transport();
  link.reset();
  process.set_scheduler(nullptr);
}
BENCHMARK(BM_idle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
