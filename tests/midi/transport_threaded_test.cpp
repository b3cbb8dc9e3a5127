#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/Context.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"

// These run the real 1 ms timer thread; they wait for results by polling
// with a deadline, never by sleeping a fixed time. They are the ones the
// thread-sanitizer build selects.

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

template <typename Predicate>
bool wait_for(Predicate done, double seconds = 10.0) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

Bytes numbered_sysex(int n) {
  // An E-mu message for the initial device id 127, numbered in two bytes.
  Bytes m{0xF0,
          0x18,
          0x0F,
          0x7F,
          0x55,
          0x10,
          static_cast<uint8_t>(n & 0x7F),
          static_cast<uint8_t>((n >> 7) & 0x7F)};
  for (int i = 0; i < n % 200; ++i) m.push_back(static_cast<uint8_t>(i & 0x7F));
  m.push_back(0xF7);
  return m;
}

}  // namespace

// The synthesizer answers every message with the same bytes; the editor
// sends while it reads the echo, and the keyboard plays from a third thread.
TEST(TransportThreaded, EchoAndControllerTrafficArriveWholeAndInOrder) {
  auto driver = Loopback_Driver::create();
  auto synth = driver->add_port_pair("synth");
  auto keys = driver->add_port_pair("keys");
  std::mutex seen_mutex;
  std::vector<Bytes> notes_seen;
  synth->set_receiver([&](const uint8_t* d, std::size_t n) {
    if (d[0] == 0xF0) {
      synth->send(d, n);
    } else {
      std::lock_guard<std::mutex> lock(seen_mutex);
      notes_seen.emplace_back(d, d + n);
    }
  });
  Midi_Link link({driver.get()});
  ASSERT_TRUE(link.open_output(0));
  ASSERT_TRUE(link.open_input(0));
  ASSERT_TRUE(link.open_controller(1));
  link.set_basic_channel(3);
  link.set_midi_mode(2);

  constexpr int messages = 300;
  constexpr int notes = 200;
  std::thread keyboard([&] {
    for (int i = 0; i < notes; ++i) {
      keys->send({0x90, static_cast<uint8_t>(i & 0x7F), 0x40});
      if (i % 16 == 0) std::this_thread::yield();
    }
  });

  int sent = 0;
  int echoed = 0;
  int from_keys = 0;
  bool all_whole = true;
  Midi_Link::Input_Entry entry;
  bool finished = wait_for([&] {
    if (sent < messages && sent - echoed < 8) {
      Bytes m = numbered_sysex(sent);
      if (link.send_sysex(m.data(), m.size()) == 1) ++sent;
    }
    while (link.read_input(entry)) {
      if (entry.sysex) {
        all_whole =
            all_whole && Bytes(entry.bytes, entry.bytes + entry.length) == numbered_sysex(echoed);
        ++echoed;
      } else {
        all_whole = all_whole && entry.bytes[0] == 0x93 && entry.bytes[3] == 1 &&
                    entry.bytes[1] == (from_keys & 0x7F);
        ++from_keys;
      }
    }
    return echoed == messages && from_keys == notes;
  });
  keyboard.join();
  EXPECT_TRUE(finished) << "echoed " << echoed << ", from keys " << from_keys;
  EXPECT_TRUE(all_whole);
  std::lock_guard<std::mutex> lock(seen_mutex);
  ASSERT_EQ(notes_seen.size(), static_cast<std::size_t>(notes));
  EXPECT_EQ(notes_seen.back(), (Bytes{0x93, (notes - 1) & 0x7F, 0x40}));
}

// Port changes while the device keeps talking: the handshake must keep the
// timer away from the streams being replaced.
TEST(TransportThreaded, PortChangesDuringTrafficLoseNothingQueued) {
  auto driver = Loopback_Driver::create();
  auto a = driver->add_port_pair("a");
  auto b = driver->add_port_pair("b");
  std::atomic<int> received{0};
  auto count = [&](const uint8_t*, std::size_t) { received.fetch_add(1); };
  a->set_receiver(count);
  b->set_receiver(count);
  auto link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()});
  ASSERT_TRUE(link->open_output(0));
  ASSERT_TRUE(link->open_input(0));
  std::atomic<bool> talking{true};
  std::thread device([&] {
    const Bytes reply{0xF0, 0x7E, 0x7F, 0x06, 0x02, 0xF7};
    while (talking.load()) {
      a->send(reply);
      b->send(reply);
      std::this_thread::yield();
    }
  });
  int queued = 0;
  Midi_Link::Input_Entry entry;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 20; ++i) {
      link->send_event(0xB0, 7, i, 0);
      ++queued;
    }
    ASSERT_TRUE(link->open_output(round % 2));
    ASSERT_TRUE(link->open_input((round + 1) % 2));
    while (link->read_input(entry)) EXPECT_TRUE(entry.sysex && entry.length == 6);
  }
  link.reset();  // waits until everything queued is out
  talking.store(false);
  device.join();
  EXPECT_EQ(received.load(), queued);
}
