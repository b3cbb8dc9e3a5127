#include "sim/Sim_Loopback.h"

#include <chrono>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#endif

#include "app/Manual_Clock.h"
#include "midi/Loopback_Driver.h"

Sim_Loopback::Sim_Loopback(std::shared_ptr<Loopback_Peer_Port> port, const Sim_Config& config)
    : port_(std::move(port)), device_(config), start_time_(std::chrono::steady_clock::now()) {
  if (port_)
    port_->set_receiver(
        [this](const uint8_t* data, std::size_t length) { on_receive(data, length); });
}

Sim_Loopback::~Sim_Loopback() {
  if (port_) port_->set_open_handler(nullptr);
  stop();
  if (clock_) clock_->remove_ticker(ticker_);
  // Waits for a delivery in progress, so nothing calls into a dead device.
  if (port_) port_->set_receiver(nullptr);
}

std::unique_ptr<Sim_Loopback> Sim_Loopback::install(Loopback_Driver& driver,
                                                    const Sim_Config& config) {
  return std::make_unique<Sim_Loopback>(driver.add_port_pair(sim_builtin_port_name), config);
}

double Sim_Loopback::now() {
  if (clock_) return clock_->now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_time_).count();
}

void Sim_Loopback::run_on(Manual_Clock& clock) {
  stop();
  if (clock_) clock_->remove_ticker(ticker_);
  clock_ = &clock;
  ticker_ = clock.add_ticker([this](double t) { pump(t); });
}

bool Sim_Loopback::start() {
  if (running_ || clock_) return running_;
  running_ = true;
  thread_ = std::thread([this] { thread_main(); });
  return true;
}

void Sim_Loopback::start_on_open() {
  if (!port_ || clock_ || running_ || start_pending_) return;
  start_pending_ = true;
  // The port is opened on the GUI thread, which also calls start() and stop().
  port_->set_open_handler([this] {
    if (start_pending_) {
      start_pending_ = false;
      start();
    }
  });
}

void Sim_Loopback::stop() {
  start_pending_ = false;
  if (!running_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Sim_Loopback::on_receive(const uint8_t* data, std::size_t length) {
  const double t = now();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    device_.receive(data, length, t);
  }
  // Replies due at once go out at once; the rest when the pump finds them due.
  pump(t);
  wake_.notify_all();
}

void Sim_Loopback::pump(double t) {
  std::lock_guard<std::mutex> delivering(deliver_);
  std::vector<std::vector<uint8_t>> due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    due = device_.take(t);
  }
  // Sent outside the lock: the port takes locks of its own.
  for (const auto& m : due) port_->send(m.data(), m.size());
}

void Sim_Loopback::thread_main() {
#ifdef __linux__
  pthread_setname_np(pthread_self(), "builtin-synth");
#endif
  std::unique_lock<std::mutex> lock(mutex_);
  while (running_) {
    // Sleep until the next message is due; with nothing queued, until the
    // device receives something (on_receive notifies after the device has
    // taken it, and the queue is looked at under the same lock, so no
    // notification falls between looking and sleeping).
    const double due = device_.next_due();
    if (due < 0) {
      wake_.wait(lock);
    } else if (due > now()) {
      wake_.wait_until(
          lock, start_time_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(due)));
    }
    if (!running_) break;
    lock.unlock();
    pump(now());
    lock.lock();
  }
}
