/*
 * Checks what Midi_Link lets from its ports into the input ring, and when that ring may be read.
 * Bytes sent by the synthesizer's peer port are assembled into SysEx messages, filtered by header
 * and device id, and queued as whole entries, which drain() then takes out. Delivery depends on
 * the manual clock, so each test advances it between sending and looking. Further tests cover the
 * ring's statistics, a full ring, disabled transfer, the 10 ms poll and channel messages that
 * arrive in the middle of a SysEx message.
 */
#include "midi/Midi_Filter.h"
#include "midi/link_fixture.h"

namespace {

// Joins messages into one driver delivery, to show that the link finds each boundary itself and
// does not take a delivery for a message.
Bytes cat(std::vector<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes emu5 = {0xF0, 0x18, 0x0F, 0x05, 0x55, 0x01, 0x02, 0x03, 0xF7};
const Bytes emu6 = {0xF0, 0x18, 0x0F, 0x06, 0x55, 0x01, 0x02, 0x03, 0xF7};
const Bytes inquiry_reply = {0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x18, 0x04, 0xF7};
const Bytes wait5 = {0xF0, 0x18, 0x0F, 0x05, 0x55, 0x7C, 0x00, 0x00, 0xF7};
const Bytes eof5 = {0xF0, 0x18, 0x0F, 0x05, 0x55, 0x7B, 0xF7};
const Bytes roland = {0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7};
const Bytes other_family = {0xF0, 0x18, 0x0E, 0x05, 0x55, 0x01, 0xF7};

struct Input_Case {
  const char* name;
  int device_id;
  std::vector<Bytes> driver_messages;  // as the synthesizer's port hands them over
  std::vector<Bytes> expected;         // entries in the input ring
};

std::vector<Input_Case> input_cases() {
  // The length counts F0 and F7. With the three bytes the ring adds to an entry, 1021 bytes make
  // 1024, the largest message that is kept.
  const Bytes longest = sysex({0x18, 0x0F, 0x05, 0x55, 0x10}, 1021);
  const Bytes too_long = sysex({0x18, 0x0F, 0x05, 0x55, 0x10}, 1022);
  // The fourth byte of an E-mu message is the device id: 0x05 passes while the stored id is 5 and
  // is dropped while it is 6. The universal reply carries 0x7F there and passes with either id
  // tested. Real-time bytes such as 0xF8 may fall anywhere in a SysEx message and are taken out
  // without breaking it.
  return {
      {"E-mu message for this device", 5, {emu5}, {emu5}},
      {"E-mu message for another device id", 5, {emu6}, {}},
      {"the id is the current one", 6, {emu5, emu6}, {emu6}},
      {"universal non-real-time always", 5, {inquiry_reply}, {inquiry_reply}},
      {"universal with the initial id", 127, {inquiry_reply}, {inquiry_reply}},
      {"other manufacturer", 5, {roland}, {}},
      {"other family", 5, {other_family}, {}},
      {"WAIT dropped, the next message kept", 5, {cat({wait5, eof5})}, {eof5}},
      {"split over three driver messages",
       5,
       {{0xF0, 0x18, 0x0F}, {0x05, 0x55, 0x01}, {0x02, 0x03, 0xF7}},
       {emu5}},
      {"clock byte inside a packet",
       5,
       {{0xF0, 0x18, 0x0F, 0x05, 0xF8, 0x55, 0x01, 0x02, 0x03, 0xF7}},
       {emu5}},
      {"clock and sensing between packets",
       5,
       {{0xF0, 0x18, 0x0F, 0x05, 0x55}, {0xF8}, {0xFE}, {0x01, 0x02, 0x03, 0xF7}},
       {emu5}},
      {"note between packets leaves the message intact",
       5,
       {{0xF0, 0x18, 0x0F, 0x05, 0x55}, {0x90, 0x3C, 0x64}, {0x01, 0x02, 0x03, 0xF7}},
       {emu5}},
      {"system common inside is dropped with its data byte",
       5,
       {{0xF0, 0x18, 0x0F, 0x05, 0x55, 0x01, 0xF1, 0x7F, 0x02, 0x03, 0xF7}},
       {emu5}},
      {"rejected then accepted in one driver message", 5, {cat({emu6, roland, emu5})}, {emu5}},
      {"F0 in the middle abandons and starts anew",
       5,
       {{0xF0, 0x18, 0x0F, 0x05, 0x55, 0x01}, inquiry_reply},
       {inquiry_reply}},
      {"F7 before the header is complete", 5, {{0xF0, 0x18, 0xF7}, emu5}, {emu5}},
      {"1021 bytes are kept", 5, {longest}, {longest}},
      {"1022 bytes are abandoned, the next message kept", 5, {too_long, eof5}, {eof5}},
      {"channel messages of the synthesizer are not taken",
       5,
       {{0x90, 0x3C, 0x64}, {0xB0, 0x07, 0x10}, {0xC0, 0x05}, {0xE0, 0x00, 0x40}},
       {}},
  };
}

}  // namespace

TEST_F(Link_Test, DeviceInputKeepsOnlySysexForThisEditor) {
  connect();
  for (const Input_Case& c : input_cases()) {
    SCOPED_TRACE(c.name);
    link->store_device_id(c.device_id);
    for (const Bytes& m : c.driver_messages) synth->send(m);
    // The timer takes one driver message a tick, so the time allowed grows with their number:
    // three messages get 0.008 s.
    clock.advance(0.002 * static_cast<double>(c.driver_messages.size() + 1));
    // Draining also empties the ring, so the next case starts without leftovers.
    EXPECT_EQ(drain(), c.expected);
  }
  // Nothing was half-assembled across cases: a plain message still arrives.
  link->store_device_id(5);
  synth->send(emu5);
  clock.advance(0.002);
  EXPECT_EQ(drain(), (std::vector<Bytes>{emu5}));
}

TEST_F(Link_Test, InputRingEntriesCarryTheLengthHeaderAndStatistics) {
  connect();
  link->store_device_id(5);
  synth->send(cat({emu5, inquiry_reply}));
  clock.advance(0.002);
  // Read the raw layout through the statistics and the reader: 9 + 3 and 8 + 3 bytes.
  EXPECT_EQ(link->gauges().rings().max_input_entry, 12u);
  // The two entries take 12 and 11 bytes, which leaves 2047 - 23 = 2024, the figure in the text
  // below.
  EXPECT_EQ(link->gauges().rings().min_input_space, 2047u - 12u - 11u);
  // take() returns the figures and resets them, as the next two checks show. The entries
  // themselves stay in the ring, so drain() still finds both. Nothing was written, so the output
  // side shows its starting values.
  EXPECT_EQ(link->gauges().take(),
            "\nmin. read buffer space: 2024 (max. pkt len 12)\nmin. write buffer space: 2048 "
            "(max. pkt len 0)\n");
  EXPECT_EQ(link->gauges().rings().min_input_space, 2048u);
  EXPECT_EQ(link->gauges().rings().max_input_entry, 0u);
  EXPECT_EQ(drain(), (std::vector<Bytes>{emu5, inquiry_reply}));
}

TEST_F(Link_Test, FullInputRingDropsWholeMessagesOnly) {
  connect();
  link->store_device_id(5);
  const Bytes big = sysex({0x18, 0x0F, 0x05, 0x55, 0x10}, 1000);
  // The link reports a dropped message on stderr; capturing it lets the test count exactly one
  // line for the one message lost.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) synth->send(big);
  clock.advance(0.005);
  std::string errors = testing::internal::GetCapturedStderr();
  // Two entries of 1003 bytes fit into 2047; the third is dropped whole.
  EXPECT_EQ(drain(), (std::vector<Bytes>{big, big}));
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  // Draining has made room, so a later message must arrive complete, with no trace of the dropped
  // one before it.
  synth->send(emu5);
  clock.advance(0.002);
  EXPECT_EQ(drain(), (std::vector<Bytes>{emu5}));
}

// With only the input open, transfer stays disabled and read_input returns false. The message is
// kept meanwhile and can be read once the output is open too.
TEST_F(Link_Test, NothingIsReadWhileTransferIsDisabled) {
  ASSERT_TRUE(link->open_input(0));
  synth->send(inquiry_reply);
  clock.advance(0.005);
  Midi_Link::Input_Entry entry;
  EXPECT_FALSE(link->read_input(entry));
  ASSERT_TRUE(link->open_output(0));
  clock.advance(0.002);
  EXPECT_EQ(drain(), (std::vector<Bytes>{inquiry_reply}));
}

TEST_F(Link_Test, PollCallsTheInputHandlerAtOnceAndEveryTenMilliseconds) {
  int polls = 0;
  link->set_input_handler([&] { ++polls; });
  clock.advance(0.05);
  EXPECT_EQ(polls, 0);  // no timer before a port is opened
  ASSERT_TRUE(link->open_output(0));
  clock.advance(0.001);
  EXPECT_EQ(polls, 1);
  clock.advance(0.1);
  // One call at once and ten more in the following 100 ms make eleven.
  EXPECT_EQ(polls, 11);
  // Destroying the link must take its timer off the clock, or a later tick would call into a freed
  // object.
  link.reset();
  process.end_transport();
  EXPECT_EQ(clock.pending(), 0u);
}

// With the synthesizer's channel messages let through (normal work), a
// channel message arriving between the packets of a SysEx message that is
// not for us must not end the skipping: the rest of that message is data
// bytes, never notes.
TEST_F(Link_Test, ChannelMessageInsideASkippedSysexLeavesTheRestSkipped) {
  connect();
  link->store_device_id(5);
  // This filter lets the synthesizer's channel messages into the ring; without it they are
  // dropped, as the last row of the table above shows.
  link->set_input_filters(Midi_Filter::device_work, Midi_Filter::controller_input);
  // An event entry is four bytes long, and the closing 0 marks the synthesizer as its source.
  const Bytes note = {0x90, 0x3C, 0x64, 0x00};
  const std::vector<Bytes> cases[] = {
      {{0xF0, 0x41, 0x10, 0x42}, {0x90, 0x3C, 0x64}, {0x12, 0x34, 0x56, 0x78, 0xF7}},
      {{0xF0, 0x18, 0x0F, 0x06, 0x55}, {0x90, 0x3C, 0x64}, {0x01, 0x02, 0x03, 0x04, 0xF7}},
      // Stray data bytes after the end are not notes either.
      {{0xF0, 0x41, 0x10}, {0x90, 0x3C, 0x64}, {0x12, 0xF7}, {0x12, 0x34}},
  };
  for (const std::vector<Bytes>& c : cases) {
    for (const Bytes& m : c) synth->send(m);
    clock.advance(0.005);
    // Exactly one note may come out. If the note's status stayed in force as MIDI running status,
    // data bytes such as 0x12 0x34 would be read as another note.
    EXPECT_EQ(drain(), (std::vector<Bytes>{note}));
  }
  // A message for us split the same way still arrives whole, after the note.
  synth->send({0xF0, 0x18, 0x0F, 0x05, 0x55});
  synth->send({0x90, 0x3C, 0x64});
  synth->send({0x01, 0x02, 0x03, 0xF7});
  clock.advance(0.005);
  // The note comes first because a SysEx message is queued only when its F7 has arrived.
  EXPECT_EQ(drain(), (std::vector<Bytes>{note, emu5}));
}
