/*
 * Tests the byte ring's size rule, its wrap-around and its use by one writing and one reading
 * thread. Reads and writes return how many bytes they moved, which may be fewer than asked for.
 * One slot stays unused, so a ring of 8 holds 7 bytes.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "midi/Byte_Ring.h"

namespace {

struct Size_Case {
  uint32_t requested;
  uint32_t size;
};

// Sizes are rounded up to a power of two and are at least 2: 3 becomes 4, 1000 becomes 1024, and 0
// becomes 2.
constexpr Size_Case size_cases[] = {{2048, 2048}, {3, 4}, {1, 2}, {0, 2}, {1000, 1024}, {4, 4}};

std::vector<uint8_t> sequence(uint32_t n, uint8_t start) {
  std::vector<uint8_t> v(n);
  for (uint32_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(start + i);
  return v;
}

}  // namespace

TEST(ByteRing, SizeIsPowerOfTwoAndOneSlotStaysFree) {
  for (const Size_Case& c : size_cases) {
    SCOPED_TRACE(c.requested);
    auto ring = Byte_Ring::create(c.requested);
    EXPECT_EQ(ring->size(), c.size);
    EXPECT_EQ(ring->read_space(), 0u);
    EXPECT_EQ(ring->write_space(), c.size - 1);
    // Offers more than fits, so the write must stop early: a ring of 4 is offered 9 bytes and
    // takes 3.
    std::vector<uint8_t> data = sequence(c.size + 5, 1);
    EXPECT_EQ(ring->write(data.data(), static_cast<uint32_t>(data.size())), c.size - 1);
    EXPECT_EQ(ring->write_space(), 0u);
    EXPECT_EQ(ring->read_space(), c.size - 1);
    std::vector<uint8_t> out(c.size + 5);
    EXPECT_EQ(ring->read(out.data(), static_cast<uint32_t>(out.size())), c.size - 1);
    out.resize(c.size - 1);
    data.resize(c.size - 1);
    EXPECT_EQ(out, data);
  }
}

TEST(ByteRing, WritesAndReadsWrapAroundInOrder) {
  auto ring = Byte_Ring::create(8);
  uint8_t scratch[8];
  // Move both indexes to 6, so the next writes cross the end of the buffer.
  std::vector<uint8_t> first = sequence(6, 100);
  ASSERT_EQ(ring->write(first.data(), 6), 6u);
  ASSERT_EQ(ring->read(scratch, 6), 6u);

  // Starting at index 6, the seven bytes fill slots 6 and 7 and then 0 to 4.
  std::vector<uint8_t> data = sequence(7, 1);
  EXPECT_EQ(ring->write(data.data(), 7), 7u);
  EXPECT_EQ(ring->read_space(), 7u);
  EXPECT_EQ(ring->write_space(), 0u);

  std::vector<uint8_t> peeked(7);
  EXPECT_EQ(ring->peek(peeked.data(), 7), 7u);
  EXPECT_EQ(peeked, data);
  EXPECT_EQ(ring->read_space(), 7u);  // peek leaves the bytes in

  std::vector<uint8_t> out(3);
  EXPECT_EQ(ring->read(out.data(), 3), 3u);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
  out.resize(10);
  EXPECT_EQ(ring->read(out.data(), 10), 4u);
  out.resize(4);
  EXPECT_EQ(out, (std::vector<uint8_t>{4, 5, 6, 7}));
  EXPECT_EQ(ring->read_space(), 0u);
  EXPECT_EQ(ring->write_space(), 7u);
  EXPECT_EQ(ring->peek(scratch, 1), 0u);
}

// A producer thread writes entries of varying length as whole units; the
// consumer must see every byte once, in order.
TEST(ByteRing, ThreadedProducerAndConsumerKeepOrder) {
  auto ring = Byte_Ring::create(64);
  constexpr uint32_t total = 200000;
  std::thread producer([&] {
    uint32_t sent = 0;
    uint8_t chunk[13];
    while (sent < total) {
      // Lengths run from 1 to 13 and the last one is cut to what remains: after 15 bytes sent, the
      // next length is 1 + 15 % 13 = 3.
      uint32_t n = std::min<uint32_t>(1 + sent % 13, total - sent);
      // A write into too little room would be partial. Checking first is enough, because the
      // consumer can only add room in the meantime.
      if (ring->write_space() < n) {
        std::this_thread::yield();
        continue;
      }
      for (uint32_t i = 0; i < n; ++i) chunk[i] = static_cast<uint8_t>((sent + i) * 7);
      ASSERT_EQ(ring->write(chunk, n), n);
      sent += n;
    }
  });
  uint32_t received = 0;
  // A mismatch is noted instead of ending the loop, so the ring goes on being drained and the
  // producer can finish and be joined.
  bool in_order = true;
  uint8_t buffer[32];
  while (received < total) {
    uint32_t n = ring->read(buffer, sizeof buffer);
    if (n == 0) {
      std::this_thread::yield();
      continue;
    }
    for (uint32_t i = 0; i < n; ++i)
      in_order = in_order && buffer[i] == static_cast<uint8_t>((received + i) * 7);
    received += n;
  }
  producer.join();
  EXPECT_TRUE(in_order);
  EXPECT_EQ(ring->read_space(), 0u);
}
