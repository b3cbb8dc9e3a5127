/*
 * Drives the sending side of Midi_Link against loopback ports, a manual clock and recorders.
 * send_sysex and send_event only queue their bytes; the port sees them when clock.advance lets a
 * timer tick run, so each check of delivered bytes follows an advance. Sending needs both device
 * ports open, which connect() arranges. The logger is compared with the port to show that refused
 * messages leave no trace in either.
 */
#include "midi/link_fixture.h"

TEST_F(Link_Test, ConstructorListsEveryPortWhileShowingProgress) {
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{
                "status(Populating MIDI ports...)", "flush()", "add_output_port(synth)",
                "add_output_port(keys)", "add_output_port(spare)", "add_input_port(synth)",
                "add_input_port(keys)", "add_input_port(spare)", "status()", "flush()"}));
  EXPECT_EQ(link->output_names(), (std::vector<std::string>{"synth", "keys", "spare"}));
  EXPECT_EQ(link->device_id(), 127);
  // 255 is the mode before one is known; the forwarding tests show that channel mapping still
  // applies to it.
  EXPECT_EQ(link->midi_mode(), 255);
  EXPECT_TRUE(link->status().map_controller_channel);
}

TEST_F(Link_Test, PortsOfSeveralDriversFollowEachOther) {
  auto second = Loopback_Driver::create();
  auto far = second->add_port_pair("far");
  Bytes got;
  far->set_receiver([&](const uint8_t* d, std::size_t n) { got.assign(d, d + n); });
  // Without this, make_unique would build the new link while the old one still held the driver,
  // since assignment destroys the old object last.
  link.reset();
  link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get(), second.get()}, &clock);
  ASSERT_EQ(link->output_names(), (std::vector<std::string>{"synth", "keys", "spare", "far"}));
  // Indices run on across drivers: the first takes 0 to 2, so "far" is 3 for output and input
  // alike.
  ASSERT_TRUE(link->open_output(3));
  ASSERT_TRUE(link->open_input(3));
  link->send_event(0xB0, 7, 100, 0);
  clock.advance(0.001);
  EXPECT_EQ(got, (Bytes{0xB0, 7, 100}));
}

TEST_F(Link_Test, SendSysexQueuesUpTo1024BytesAndLogsWhatItQueued) {
  const Bytes m1024 = sysex({0x18, 0x0F, 0x7F, 0x55, 0x10}, 1024);
  const Bytes m1025 = sysex({0x18, 0x0F, 0x7F, 0x55, 0x10}, 1025);
  EXPECT_EQ(link->send_sysex(m1024.data(), m1024.size()), 0);  // no ports yet
  connect();
  EXPECT_EQ(link->send_sysex(m1024.data(), m1024.size()), 1);
  EXPECT_EQ(link->send_sysex(m1025.data(), m1025.size()), 0);
  EXPECT_TRUE(to_synth.empty());  // only the timer writes to the port
  clock.advance(0.001);
  EXPECT_EQ(to_synth, (std::vector<Bytes>{m1024}));
  EXPECT_EQ(logger.sysex, (std::vector<Bytes>{m1024}));
  EXPECT_EQ(logger.directions, (std::vector<int>{0}));
  // An entry takes three bytes more than its message: 1024 + 3 = 1027. The refused message does
  // not raise this maximum.
  EXPECT_EQ(link->gauges().rings().max_output_entry, 1027u);
  EXPECT_EQ(link->gauges().rings().min_output_space, 2047u - 1027u);
}

TEST_F(Link_Test, SendSysexRefusesWhatWouldNotFitAndKeepsTheRest) {
  connect();
  const Bytes m = sysex({0x18, 0x0F, 0x7F, 0x55, 0x10}, 1000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(link->send_sysex(m.data(), m.size()), 1);
  EXPECT_EQ(link->send_sysex(m.data(), m.size()), 1);
  EXPECT_EQ(link->send_sysex(m.data(), m.size()), 0);  // 3 x 1003 > 2047
  const Bytes not_sysex = {0x90, 0x3C, 0x64};
  EXPECT_EQ(link->send_sysex(not_sysex.data(), not_sysex.size()), 0);
  std::string errors = testing::internal::GetCapturedStderr();
  // One line for each refusal: the message that found only 2047 - 2006 = 41 bytes left, and the
  // one not starting with 0xF0.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
  clock.advance(0.001);
  EXPECT_EQ(to_synth, (std::vector<Bytes>{m, m}));
  EXPECT_EQ(logger.sysex.size(), 2u);
}

// One send_event call and the bytes due at the port; channels count from 0.
struct Event_Case {
  int status, data1, data2, channel;
  Bytes sent;
};

TEST_F(Link_Test, SendEventPutsTheChannelIntoTheStatus) {
  connect();
  link->set_basic_channel(2);
  const Event_Case cases[] = {
      {0x90, 60, 100, -1, {0x92, 0x3C, 0x64}},  // -1: the basic channel
      {0xB0, 123, 0, 5, {0xB5, 0x7B, 0x00}},
      {0x9F, 60, 0, 0, {0x90, 0x3C, 0x00}},  // the status' own channel is replaced
      {0xC0, 5, 0, 3, {0xC3, 0x05}},         // program change is two bytes on the wire
      {0xD0, 64, 0, -1, {0xD2, 0x40}},
      {0xE0, 0, 64, 15, {0xEF, 0x00, 0x40}},
  };
  for (const Event_Case& c : cases) link->send_event(c.status, c.data1, c.data2, c.channel);
  // Not channel events: refused, nothing queued.
  testing::internal::CaptureStderr();
  link->send_event(0xF0, 0, 0, 0);
  link->send_event(0x3C, 0, 0, 0);
  link->send_event(0x90, 60, 100, 16);
  // Ends the capture and drops the text; only the queue matters here.
  testing::internal::GetCapturedStderr();
  clock.advance(0.001);
  std::vector<Bytes> expected;
  for (const Event_Case& c : cases) expected.push_back(c.sent);
  EXPECT_EQ(to_synth, expected);
  // Six, not nine: the three refused calls are not logged.
  ASSERT_EQ(logger.events.size(), 6u);
  EXPECT_EQ(logger.events[0], (Bytes{0x92, 0x3C, 0x64}));
  // The log gets three bytes even for a program change, with 0 as data 2, while the port gets two.
  EXPECT_EQ(logger.events[3], (Bytes{0xC3, 0x05, 0x00}));
}

// Only the output is open, and transfer needs the input too.
TEST_F(Link_Test, SendEventIsIgnoredWhileTransferIsDisabled) {
  ASSERT_TRUE(link->open_output(0));
  link->send_event(0x90, 60, 100, 0);
  clock.advance(0.002);
  EXPECT_TRUE(to_synth.empty());
  EXPECT_TRUE(logger.events.empty());
}

TEST_F(Link_Test, OutputIsSentInQueueOrderWithinOneTick) {
  connect();
  const Bytes a = sysex({0x18, 0x0F, 0x7F, 0x55, 0x01}, 12);
  const Bytes b = sysex({0x18, 0x0F, 0x7F, 0x55, 0x02}, 300);
  link->send_sysex(a.data(), a.size());
  link->send_event(0x90, 60, 100, 0);
  link->send_sysex(b.data(), b.size());
  link->send_event(0x80, 60, 0, 0);
  // SysEx and events must keep their mutual order, and one tick must empty the queue of all four.
  clock.advance(0.001);
  EXPECT_EQ(to_synth, (std::vector<Bytes>{a, {0x90, 60, 100}, b, {0x80, 60, 0}}));
}
