/*
 * Runs program dumps and uploads against a simulated device in the same process, with Sim_Driver
 * handing over one message at a time and collecting the answers. A dump is a 36-byte header
 * followed by seven data packets. In the open loop they come back to back; in the closed loop an
 * ACK releases the next packet and a NAK repeats the current one. Uploads go the other way with
 * the same packets, taken from the device's own edit buffer, renamed and readdressed. Download
 * position, pending upload and fault counters live in the device, so the order of messages within
 * a test matters.
 */
#include <gtest/gtest.h>

#include "sim_messages.h"

namespace {

// One program form and the sizes it must produce. The total follows from the last packet: 36 + 6 ×
// 255 + 41 = 1607 for the first case below.
struct Form_Case {
  int model;
  bool short_programs;
  std::size_t total;
  std::size_t last_packet;
};

class Program_Image : public ::testing::TestWithParam<Form_Case> {};

// Open loop: header 03 then data packets 04 back to back, 36 + 6 × 255 + the
// rest, numbered from 1, each with a valid checksum.
TEST_P(Program_Image, SplitsIntoHeaderAndNumberedPacketsWithValidChecksums) {
  const Form_Case& c = GetParam();
  Sim_Config config;
  config.model = c.model;
  config.short_programs = c.short_programs;
  Sim_Driver sim(config);
  auto packets = sim.ask(edit_buffer_request(false));
  ASSERT_EQ(packets.size(), 8u);
  EXPECT_EQ(packets[0].size(), 36u);
  EXPECT_TRUE(is_emu(packets[0], 0x10));
  EXPECT_EQ(packets[0][6], 0x03);
  // The number −1 travels as 7F 7F, or 16383 unsigned; s14 folds it back to a negative value.
  EXPECT_EQ(s14(packets[0], 7), -1);  // the edit buffer
  std::size_t total = 0;
  for (std::size_t k = 0; k < packets.size(); ++k) {
    total += packets[k].size();
    // The header counts towards the total but has neither packet number nor checksum to compare,
    // so the checks below start with packet 1.
    if (k == 0) continue;
    const Bytes& p = packets[k];
    EXPECT_TRUE(is_emu(p, 0x10));
    EXPECT_EQ(p[6], 0x04);
    EXPECT_EQ(u14(p, 7), static_cast<int>(k));
    EXPECT_EQ(p.size(), k < 7 ? 255u : c.last_packet);
    EXPECT_EQ(p[p.size() - 2], packet_checksum(p)) << "packet " << k;
  }
  EXPECT_EQ(total, c.total);
}

INSTANTIATE_TEST_SUITE_P(Forms, Program_Image,
                         ::testing::Values(Form_Case{3, false, 1607, 41},
                                           Form_Case{3, true, 1605, 39},
                                           Form_Case{15, false, 1615, 49}));

TEST(Sim_Program, ValuesLieWithinTheirRanges) {
  Sim_Driver sim;
  Bytes image = sim.edit_buffer_image();
  ASSERT_EQ(image.size(), 1607u);
  // A few parameters by slot (standard form): 923 keyboard tuning, 1026 mode,
  // 1410 layer volume, 1537 filter of layer 1, 1666 LFO shape of layer 3.
  struct Check {
    int slot;
    int low;
    int high;
  };
  // Slots are written as differences of parameter numbers. For example, 474 + 1666 − 1508 is slot
  // 632, stream position 1248, which is five packets of 244 data bytes plus 28, so its low byte
  // sits at 45 + 28 + 5 × 255 = 1348. Negative limits work because image_value folds values above
  // 8191: −96 is stored as 16288.
  const Check checks[] = {{923 - 899, 0, 11},          {1026 - 957, 0, 7},
                          {1410 - 1286, -96, 10},      {158 + 1538 - 1383, 0, 255},
                          {474 + 1666 - 1508, -1, 15}, {1793 - 1626, 0, 2}};
  for (const Check& c : checks) {
    int v = image_value(image, c.slot);
    EXPECT_GE(v, c.low) << "slot " << c.slot;
    EXPECT_LE(v, c.high) << "slot " << c.slot;
  }
}

TEST(Sim_Program, ClosedLoopDownloadIsDrivenByAcks) {
  Sim_Driver sim;
  Bytes header = sim.one(edit_buffer_request(true));
  ASSERT_EQ(header.size(), 36u);
  EXPECT_EQ(header[6], 0x01);
  EXPECT_TRUE(sim.device.take(sim.now).empty()) << "nothing more before the ACK of the header";
  for (int k = 1; k <= 7; ++k) {
    // An ACK names the packet just received and so releases the following one; the header counts
    // as packet 0.
    Bytes p = sim.one(ack(k - 1));
    ASSERT_TRUE(is_emu(p, 0x10)) << k;
    EXPECT_EQ(p[6], 0x02);
    EXPECT_EQ(u14(p, 7), k);
    EXPECT_EQ(p[p.size() - 2], packet_checksum(p));
  }
  EXPECT_TRUE(is_emu(sim.one(ack(7)), 0x7B));  // EOF after the last packet
  // The download ended with the EOF, so repeating the last ACK brings neither a packet nor a
  // second EOF.
  EXPECT_TRUE(sim.ask(ack(7)).empty());
  EXPECT_FALSE(sim.device.download_active());
}

TEST(Sim_Program, NakResendsThePacketAndGivesUpAfterThreeResends) {
  Sim_Driver sim;
  sim.ask(edit_buffer_request(true));
  sim.ask(ack(0));
  Bytes first = sim.one(ack(1));
  ASSERT_EQ(u14(first, 7), 2);
  // The resends must match byte for byte. The fourth NAK of the same packet then brings the cancel
  // message 7D and closes the download.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sim.one(nak(2)), first) << "resend " << i;
  EXPECT_TRUE(is_emu(sim.one(nak(2)), 0x7D));
  EXPECT_FALSE(sim.device.download_active());
}

TEST(Sim_Program, StaleAcksDoNotMoveTheDownload) {
  Sim_Driver sim;
  sim.ask(edit_buffer_request(true));
  // The header is still waiting for its ACK 0, so an ACK for packet 3 is dropped without an answer
  // and the download stays where it was.
  EXPECT_TRUE(sim.ask(ack(3)).empty());
  EXPECT_EQ(u14(sim.one(ack(0)), 7), 1);
}

TEST(Sim_Program, CorruptedPacketIsResentIntactAfterNak) {
  Sim_Config config;
  config.faults.corrupt_packet = 3;
  Sim_Driver sim(config);
  sim.ask(edit_buffer_request(true));
  sim.ask(ack(0));
  sim.ask(ack(1));
  Bytes bad = sim.one(ack(2));
  ASSERT_EQ(u14(bad, 7), 3);
  EXPECT_NE(bad[bad.size() - 2], packet_checksum(bad));
  // The damage applies to the first sending only; the NAK fetches the same packet with a matching
  // checksum.
  Bytes good = sim.one(nak(3));
  EXPECT_EQ(good[good.size() - 2], packet_checksum(good));

  Sim_Faults always;
  always.corrupt_packet = 1;
  always.corrupt_always = true;
  sim.device.set_faults(always);
  // A new request starts from the header again, although the previous download was left standing
  // at packet 3.
  sim.ask(edit_buffer_request(true));
  for (int i = 0; i < 2; ++i) {
    Bytes p = sim.one(i == 0 ? ack(0) : nak(1));
    EXPECT_NE(p[p.size() - 2], packet_checksum(p));
  }
}

TEST(Sim_Program, ASkippedPacketIsLeftOutOnceInEitherLoop) {
  // Open loop: the dump goes on without packet 4; the next dump is whole.
  Sim_Config config;
  config.faults.skip_packet = 4;
  Sim_Driver sim(config);
  std::vector<int> numbers;
  for (const Bytes& p : sim.ask(edit_buffer_request(false))) numbers.push_back(u14(p, 7));
  // u14 does not fold the sign, so the header's −1 appears as 16383. Only 4 is missing from the
  // data packets.
  EXPECT_EQ(numbers, (std::vector<int>{16383, 1, 2, 3, 5, 6, 7}));
  EXPECT_EQ(sim.ask(edit_buffer_request(false)).size(), 8u);

  // Closed loop: the ACK of packet 3 gets no answer; a new request starts over.
  Sim_Driver closed(config);
  // This needs a second device, since the first has already used up its single skip.
  closed.ask(edit_buffer_request(true));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(u14(closed.one(ack(k)), 7), k + 1);
  EXPECT_TRUE(closed.ask(ack(3)).empty());
  EXPECT_TRUE(closed.device.packet_skipped());
  EXPECT_EQ(u14(closed.one(edit_buffer_request(true)), 7), 16383);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(u14(closed.one(ack(k)), 7), k + 1);
}

// Uploads: the image as the editor would send it, taken from the device's
// own edit buffer and given a new name.
struct Upload_Fixture : ::testing::Test {
  Sim_Driver sim;
  std::vector<Bytes> packets;

  void SetUp() override {
    packets = sim.ask(edit_buffer_request(false));
    ASSERT_EQ(packets.size(), 8u);
    for (int i = 0; i < 12; ++i) packets[1][13 + i] = static_cast<uint8_t>('A' + i);
    // The checksum covers the name, so it has to be recomputed after the change. It sits at byte
    // 253, just before the closing F7 of a 255-byte packet.
    packets[1][253] = packet_checksum(packets[1]);
  }
  // Readdresses the prepared packets: header type 01 goes with data type 02 (closed loop), 03 with
  // 04 (open loop). The data checksums stay valid because their sum starts at byte 9, behind the
  // type and number.
  void set_target(int number, uint8_t header_sub) {
    packets[0][6] = header_sub;
    packets[0][7] = lo(number);
    packets[0][8] = hi(number);
    for (std::size_t k = 1; k < packets.size(); ++k) packets[k][6] = header_sub + 1;
  }
  // Asks the device for the name instead of looking into its state. The result has 16 characters,
  // the first four being the category and its colon, or is empty if no proper reply comes.
  std::string user_name(int n) {
    Bytes m = sim.one(name_request(1, n, 0));
    return m.size() == 28 ? std::string(m.begin() + 11, m.begin() + 27) : "";
  }
};

TEST_F(Upload_Fixture, ClosedLoopUploadIsAckedAndStoredOnEof) {
  set_target(12, 0x01);
  EXPECT_EQ(sim.one(packets[0]), ack(0));
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(sim.one(packets[k]), ack(k));
  EXPECT_EQ(sim.device.uploads_stored(), 0) << "stored only at EOF";
  EXPECT_TRUE(sim.ask(eof()).empty());
  EXPECT_EQ(sim.device.uploads_stored(), 1);
  EXPECT_EQ(sim.device.last_upload_target(), 12);
  EXPECT_EQ(user_name(12).substr(4), "ABCDEFGHIJKL");
}

TEST_F(Upload_Fixture, BadChecksumIsNakedAndTheResendAccepted) {
  set_target(3, 0x01);
  sim.ask(packets[0]);
  sim.ask(packets[1]);
  Bytes broken = packets[2];
  // Flipping the lowest bit changes the sum by one, so the checksum no longer fits, while the
  // packet number stays readable and the NAK can name packet 2.
  broken[20] ^= 0x01;
  EXPECT_EQ(sim.one(broken), nak(2));
  EXPECT_EQ(sim.one(packets[2]), ack(2));
  for (int k = 3; k <= 7; ++k) sim.ask(packets[k]);
  sim.ask(eof());
  EXPECT_EQ(sim.device.last_upload_target(), 3);
}

TEST_F(Upload_Fixture, NakFaultRefusesTheFirstPackets) {
  Sim_Faults f;
  f.nak_uploads = 2;
  sim.device.set_faults(f);
  set_target(-1, 0x01);
  sim.ask(packets[0]);
  // The packet itself is valid and is refused purely by the fault. The header does not use up one
  // of the two refusals.
  EXPECT_EQ(sim.one(packets[1]), nak(1));
  EXPECT_EQ(sim.one(packets[1]), nak(1));
  EXPECT_EQ(sim.one(packets[1]), ack(1));
}

TEST_F(Upload_Fixture, OpenLoopUploadToTheEditBufferEndsAtTheShortPacket) {
  set_target(-1, 0x03);
  // No EOF follows: the last packet, shorter than 255 bytes, completes the upload, and the device
  // sends no ACKs in this loop.
  for (const Bytes& p : packets) EXPECT_TRUE(sim.ask(p).empty());
  EXPECT_EQ(sim.device.last_upload_target(), -1);
  Bytes image = sim.edit_buffer_image();
  // Offset 49 is the 36-byte header plus byte 13 of the first data packet, where SetUp wrote the
  // name.
  EXPECT_EQ(std::string(image.begin() + 49, image.begin() + 61), "ABCDEFGHIJKL");
}

TEST_F(Upload_Fixture, DataWithoutHeaderIsIgnored) {
  set_target(4, 0x01);
  // Without a header there is no upload to belong to, so the packet gets neither ACK nor NAK.
  EXPECT_TRUE(sim.ask(packets[1]).empty());
  EXPECT_EQ(sim.device.uploads_stored(), 0);
}

TEST(Sim_Program, OversizedDumpFaultExceedsTheLargestImage) {
  Sim_Config config;
  config.faults.oversized_dump = true;
  Sim_Driver sim(config);
  std::size_t total = 0;
  for (const Bytes& p : sim.ask(edit_buffer_request(false))) {
    total += p.size();
    // The header is told apart by its 36 bytes and has no checksum to test. The data packets keep
    // valid checksums, so the size alone gives the fault away.
    if (p.size() != 36) {
      EXPECT_EQ(p[p.size() - 2], packet_checksum(p));
    }
  }
  // 1615 bytes is the largest of the forms listed for Program_Image, the one of model 15.
  EXPECT_GT(total, 1615u);
}

}  // namespace
