#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "midi/Builtin_Port.h"
#include "sim/Sim_Config.h"
#include "sim/Sim_Device.h"

class Loopback_Driver;
class Loopback_Peer_Port;
class Manual_Clock;

// The name under which the built-in simulated synthesizer appears in the
// editor's port lists.
constexpr const char* sim_builtin_port_name = builtin_synth_port_name;

// The simulated synthesizer at the far end of a loopback port pair. What the
// editor writes reaches the device at once; what the device sends is handed
// to the editor's input when it is due. Time comes from a Manual_Clock
// (tests: one thread, a ticker delivers due messages every millisecond) or
// from the real clock with a small pump thread (the program's demo mode).
// The pump thread sleeps until the next message is due, and without any
// message queued until the device is given something to answer.
class Sim_Loopback {
 public:
  Sim_Loopback(std::shared_ptr<Loopback_Peer_Port> port, const Sim_Config& config = Sim_Config());
  ~Sim_Loopback();
  Sim_Loopback(const Sim_Loopback&) = delete;
  Sim_Loopback& operator=(const Sim_Loopback&) = delete;

  // Adds the port pair named sim_builtin_port_name to the driver and puts a
  // device behind it.
  static std::unique_ptr<Sim_Loopback> install(Loopback_Driver& driver,
                                               const Sim_Config& config = Sim_Config());

  // Takes time from clock and delivers due messages from its ticker. The
  // clock must outlive this object (its ticker is removed on destruction).
  void run_on(Manual_Clock& clock);
  // Takes time from the real clock and delivers from a thread of its own.
  bool start();
  // As start(), but only once the editor opens the device's port: a program
  // that never uses the built-in synthesizer runs no thread for it.
  void start_on_open();
  // Whether the pump thread runs.
  bool running() const { return running_; }
  void stop();

  // The device. While a pump thread runs, hold lock() around every use.
  Sim_Device& device() { return device_; }
  std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }
  double now();

 private:
  void on_receive(const uint8_t* data, std::size_t length);
  // Delivers what is due by now; takes the lock itself.
  void pump(double now);
  void thread_main();

  std::shared_ptr<Loopback_Peer_Port> port_;
  std::mutex mutex_;
  // Held from taking due messages to handing them to the port, so the
  // receiving thread and the pump thread never pass each other's messages.
  std::mutex deliver_;
  Sim_Device device_;
  Manual_Clock* clock_ = nullptr;
  int ticker_ = 0;
  std::chrono::steady_clock::time_point start_time_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  bool start_pending_ = false;  // start_on_open() was asked; the opener's thread
  std::condition_variable wake_;
};
