#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "app/Context.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"

// Controller forwarding latency through the real 1 ms timer thread and the
// loopback driver: from a note arriving at the controller port to the
// remapped copy leaving the device output. Budget: p99 <= 1.5 ms, for notes
// played during traffic and for the first note after the timer fell asleep.

namespace {

using Clock = std::chrono::steady_clock;

struct Setup {
  std::unique_ptr<Loopback_Driver> driver = Loopback_Driver::create();
  std::shared_ptr<Loopback_Peer_Port> synth = driver->add_port_pair("synth");
  std::shared_ptr<Loopback_Peer_Port> keys = driver->add_port_pair("keys");
  std::unique_ptr<Midi_Link> link;
  std::atomic<int64_t> arrived_ns{0};

  Setup() {
    synth->set_receiver([this](const uint8_t*, std::size_t) {
      arrived_ns.store(Clock::now().time_since_epoch().count());
    });
    link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()});
    link->open_output(0);
    link->open_input(0);
    link->open_controller(1);
  }
};

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

double process_cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

// Plays one note on the keyboard port and returns the microseconds until its
// forwarded copy reached the device port.
static double forward_one_note(Setup& s) {
  s.arrived_ns.store(0);
  auto sent = Clock::now();
  s.keys->send({0x90, 0x3C, 0x64});
  while (s.arrived_ns.load() == 0) std::this_thread::yield();
  return static_cast<double>(s.arrived_ns.load() - sent.time_since_epoch().count()) / 1e3;
}

static void report_percentiles(benchmark::State& state, std::vector<double>& samples) {
  state.counters["p50_us"] = percentile(samples, 0.50);
  state.counters["p99_us"] = percentile(samples, 0.99);
  state.counters["max_us"] = percentile(samples, 1.0);
}

static void BM_ControllerForwardLatency(benchmark::State& state) {
  Setup s;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> jitter_us(0, 1000);
  std::vector<double> samples;
  for (auto _ : state) {
    // Arrive at a random phase of the timer period.
    auto start_wait = Clock::now() + std::chrono::microseconds(jitter_us(random));
    while (Clock::now() < start_wait) {
    }
    const double latency = forward_one_note(s);
    samples.push_back(latency);
    state.SetIterationTime(latency / 1e6);
  }
  report_percentiles(state, samples);
}
BENCHMARK(BM_ControllerForwardLatency)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// Every note is the first after an idle spell: sent once the timer has gone
// to sleep, so each one has to wake it.
static void BM_ControllerForwardLatencyAfterIdle(benchmark::State& state) {
  Setup s;
  std::vector<double> samples;
  for (auto _ : state) {
    const uint32_t sleeps = s.link->gauges().idle_sleeps();
    while (s.link->gauges().idle_sleeps() == sleeps)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double latency = forward_one_note(s);
    samples.push_back(latency);
    state.SetIterationTime(latency / 1e6);
  }
  report_percentiles(state, samples);
}
BENCHMARK(BM_ControllerForwardLatencyAfterIdle)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// The timer thread's cost with the device ports open and no traffic: the
// process's CPU time over a wall-clock interval while this thread sleeps.
// The counter idle_sleeps shows whether the timer slept rather than polled.
// The interval in seconds is TESSARAN_IDLE_SECONDS (default 10).
static void BM_TimerIdle(benchmark::State& state) {
  const char* env = std::getenv("TESSARAN_IDLE_SECONDS");
  const double seconds = env ? std::atof(env) : 10.0;
  Setup s;
  double percent = 0;
  for (auto _ : state) {
    double cpu0 = process_cpu_seconds();
    auto wall0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    percent = 100.0 * (process_cpu_seconds() - cpu0) / wall;
  }
  state.counters["cpu_percent_of_one_core"] = percent;
  state.counters["idle_sleeps"] = s.link->gauges().idle_sleeps();
}
BENCHMARK(BM_TimerIdle)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
