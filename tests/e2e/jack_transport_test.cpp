#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Context.h"
#include "midi/Midi_Link.h"
#include "midi/Rtmidi_Driver.h"

// The transport through a real JACK server: a peer client with ports of its
// own stands in for the synthesizer, and the editor's Midi_Link connects to
// it with the RtMidi driver, as the program does.

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

template <typename Predicate>
bool wait_for(Predicate done, double seconds) {
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of zero, and it gets one more test after the last yield.
    if (Clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// The peer's ports; each RtMidi port is a JACK client of its own, so the
// second one's client name gets a number appended.
int index_of(const std::vector<std::string>& names, const std::string& port) {
  const std::string prefix = "JACK: tsr-peer";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    // Matching only the start of the name lets the numbered client through. The size test keeps
    // the unsigned subtraction below from wrapping on a short name.
    if (n.compare(0, prefix.size(), prefix) == 0 && n.size() > port.size() &&
        n.compare(n.size() - port.size(), port.size(), port) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

// A program dump as the device object sends it: a 36-byte header and data
// packets, 1607 bytes in all.
std::vector<Bytes> program_dump_packets() {
  std::vector<Bytes> packets;
  auto packet = [](uint8_t sub, std::size_t length, int seed) {
    Bytes m{0xF0, 0x18, 0x0F, 0x7F, 0x55, 0x10, sub};
    // Filling starts after the seven header bytes and leaves room for the closing F7. The mask
    // keeps the data below 0x80, since a higher byte would be a status byte inside the SysEx: i =
    // 20 with seed 1 gives 141, stored as 13.
    for (std::size_t i = m.size(); i < length - 1; ++i)
      m.push_back(static_cast<uint8_t>((i * 7 + seed) & 0x7F));
    m.push_back(0xF7);
    return m;
  };
  packets.push_back(packet(0x03, 36, 0));
  // Each packet gets its own seed, so swapped or repeated packets of equal length show up in the
  // comparison.
  for (int i = 0; i < 6; ++i) packets.push_back(packet(0x04, 252, i + 1));
  packets.push_back(packet(0x04, 59, 9));
  return packets;
}

class Jack_Transport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "no private JACK server";
    setenv("JACK_NO_START_SERVER", "1", 1);
    std::string error;
    peer = std::make_unique<Rtmidi_Driver>("tsr-peer", std::vector<std::string>{"jack"});
    peer_in = peer->open_virtual_input("in", "jack", error);
    peer_out = peer->open_virtual_output("out", "jack", error);
    ASSERT_TRUE(peer_in && peer_out) << error;
    editor = std::make_unique<Rtmidi_Driver>("tessaran", std::vector<std::string>{"jack"});
    link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{editor.get()});
    int out = index_of(link->output_names(), ":in");
    int in = index_of(link->input_names(), ":out");
    ASSERT_GE(out, 0);
    ASSERT_GE(in, 0) << testing::PrintToString(link->input_names());
    ASSERT_TRUE(link->open_output(out));
    ASSERT_TRUE(link->open_input(in));
  }
  void TearDown() override { link.reset(); }

  std::unique_ptr<Rtmidi_Driver> peer, editor;
  std::unique_ptr<Midi_In_Stream> peer_in;
  std::unique_ptr<Midi_Out_Stream> peer_out;
  std::unique_ptr<Midi_Link> link;
};

}  // namespace

TEST_F(Jack_Transport, DumpAndEventBurstArriveIntactAndInOrder) {
  std::vector<Bytes> expected = program_dump_packets();
  std::size_t dump_bytes = 0;
  for (const Bytes& p : expected) dump_bytes += p.size();
  ASSERT_EQ(dump_bytes, 1607u);
  for (int i = 0; i < 128; ++i) {
    expected.push_back({0x90, static_cast<uint8_t>(i), 0x40});
    expected.push_back({0x80, static_cast<uint8_t>(i), 0x00});
  }
  // Queued as the device object does it: each message when there is room.
  for (const Bytes& m : expected) {
    ASSERT_TRUE(wait_for([&] { return link->output_space() >= m.size() + 3; }, 5.0));
    if (m[0] == 0xF0)
      ASSERT_EQ(link->send_sysex(m.data(), m.size()), 1);
    else
      link->send_event(m[0], m[1], m[2], m[0] & 0x0F);
  }

  std::vector<Bytes> received;
  uint8_t buffer[2048];
  Bytes pending;  // a SysEx message the driver handed over in pieces
  bool all = wait_for(
      [&] {
        std::size_t n = 0;
        while (peer_in->read(buffer, sizeof buffer, n)) {
          pending.insert(pending.end(), buffer, buffer + n);
          // A SysEx is complete only at its F7, while other messages count as whole after one
          // read. The unfinished part stays in pending between polls.
          if (pending[0] != 0xF0 || pending.back() == 0xF7) {
            received.push_back(pending);
            pending.clear();
          }
        }
        return received.size() >= expected.size();
      },
      10.0);
  EXPECT_TRUE(all) << received.size() << " of " << expected.size();
  // Must stop the test on a mismatch, as the loop below indexes received up to the expected size.
  ASSERT_EQ(received.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(received[i], expected[i]) << i;
}

TEST_F(Jack_Transport, ReplyFromTheDeviceReachesTheInputRing) {
  const Bytes inquiry_reply{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x18, 0x04, 0x04,
                            0x03, 0x00, 0x30, 0x31, 0x32, 0x33, 0xF7};
  Bytes name_reply{0xF0, 0x18, 0x0F, 0x7F, 0x55, 0x0B, 0x01, 0x00, 0x00};
  while (name_reply.size() < 1000) name_reply.push_back(0x41);
  name_reply.push_back(0xF7);
  const Bytes other_id{0xF0, 0x18, 0x0F, 0x05, 0x55, 0x7B, 0xF7};
  std::string error;
  // The message with 0x05 in its fourth byte goes first: if the link let it through, it would head
  // the list and fail the final comparison.
  for (const Bytes* m : std::vector<const Bytes*>{&other_id, &inquiry_reply, &name_reply})
    ASSERT_TRUE(peer_out->write(m->data(), m->size(), error)) << error;

  std::vector<Bytes> got;
  Midi_Link::Input_Entry entry;
  bool both = wait_for(
      [&] {
        while (link->read_input(entry)) got.emplace_back(entry.bytes, entry.bytes + entry.length);
        return got.size() >= 2;
      },
      10.0);
  EXPECT_TRUE(both);
  EXPECT_EQ(got, (std::vector<Bytes>{inquiry_reply, name_reply}));
}
