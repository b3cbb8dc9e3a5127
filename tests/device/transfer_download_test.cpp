// Receiving the edit buffer from the simulated synthesizer: closed and open
// loop, a refused checksum, the oversized dump and the reply timer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Transfer_Rig.h"
#include "device/Emu_Messages.h"
#include "device/Reply_Timer.h"

namespace {

constexpr int request_key = 0x11;  // the simulator's key of the program request
constexpr int dump_key = 0x10;     // ... and of program dump packets sent to it

// The handshake messages among what the editor sent: ('A' or 'N', packet).
std::vector<std::pair<char, int>> handshakes(const std::vector<Bytes>& sent) {
  // Keeps the order of sending and passes over everything that is neither ACK nor NAK, so a test
  // can compare the whole handshake with one list.
  std::vector<std::pair<char, int>> out;
  for (const Bytes& m : sent) {
    if (is_emu(m, Cmd::ack)) out.push_back({'A', read14u(&m[6])});
    if (is_emu(m, Cmd::nak)) out.push_back({'N', read14u(&m[6])});
  }
  return out;
}

// The edit buffer as the simulator sends it, packet by packet.
Bytes device_edit_buffer(Sim_Device& sim, bool closed) {
  // Works on a copy, because the number and ROM id are overwritten to match what a dump of the
  // edit buffer carries; -1 stands for the edit buffer.
  Sim_Program copy = sim.state().edit_buffer();
  copy.set_number(-1);
  copy.set_rom(sim.state().edit_rom());
  Bytes out;
  // Packet 0 is the header and is not counted by data_packets(), hence the <=. Seven data packets
  // make eight rounds.
  for (int k = 0; k <= copy.data_packets(); ++k) {
    // Headers use sub-command 1 in closed loop and 3 in open loop, data packets 2 and 4. These
    // bytes are part of the image, so an image built for one loop mode does not equal a dump
    // received in the other.
    const uint8_t sub = k == 0 ? (closed ? 1 : 3) : (closed ? 2 : 4);
    Bytes packet = copy.packet(k, sub, sim.state().device_id());
    out.insert(out.end(), packet.begin(), packet.end());
  }
  return out;
}

Bytes image_of(const Program_Dump& d) { return Bytes(d.bytes(), d.bytes() + d.length()); }

// The shared env serves tests with a single rig. Tests that loop over cases make their own
// Device_Env in each round, so recorded calls and clock time start afresh.
class Transfer_Download_Test : public ::testing::Test {
 protected:
  Device_Env env;
};

TEST_F(Transfer_Download_Test, ClosedLoopRefusesACorruptedPacketAndTakesItsResend) {
  Sim_Config config;
  config.faults.corrupt_packet = 3;
  Transfer_Rig t(env, config);
  ASSERT_TRUE(t.identified);
  ASSERT_TRUE(t.load());

  // Packet 0 is the header. Packet 3 arrives corrupted, is refused once and then acknowledged when
  // it comes again, so eight packets give nine handshakes.
  const std::vector<std::pair<char, int>> expected = {
      {'A', 0}, {'A', 1}, {'A', 2}, {'N', 3}, {'A', 3}, {'A', 4}, {'A', 5}, {'A', 6}, {'A', 7}};
  EXPECT_EQ(handshakes(t.sent()), expected);
  ASSERT_TRUE(t.device().images().edit_buffer());
  EXPECT_EQ(image_of(*t.device().images().edit_buffer()), device_edit_buffer(t.rig.sim, true));
  // A finished load also fills the revert copy, which must start out equal to the edit buffer.
  EXPECT_EQ(image_of(*t.device().images().revert_copy()),
            image_of(*t.device().images().edit_buffer()));
  EXPECT_EQ(t.device().transfer().staged_length(), 0);
  EXPECT_FALSE(exchange().request_pending);  // the device's EOF ended the exchange
  EXPECT_TRUE(env.rec.called("block_main_input(0)"));
}

TEST_F(Transfer_Download_Test, OpenLoopTakesThePacketsWithoutHandshake) {
  Transfer_Rig::Options o;
  // Closed loop is what a rig uses when this option is left alone, as the handshakes of the test
  // above show.
  o.closed_download = false;
  Transfer_Rig t(env, Sim_Config(), o);
  ASSERT_TRUE(t.load());

  const std::vector<Bytes> sent = t.sent();
  EXPECT_TRUE(handshakes(sent).empty());
  // Starts as false so that a load without any program request fails too. Sub-command 0x04 is the
  // open-loop form of the request.
  bool open_request = false;
  for (const Bytes& m : sent)
    if (is_emu(m, Cmd::program_dump_request)) open_request = m[6] == 0x04;
  EXPECT_TRUE(open_request);
  ASSERT_TRUE(t.device().images().edit_buffer());
  // 36 bytes of header, six full packets of 255 and a last one of 41: 36 + 1530 + 41 = 1607.
  EXPECT_EQ(t.device().images().edit_buffer()->length(), 1607);
  EXPECT_EQ(image_of(*t.device().images().edit_buffer()), device_edit_buffer(t.rig.sim, false));
  EXPECT_EQ(t.device().transfer().staged_length(), 0);
  EXPECT_FALSE(t.device().images().edit_buffer()->is_modified());
}

TEST_F(Transfer_Download_Test, AnOversizedDumpIsDroppedAndTheNextOneLoads) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed loop" : "open loop");
    Device_Env local;
    Sim_Config config;
    config.timing = Sim_Timing::realistic();
    Transfer_Rig::Options o;
    o.closed_download = closed;
    Transfer_Rig t(local, config, o);
    ASSERT_TRUE(t.load());
    // Removes the program of the first load. Otherwise it would still be there after the oversized
    // dump, and the check for an empty edit buffer could not tell whether the bad dump had been
    // taken.
    t.device().images().set_edit_buffer(nullptr);
    Sim_Faults oversized;
    oversized.oversized_dump = true;
    t.rig.sim.set_faults(oversized);
    request_edit_buffer(0);
    // The first load was shown once, so waiting for a second showing has to run out.
    ASSERT_FALSE(t.wait_shown(2));
    EXPECT_EQ(t.count("message(Preset dump larger than expected!\nPlease report!)"), 1);
    EXPECT_FALSE(t.device().images().edit_buffer());
    EXPECT_EQ(t.device().transfer().staged_length(), 0);
    // The message comes with the input given back.
    const auto& calls = local.rec.calls;
    const auto at = std::find(calls.begin(), calls.end(),
                              "message(Preset dump larger than expected!\nPlease report!)");
    ASSERT_NE(at + 1, calls.end());
    EXPECT_EQ(*(at + 1), "block_main_input(0)");

    // Whatever the reply timer makes of the broken exchange, the next dump
    // starts from its header.
    t.rig.sim.set_faults(Sim_Faults());
    local.clock.advance(3.0);
    request_edit_buffer(0);
    ASSERT_TRUE(t.wait_shown(2));
    ASSERT_TRUE(t.device().images().edit_buffer());
    EXPECT_EQ(image_of(*t.device().images().edit_buffer()), device_edit_buffer(t.rig.sim, closed));
    // The recorder is not cleared between the two requests, so a count still at 1 means the good
    // dump raised no message of its own.
    EXPECT_EQ(t.count("message(Preset dump larger than expected!\nPlease report!)"), 1);
  }
}

TEST_F(Transfer_Download_Test, TheReplyTimerWaitsByTransferKindAndPacketDelay) {
  struct Case {
    const char* what;
    bool upload;
    bool closed;
    double seconds;
  };
  const Case cases[] = {
      {"open-loop download", false, false, 1.82},
      {"closed-loop download", false, true, 1.94},
      {"closed-loop upload", true, true, 2.04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Device_Env local;
    Transfer_Rig::Options o;
    o.packet_delay_choice = 2;  // 10 * 2 * 2 ms
    o.closed_download = c.closed;
    Transfer_Rig t(local, Sim_Config(), o);
    ASSERT_EQ(cfg->get(Option::packet_delay), 40);
    ASSERT_TRUE(t.load());
    Sim_Faults silent;
    // Leaves unanswered the message that opens the exchange: the program request for a download,
    // the dump packets for an upload. Only the reply timer can then end it.
    silent.silent_to.insert(c.upload ? dump_key : request_key);
    t.rig.sim.set_faults(silent);
    local.clock.advance(0.5);

    const std::string no_reply = "alert(Device did not respond to our request.)";
    // Taken on the simulated clock right before the request, so the measured span is the timer's
    // wait and does not depend on the speed of the machine.
    const double start = local.clock.now();
    if (c.upload)
      t.device().upload_edit_buffer();
    else
      request_edit_buffer(0);
    EXPECT_TRUE(local.rec.called("block_main_input(1)"));
    ASSERT_TRUE(local.clock.advance_until([&] { return local.rec.called(no_reply); }, 3.0));
    // The three waits lie at least 0.1 s apart, so with a tolerance of 1.5 ms a wait meant for
    // another kind of transfer cannot pass.
    EXPECT_NEAR(local.clock.now() - start, c.seconds, 0.0015);
    // The order matters: input is given back first and the alert comes last, so the user is not
    // left with blocked input while it is up.
    EXPECT_EQ(local.rec.calls.back(), no_reply);
    EXPECT_EQ(local.rec.calls[local.rec.calls.size() - 2], "block_main_input(0)");
    // A lost reply does not keep later requests from being sent.
    EXPECT_FALSE(exchange().request_pending);
  }
}

TEST_F(Transfer_Download_Test, APacketBeforeAnyHeaderIsIgnored) {
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  PXK& d = t.device();

  // A data packet with no header before it.
  const Bytes image = device_edit_buffer(t.rig.sim, false);
  // The header fills bytes 0 to 35, so the first data packet is bytes 36 to 290. It is handed
  // straight to incoming_preset_dump, without a request or the simulator.
  Bytes packet1(image.begin() + 36, image.begin() + 36 + 255);
  Exact_Message stray(packet1);
  d.incoming_preset_dump(stray.data(), stray.size());
  EXPECT_EQ(d.transfer().staged_length(), 0);

  // A whole open-loop dump, fed packet by packet: the last short packet
  // completes it, whatever came before.
  d.incoming_preset_dump(image.data(), 36);
  EXPECT_EQ(d.transfer().staged_length(), 36);
  // With 1607 bytes the packets start at 36, 291 and so on up to 1566, where only 41 bytes remain.
  // The min keeps that last slice inside the image and makes it the short packet that ends the
  // dump.
  for (std::size_t at = 36; at < image.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, image.size() - at);
    Exact_Message p(Bytes(image.begin() + at, image.begin() + at + n));
    d.incoming_preset_dump(p.data(), p.size());
  }
  // Back to 0 because the finished dump has left the staging area; the next check finds it in the
  // edit buffer, byte for byte.
  EXPECT_EQ(d.transfer().staged_length(), 0);
  EXPECT_EQ(image_of(*d.images().edit_buffer()), image);
}

}  // namespace
