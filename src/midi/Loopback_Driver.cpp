#include "midi/Loopback_Driver.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

// The loopback driver stands in for a MIDI server inside the process, so the
// simple way is the right one here: a mutex around each queue. Like a server,
// it delivers what the peer sends only to input streams that are open at that
// moment; messages sent while nobody listens are lost, as on a real cable.

namespace {

// The messages waiting for one open input stream.
struct Inbound_Queue {
  std::mutex mutex;
  std::deque<std::vector<uint8_t>> messages;
  std::size_t offset = 0;      // bytes of the front message already handed out
  std::function<void()> wake;  // the reader's wake-up, called after each arrival
};

class Port_Pair : public Loopback_Peer_Port {
 public:
  explicit Port_Pair(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  void set_receiver(Receiver receiver) override {
    std::lock_guard<std::recursive_mutex> lock(receiver_mutex_);
    receiver_ = std::move(receiver);
  }

  void send(const uint8_t* data, std::size_t length) override {
    if (length == 0) return;
    std::lock_guard<std::mutex> lock(listeners_mutex_);
    for (auto& queue : listeners_) {
      std::lock_guard<std::mutex> queue_lock(queue->mutex);
      queue->messages.emplace_back(data, data + length);
      // Under the queue's lock, so the stream cannot go away meanwhile; the
      // wake-up takes no lock of its own.
      if (queue->wake) queue->wake();
    }
  }

  void set_open_handler(std::function<void()> on_open) override {
    std::lock_guard<std::mutex> lock(open_mutex_);
    on_open_ = std::move(on_open);
  }

  void opened() {
    std::function<void()> on_open;
    {
      std::lock_guard<std::mutex> lock(open_mutex_);
      on_open = on_open_;
    }
    if (on_open) on_open();
  }

  // Called for every message the editor writes to the output port. The
  // receiver may answer at once through send(); that takes other locks only.
  void deliver(const uint8_t* data, std::size_t length) {
    std::lock_guard<std::recursive_mutex> lock(receiver_mutex_);
    if (receiver_) receiver_(data, length);
  }

  void attach(const std::shared_ptr<Inbound_Queue>& queue) {
    std::lock_guard<std::mutex> lock(listeners_mutex_);
    listeners_.push_back(queue);
  }

  void detach(const std::shared_ptr<Inbound_Queue>& queue) {
    std::lock_guard<std::mutex> lock(listeners_mutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), queue), listeners_.end());
  }

 private:
  std::string name_;
  std::recursive_mutex receiver_mutex_;
  Receiver receiver_;
  std::mutex listeners_mutex_;
  std::vector<std::shared_ptr<Inbound_Queue>> listeners_;
  std::mutex open_mutex_;
  std::function<void()> on_open_;
};

class Loopback_In_Stream : public Midi_In_Stream {
 public:
  explicit Loopback_In_Stream(std::shared_ptr<Port_Pair> port)
      : port_(std::move(port)), queue_(std::make_shared<Inbound_Queue>()) {
    port_->attach(queue_);
  }
  ~Loopback_In_Stream() override { port_->detach(queue_); }

  bool set_wakeup(std::function<void()> wake) override {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->wake = std::move(wake);
    return true;
  }

  bool read(uint8_t* buffer, std::size_t capacity, std::size_t& length) override {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    if (queue_->messages.empty() || capacity == 0) return false;
    const std::vector<uint8_t>& front = queue_->messages.front();
    // A message larger than the caller's buffer is handed out in pieces.
    length = std::min(capacity, front.size() - queue_->offset);
    std::memcpy(buffer, front.data() + queue_->offset, length);
    queue_->offset += length;
    if (queue_->offset == front.size()) {
      queue_->messages.pop_front();
      queue_->offset = 0;
    }
    return true;
  }

 private:
  std::shared_ptr<Port_Pair> port_;
  std::shared_ptr<Inbound_Queue> queue_;
};

class Loopback_Out_Stream : public Midi_Out_Stream {
 public:
  explicit Loopback_Out_Stream(std::shared_ptr<Port_Pair> port) : port_(std::move(port)) {}

  bool write(const uint8_t* data, std::size_t length, std::string& error) override {
    if (length == 0) {
      error = "Loopback: empty message";
      return false;
    }
    port_->deliver(data, length);
    return true;
  }

 private:
  std::shared_ptr<Port_Pair> port_;
};

class Loopback_Driver_Impl : public Loopback_Driver {
 public:
  std::shared_ptr<Loopback_Peer_Port> add_port_pair(const std::string& name) override {
    auto port = std::make_shared<Port_Pair>(name);
    std::lock_guard<std::mutex> lock(mutex_);
    ports_.push_back(port);
    return port;
  }

  std::vector<std::string> input_names() override { return names(); }
  std::vector<std::string> output_names() override { return names(); }

  std::unique_ptr<Midi_In_Stream> open_input(int index, std::string& error) override {
    auto port = find(index, error);
    if (!port) return nullptr;
    auto stream = std::make_unique<Loopback_In_Stream>(port);
    port->opened();
    return stream;
  }

  std::unique_ptr<Midi_Out_Stream> open_output(int index, std::string& error) override {
    auto port = find(index, error);
    if (!port) return nullptr;
    auto stream = std::make_unique<Loopback_Out_Stream>(port);
    port->opened();
    return stream;
  }

 private:
  std::vector<std::string> names() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    out.reserve(ports_.size());
    for (const auto& port : ports_) out.push_back(port->name());
    return out;
  }

  std::shared_ptr<Port_Pair> find(int index, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || static_cast<std::size_t>(index) >= ports_.size()) {
      error = "Loopback: no port " + std::to_string(index);
      return nullptr;
    }
    return ports_[static_cast<std::size_t>(index)];
  }

  std::mutex mutex_;
  std::vector<std::shared_ptr<Port_Pair>> ports_;
};

}  // namespace

std::unique_ptr<Loopback_Driver> Loopback_Driver::create() {
  return std::make_unique<Loopback_Driver_Impl>();
}
