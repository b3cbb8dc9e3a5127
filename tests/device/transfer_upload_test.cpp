// Sending the edit buffer to the simulated synthesizer: packet layout in
// both loop modes, the ACK/NAK handshake and its failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Transfer_Rig.h"
#include "device/Emu_Messages.h"
#include "model/Program_File.h"

namespace {

struct Packet {
  std::size_t length;
  int sub;
  int number;  // bytes 7-8
};

std::vector<Packet> dump_packets(const std::vector<Bytes>& sent) {
  std::vector<Packet> out;
  for (const Bytes& m : sent)
    if (is_emu(m, Cmd::program_dump) && m.size() > 9)
      out.push_back({m.size(), m[6], read14(&m[7])});
  return out;
}

class Transfer_Upload_Test : public ::testing::Test {
 protected:
  Device_Env env;
};

TEST_F(Transfer_Upload_Test, TheImageGoesOutAsHeaderSixFullPacketsAndAShortOne) {
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed loop" : "open loop");
    Device_Env local;
    Transfer_Rig::Options o;
    o.closed_upload = closed;
    Transfer_Rig t(local, Sim_Config(), o);
    ASSERT_TRUE(t.load());
    // The edit-buffer selection every program load sends.
    const std::vector<Bytes> loading = t.sent();
    const auto selection = std::find_if(loading.begin(), loading.end(), [](const Bytes& m) {
      return is_parameter(m, 138) && parameter_value(m) == 0;
    });
    ASSERT_NE(selection, loading.end());
    // An edit the device has not seen yet travels with the image.
    ASSERT_EQ(t.device().images().edit_buffer()->set_value(1410, 77, 1), 1);

    t.device().upload_edit_buffer();
    local.clock.advance(0.5);
    const std::vector<Bytes> sent = t.sent();
    const std::vector<Packet> packets = dump_packets(sent);
    ASSERT_EQ(packets.size(), 8u);
    EXPECT_EQ(packets[0].length, 36u);
    EXPECT_EQ(packets[0].sub, closed ? 1 : 3);
    EXPECT_EQ(packets[0].number, -1);  // the edit buffer
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(packets[k].length, 255u);
      EXPECT_EQ(packets[k].sub, closed ? 2 : 4);
      EXPECT_EQ(packets[k].number, k);
    }
    EXPECT_EQ(packets[7].length, 41u);
    EXPECT_EQ(packets[7].number, 7);
    // Closed loop ends with EOF after the last ACK; open loop needs none.
    EXPECT_EQ(count_command(sent, Cmd::eof), closed ? 1 : 0);
    // Then the same selection, byte for byte: the device takes real-time
    // edits again only after it.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.back(), *selection);
    if (closed) {
      EXPECT_TRUE(is_emu(sent[sent.size() - 2], Cmd::eof));
    }
    EXPECT_EQ(t.rig.sim.uploads_stored(), 1);
    EXPECT_EQ(t.rig.sim.last_upload_target(), -1);
    EXPECT_EQ(t.rig.sim.state().edit_buffer().get(1410, 1), 77);
    EXPECT_TRUE(local.rec.called("status(Uploading program...)"));
    EXPECT_EQ(t.count("status(Program loaded into edit buffer.)"), 1);
  }
}

TEST_F(Transfer_Upload_Test, ThreeRefusalsAreResentAndTheFourthFailsTheUpload) {
  struct Case {
    int naks;
    bool fails;
  };
  for (const Case c : {Case{3, false}, Case{4, true}}) {
    SCOPED_TRACE(c.naks);
    Device_Env local;
    Transfer_Rig t(local);
    ASSERT_TRUE(t.load());
    t.sent();
    Sim_Faults f;
    f.nak_uploads = c.naks;
    t.rig.sim.set_faults(f);

    t.device().upload_edit_buffer();
    local.clock.advance(0.5);
    const std::vector<Packet> packets = dump_packets(t.sent());
    int first_packet_sends = 0;
    for (const Packet& p : packets) first_packet_sends += p.number == 1 && p.length == 255u;
    EXPECT_EQ(first_packet_sends, 4);  // the packet and three resends
    EXPECT_EQ(t.count("message(Closed Loop Upload failed!)"), c.fails ? 1 : 0);
    EXPECT_EQ(t.rig.sim.uploads_stored(), c.fails ? 0 : 1);
    EXPECT_EQ(t.count("status(Program loaded into edit buffer.)"), c.fails ? 0 : 1);
    if (c.fails) {
      // Nothing else is undone: input stays blocked until the reply timer.
      EXPECT_NE(local.rec.calls.back(), "block_main_input(0)");
      local.clock.advance(2.5);
      EXPECT_TRUE(local.rec.called("alert(Device did not respond to our request.)"));
    }
  }
}

TEST_F(Transfer_Upload_Test, AnAckBetweenRefusalsStartsTheCountAgain) {
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  PXK& d = t.device();
  // The handshake driven by hand: the simulator stays out of it.
  Sim_Faults silent;
  silent.silent_to.insert(0x10);
  t.rig.sim.set_faults(silent);
  d.upload_edit_buffer();
  env.clock.advance(0.01);
  t.sent();
  d.incoming_ACK(0);
  d.incoming_NAK(1);
  d.incoming_NAK(1);
  d.incoming_ACK(1);
  d.incoming_NAK(2);
  d.incoming_NAK(2);
  d.incoming_NAK(2);
  env.clock.advance(0.01);
  EXPECT_FALSE(env.rec.called("message(Closed Loop Upload failed!)"));
  d.incoming_NAK(2);
  EXPECT_TRUE(env.rec.called("message(Closed Loop Upload failed!)"));
  std::vector<int> numbers;
  for (const Packet& p : dump_packets(t.sent())) numbers.push_back(p.number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 1, 1, 2, 2, 2, 2}));
}

TEST_F(Transfer_Upload_Test, ARefusalOfAPacketPastTheLastIsNoSuccess) {
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  PXK& d = t.device();
  Sim_Faults silent;
  silent.silent_to.insert(0x10);
  t.rig.sim.set_faults(silent);
  d.upload_edit_buffer();
  env.clock.advance(0.01);
  d.incoming_ACK(0);
  env.clock.advance(0.01);
  t.sent();
  // Packets 1-7 exist; 8 is the number that stands for "all acknowledged".
  d.incoming_NAK(8);
  env.clock.advance(0.01);
  const std::vector<Bytes> sent = t.sent();
  EXPECT_EQ(count_command(sent, Cmd::eof), 0);
  EXPECT_TRUE(dump_packets(sent).empty());
  EXPECT_EQ(t.count("status(Program loaded into edit buffer.)"), 0);
  // The upload goes on as if nothing had come.
  d.incoming_ACK(1);
  env.clock.advance(0.01);
  const std::vector<Packet> packets = dump_packets(t.sent());
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].number, 2);
}

TEST_F(Transfer_Upload_Test, AFailedUploadLeavesTheNextOneItsThreeResends) {
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  PXK& d = t.device();
  Sim_Faults silent;
  silent.silent_to.insert(0x10);
  t.rig.sim.set_faults(silent);
  const std::string failed = "message(Closed Loop Upload failed!)";
  d.upload_edit_buffer();
  env.clock.advance(0.01);
  for (int i = 0; i < 4; ++i) d.incoming_NAK(0);
  ASSERT_EQ(t.count(failed), 1);

  // The next upload: its header is refused once and must be sent again.
  d.upload_edit_buffer();
  env.clock.advance(0.01);
  t.sent();
  d.incoming_NAK(0);
  env.clock.advance(0.01);
  EXPECT_EQ(t.count(failed), 1);
  const std::vector<Packet> packets = dump_packets(t.sent());
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].length, 36u);
}

}  // namespace

namespace {

TEST_F(Transfer_Upload_Test, AnImportedFileGoesToTheEditBufferAndIsShown) {
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  // A file with one value the device does not have yet.
  Program_Dump& loaded = *t.device().images().edit_buffer();
  ASSERT_EQ(loaded.set_value(1411, loaded.get_value(1411, 3) == 9 ? 8 : 9, 3), 1);
  loaded.update_checksums();
  const Bytes file(loaded.bytes(), loaded.bytes() + loaded.length());
  const int value = loaded.get_value(1411, 3);
  t.sent();

  ASSERT_TRUE(Program_File::import_bytes(file.data(), file.size(), "File"));
  ASSERT_TRUE(t.wait_shown(2));
  EXPECT_EQ(t.rig.sim.last_upload_target(), -1);
  EXPECT_EQ(t.rig.sim.state().edit_buffer().get(1411, 3), value);
  EXPECT_EQ(t.device().images().edit_buffer()->get_value(1411, 3), value);
  EXPECT_FALSE(t.device().images().edit_buffer()->is_modified());
  EXPECT_TRUE(env.rec.called("status(Program loaded into edit buffer.)"));
  // The device is told a program arrived, as after a download.
  const auto edits = parameters_in(t.sent());
  EXPECT_NE(std::find(edits.begin(), edits.end(), std::make_pair(897, -1)), edits.end());
}

}  // namespace
