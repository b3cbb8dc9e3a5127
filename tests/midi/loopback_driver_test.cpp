/*
 * Checks the in-memory MIDI driver from both of its ends. The editor's end is a stream opened by
 * port index, and the far end is the peer object that add_port_pair returns. What is written to an
 * output reaches the peer's receiver, and what the peer sends waits in the opened input until it
 * is read. The last test runs the two directions on separate threads.
 */
#include "midi/Loopback_Driver.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Makes one read and returns its bytes, or an empty vector if nothing was waiting. A message
// longer than the capacity takes several calls.
std::vector<uint8_t> take(Midi_In_Stream& in, std::size_t capacity = 64) {
  std::vector<uint8_t> buffer(capacity);
  std::size_t length = 0;
  if (!in.read(buffer.data(), capacity, length)) return {};
  buffer.resize(length);
  return buffer;
}

}  // namespace

TEST(LoopbackDriver, PairsCarryMessagesBothWaysAndKeepBoundaries) {
  auto driver = Loopback_Driver::create();
  auto first = driver->add_port_pair("first");
  auto synth = driver->add_port_pair("synth");
  EXPECT_EQ(driver->output_names(), (std::vector<std::string>{"first", "synth"}));
  EXPECT_EQ(driver->input_names(), (std::vector<std::string>{"first", "synth"}));

  std::string error;
  // Indexes follow the order in which the pairs were added, so 1 is "synth".
  auto out = driver->open_output(1, error);
  auto in = driver->open_input(1, error);
  ASSERT_TRUE(out && in) << error;

  std::vector<std::vector<uint8_t>> received;
  synth->set_receiver([&](const uint8_t* d, std::size_t n) { received.emplace_back(d, d + n); });
  const uint8_t note[] = {0x90, 0x3C, 0x64};
  ASSERT_TRUE(out->write(note, sizeof note, error));
  // No waiting is needed: the receiver has already run when write() returns.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], std::vector<uint8_t>(note, note + 3));

  // Two halves of one SysEx message are sent apart and must be read apart, as the driver does not
  // join them.
  synth->send({0xF0, 0x7E});
  synth->send({0x00, 0xF7});
  EXPECT_EQ(take(*in), (std::vector<uint8_t>{0xF0, 0x7E}));
  EXPECT_EQ(take(*in), (std::vector<uint8_t>{0x00, 0xF7}));
  EXPECT_TRUE(take(*in).empty());

  // Nothing written to the other pair arrives here.
  first->send({0x90, 1, 2});
  EXPECT_TRUE(take(*in).empty());
}

TEST(LoopbackDriver, LongMessageIsHandedOutInPiecesAndClosedInputHearsNothing) {
  auto driver = Loopback_Driver::create();
  auto peer = driver->add_port_pair("synth");
  peer->send({0x90, 1, 2});  // nobody listens yet: lost, as on a cable
  std::string error;
  auto in = driver->open_input(0, error);
  ASSERT_TRUE(in);
  EXPECT_TRUE(take(*in).empty());

  std::vector<uint8_t> big(10);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
  peer->send(big);
  // Ten bytes read with room for four come out as 4, 4 and 2.
  EXPECT_EQ(take(*in, 4), (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(take(*in, 4), (std::vector<uint8_t>{4, 5, 6, 7}));
  EXPECT_EQ(take(*in, 4), (std::vector<uint8_t>{8, 9}));

  EXPECT_FALSE(driver->open_input(1, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(driver->open_output(-1, error));
}

TEST(LoopbackDriver, ThreadedPeerSendsWhileEditorReads) {
  auto driver = Loopback_Driver::create();
  auto peer = driver->add_port_pair("synth");
  std::string error;
  auto in = driver->open_input(0, error);
  auto out = driver->open_output(0, error);
  ASSERT_TRUE(in && out);
  // The receiver answers on the writing thread, as the simulated device does.
  peer->set_receiver([&](const uint8_t* d, std::size_t n) { peer->send(d, n); });

  constexpr int count = 2000;
  std::thread writer([&] {
    std::string e;
    for (int i = 0; i < count; ++i) {
      // The number is split into two 7-bit halves, low half first: 300 becomes 44 and 2, and the
      // reader gets 44 | 2 << 7 = 300 back.
      uint8_t msg[3] = {0x90, static_cast<uint8_t>(i & 0x7F), static_cast<uint8_t>(i >> 7 & 0x7F)};
      out->write(msg, 3, e);
    }
  });
  int got = 0;
  while (got < count) {
    uint8_t buffer[8];
    std::size_t length = 0;
    if (!in->read(buffer, sizeof buffer, length)) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(length, 3u);
    // got is both the count so far and the next number due, so a lost, repeated or swapped message
    // shows up as a mismatch.
    EXPECT_EQ(buffer[1] | buffer[2] << 7, got);
    ++got;
  }
  writer.join();
}
