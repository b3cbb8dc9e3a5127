#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/Context.h"
#include "midi/Gui_Wakeup.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"

// The real timer thread sleeps when there is no traffic and must be woken by
// everything that gives it work. The idle sleep is made an hour long here, so
// a wake-up that goes missing makes a test fail at its deadline instead of
// being covered up by the sleep's time limit.

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int hour_ms = 3600 * 1000;

template <typename Predicate>
bool wait_for(Predicate done, double seconds = 10.0) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// What one loopback port pair's far end has received.
struct Received {
  std::mutex mutex;
  std::vector<Bytes> messages;

  Loopback_Peer_Port::Receiver receiver() {
    return [this](const uint8_t* d, std::size_t n) {
      std::lock_guard<std::mutex> lock(mutex);
      messages.emplace_back(d, d + n);
    };
  }
  bool has(const Bytes& message) {
    std::lock_guard<std::mutex> lock(mutex);
    for (const Bytes& m : messages)
      if (m == message) return true;
    return false;
  }
};

bool read_sysex(Midi_Link& link, const Bytes& expected) {
  Midi_Link::Input_Entry entry;
  return wait_for([&] {
    while (link.read_input(entry))
      if (entry.sysex && Bytes(entry.bytes, entry.bytes + entry.length) == expected) return true;
    return false;
  });
}

// Hides the loopback streams' wake-up, as a driver that can only be polled.
class Polled_Driver : public Midi_Driver {
 public:
  class Stream : public Midi_In_Stream {
   public:
    Stream(std::unique_ptr<Midi_In_Stream> in, std::atomic<int>& reads)
        : in_(std::move(in)), reads_(reads) {}
    bool read(uint8_t* buffer, std::size_t capacity, std::size_t& length) override {
      reads_.fetch_add(1);
      return in_->read(buffer, capacity, length);
    }

   private:
    std::unique_ptr<Midi_In_Stream> in_;
    std::atomic<int>& reads_;
  };

  explicit Polled_Driver(Midi_Driver& driver) : driver_(driver) {}
  std::vector<std::string> input_names() override { return driver_.input_names(); }
  std::vector<std::string> output_names() override { return driver_.output_names(); }
  std::unique_ptr<Midi_In_Stream> open_input(int index, std::string& error) override {
    auto in = driver_.open_input(index, error);
    if (!in) return nullptr;
    return std::make_unique<Stream>(std::move(in), reads);
  }
  std::unique_ptr<Midi_Out_Stream> open_output(int index, std::string& error) override {
    return driver_.open_output(index, error);
  }

  std::atomic<int> reads{0};

 private:
  Midi_Driver& driver_;
};

}  // namespace

// Each kind of work arrives while the timer sleeps: a SysEx message and an
// event from the editor, a message from the synthesizer and a note from the
// keyboard; then a port change and the shutdown, which need the idle
// handshake.
TEST(TransportIdleThreaded, EveryKindOfWorkWakesASleepingTimer) {
  auto driver = Loopback_Driver::create();
  auto synth = driver->add_port_pair("synth");
  auto keys = driver->add_port_pair("keys");
  auto other = driver->add_port_pair("other");
  Received at_synth;
  Received at_other;
  synth->set_receiver(at_synth.receiver());
  other->set_receiver(at_other.receiver());
  auto link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()});
  link->gauges().set_idle_wait_ms(hour_ms);
  ASSERT_TRUE(link->open_output(0));
  ASSERT_TRUE(link->open_input(0));
  ASSERT_TRUE(link->open_controller(1));
  link->set_basic_channel(2);
  link->set_midi_mode(2);

  uint32_t sleeps = 0;
  auto wait_until_asleep = [&] {
    bool asleep = wait_for([&] { return link->gauges().idle_sleeps() > sleeps; });
    sleeps = link->gauges().idle_sleeps();
    return asleep;
  };
  for (int round = 0; round < 3; ++round) {
    const auto n = static_cast<uint8_t>(round);
    SCOPED_TRACE(round);

    ASSERT_TRUE(wait_until_asleep());
    const Bytes request{0xF0, 0x18, 0x0F, 0x7F, 0x55, 0x10, n, 0xF7};
    ASSERT_EQ(link->send_sysex(request.data(), request.size()), 1);
    EXPECT_TRUE(wait_for([&] { return at_synth.has(request); })) << "editor's SysEx";

    ASSERT_TRUE(wait_until_asleep());
    link->send_event(0xB0, 7, n);
    EXPECT_TRUE(wait_for([&] { return at_synth.has({0xB2, 7, n}); })) << "editor's event";

    ASSERT_TRUE(wait_until_asleep());
    const Bytes reply{0xF0, 0x7E, 0x7F, 0x06, 0x02, n, 0xF7};
    synth->send(reply);
    EXPECT_TRUE(read_sysex(*link, reply)) << "synthesizer's message";

    ASSERT_TRUE(wait_until_asleep());
    keys->send({0x90, 0x3C, n});
    EXPECT_TRUE(wait_for([&] { return at_synth.has({0x92, 0x3C, n}); })) << "keyboard note";
  }

  ASSERT_TRUE(wait_until_asleep());
  ASSERT_TRUE(link->open_output(2));
  ASSERT_TRUE(wait_until_asleep());
  ASSERT_TRUE(link->open_input(2));
  const Bytes request{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  ASSERT_EQ(link->send_sysex(request.data(), request.size()), 1);
  EXPECT_TRUE(wait_for([&] { return at_other.has(request); }));
  const Bytes reply{0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x7F, 0xF7};
  ASSERT_TRUE(wait_until_asleep());
  other->send(reply);
  EXPECT_TRUE(read_sysex(*link, reply));

  ASSERT_TRUE(wait_until_asleep());
  link.reset();  // returns only if the shutdown woke the timer
}

// An input that cannot wake the timer keeps it polling: a message arriving
// long after the last traffic is still read.
TEST(TransportIdleThreaded, InputWithoutWakeUpKeepsTheTimerPolling) {
  auto loopback = Loopback_Driver::create();
  auto synth = loopback->add_port_pair("synth");
  Polled_Driver driver(*loopback);
  Midi_Link link({&driver});
  link.gauges().set_idle_wait_ms(hour_ms);
  ASSERT_TRUE(link.open_output(0));
  ASSERT_TRUE(link.open_input(0));
  // Far more empty ticks than it takes a timer to fall asleep.
  ASSERT_TRUE(
      wait_for([&] { return driver.reads.load() > 8 * Midi_Link::idle_ticks_before_sleep; }));
  EXPECT_EQ(link.gauges().idle_sleeps(), 0u);
  const Bytes reply{0xF0, 0x7E, 0x7F, 0x06, 0x02, 0xF7};
  synth->send(reply);
  EXPECT_TRUE(read_sysex(link, reply));
}

// The woken GUI over the real timer thread: input arriving while both
// sleep wakes the GUI from the timer's thread, once per answer.
TEST(TransportIdleThreaded, InputWakesTheGuiFromTheTimerThread) {
  struct Counting_Wakeup : Gui_Wakeup {
    void wake() override { wakes.fetch_add(1); }
    std::atomic<int> wakes{0};
  } gui;
  auto driver = Loopback_Driver::create();
  auto synth = driver->add_port_pair("synth");
  Midi_Link link({driver.get()});
  link.gauges().set_idle_wait_ms(hour_ms);
  ASSERT_TRUE(link.set_gui_wakeup(&gui));
  std::vector<Bytes> read;
  link.set_input_handler([&] {
    Midi_Link::Input_Entry entry;
    while (link.read_input(entry)) read.emplace_back(entry.bytes, entry.bytes + entry.length);
  });
  ASSERT_TRUE(link.open_output(0));
  ASSERT_TRUE(link.open_input(0));
  for (uint8_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const uint32_t sleeps = link.gauges().idle_sleeps();
    ASSERT_TRUE(wait_for([&] { return link.gauges().idle_sleeps() > sleeps; }));
    const Bytes reply{0xF0, 0x7E, 0x7F, 0x06, 0x02, n, 0xF7};
    synth->send(reply);
    ASSERT_TRUE(wait_for([&] { return gui.wakes.load() == n; }));
    link.take_woken_input();
    EXPECT_EQ(read.back(), reply);
  }
}
