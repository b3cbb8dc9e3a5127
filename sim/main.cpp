// tessaran-sim: the simulated synthesizer as a program of its own, on MIDI
// ports that the editor (or any other program) connects to.

#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "midi/Rtmidi_Driver.h"
#include "sim/Sim_Command_Line.h"
#include "sim/Sim_Device.h"
#include "sim/Sim_Tables.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;

// Asked to stop, the simulator leaves its loop and closes its ports. A JACK
// server that does not answer would hold that (or an opening still under
// way) for good, so the request also sets a limit: past it the process
// ends as it stands.
constexpr long stop_limit_ms = 1500;

void on_stop_limit(int) {
  static const char text[] = "tessaran-sim: the MIDI system did not let go; ending now.\n";
  (void)!write(STDERR_FILENO, text, sizeof text - 1);
  _exit(0);
}

void on_signal(int) {
  if (!stop_requested) {
    itimerval limit = {};
    limit.it_value.tv_sec = stop_limit_ms / 1000;
    limit.it_value.tv_usec = stop_limit_ms % 1000 * 1000;
    setitimer(ITIMER_REAL, &limit, nullptr);
  }
  stop_requested = 1;
}

void catch_stop_signals() {
  std::signal(SIGALRM, on_stop_limit);
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
}

void log_message(double t, char direction, const uint8_t* data, std::size_t length) {
  std::printf("%11.6f %c", t, direction);
  for (std::size_t i = 0; i < length; ++i) std::printf(" %02X", data[i]);
  std::printf("\n");
  // Flushed per message so that a log sent to a pipe or file can be followed live.
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Sim_Options options;
  std::string error;
  if (!Sim_Command_Line::parse(args, options, error)) {
    std::fprintf(stderr, "tessaran-sim: %s\n(try --help)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Sim_Command_Line::usage().c_str(), stdout);
    return 0;
  }

  // Before any port is opened: opening waits on the MIDI system.
  catch_stop_signals();
  std::vector<std::string> systems;
  if (!options.system.empty()) systems.push_back(options.system);
  Rtmidi_Driver driver(options.client, systems);
  std::unique_ptr<Midi_In_Stream> in = driver.open_virtual_input("in", options.system, error);
  std::unique_ptr<Midi_Out_Stream> out;
  if (in) out = driver.open_virtual_output("out", options.system, error);
  if (!in || !out) {
    std::fprintf(stderr, "tessaran-sim: cannot open MIDI ports: %s\n", error.c_str());
    return 1;
  }

  if (stop_requested) return 0;
  // It runs for as long as it is left running: --log prints what the
  // record would hold.
  options.config.keep_record = false;
  Sim_Device device(options.config);

  std::string roms;
  for (int id : device.state().roms())
    roms += (roms.empty() ? "" : ", ") + std::to_string(id) + " " + sim_rom_or_default(id).name;
  std::printf("tessaran-sim: %s (model %d), device id %d, ROMs: %s\n",
              sim_model_or_default(options.config.model).name, options.config.model,
              device.state().device_id(), roms.empty() ? "none" : roms.c_str());
  // Some systems give each port a client of its own (JACK renames the second
  // one), so the names to connect to are looked up rather than assumed.
  Rtmidi_Driver lister(options.client + "-ports", systems);
  auto ours = [&](const std::string& name, const std::string& port) {
    return name.find(options.client) != std::string::npos && name.size() >= port.size() &&
           name.compare(name.size() - port.size(), port.size(), port) == 0;
  };
  std::string ports;
  for (const std::string& name : lister.output_names())
    if (ours(name, ":in")) ports += "\n  to the device:   " + name;
  for (const std::string& name : lister.input_names())
    if (ours(name, ":out")) ports += "\n  from the device: " + name;
  std::printf("tessaran-sim: ready%s\n", ports.c_str());
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  auto now = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<uint8_t> buffer(8192);
  while (!stop_requested) {
    std::size_t n = 0;
    while (in->read(buffer.data(), buffer.size(), n)) {
      const double t = now();
      if (options.log) log_message(t, 'I', buffer.data(), n);
      device.receive(buffer.data(), n, t);
    }
    device.poll(now(), [&](const uint8_t* data, std::size_t length) {
      if (options.log) log_message(now(), 'O', data, length);
      std::string write_error;
      if (!out->write(data, length, write_error))
        std::fprintf(stderr, "tessaran-sim: %s\n", write_error.c_str());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}
