#include <gtest/gtest.h>

#include "sim_messages.h"

// The numbered program dump request and the numbered upload: the requests a
// backup and a restore of the user bank are made of.
namespace {

Bytes program_request(int number, bool closed, int rom = 0) {
  return emu_msg(
      0, 0x11,
      {static_cast<uint8_t>(closed ? 0x02 : 0x04), lo(number), hi(number), lo(rom), hi(rom)});
}

const Bytes cancel = emu_msg(0, 0x7D);

struct Numbered_Fixture : ::testing::Test {
  Sim_Driver sim;

  // A whole dump as packets: open loop back to back, closed loop driven by
  // our ACKs up to the device's EOF (not included).
  std::vector<Bytes> download(int number, bool closed) {
    if (!closed) return sim.ask(program_request(number, false));
    std::vector<Bytes> packets;
    Bytes p = sim.one(program_request(number, true));
    while (is_emu(p, 0x10) && packets.size() < 20) {
      packets.push_back(p);
      p = sim.one(ack(packets.size() == 1 ? 0 : u14(p, 7)));
    }
    EXPECT_EQ(p, eof());
    return packets;
  }

  // The device's edit buffer with a new name, as the editor stores it to a
  // user location: the target number in the header, the ROM bytes 0.
  std::vector<Bytes> renamed_for(int number, bool closed) {
    std::vector<Bytes> packets = sim.ask(program_request(-1, false));
    EXPECT_EQ(packets.size(), 8u);
    for (int i = 0; i < 12; ++i) packets[1][13 + i] = static_cast<uint8_t>('a' + i);
    packets[1][253] = packet_checksum(packets[1]);
    packets[0][7] = lo(number);
    packets[0][8] = hi(number);
    packets[0][33] = 0;
    packets[0][34] = 0;
    for (std::size_t k = 0; k < packets.size(); ++k)
      packets[k][6] = static_cast<uint8_t>((closed ? 0x01 : 0x03) + (k > 0 ? 1 : 0));
    return packets;
  }

  void upload(const std::vector<Bytes>& packets, bool closed) {
    for (const Bytes& p : packets) {
      auto answer = sim.ask(p);
      // The header is acknowledged as packet 0, each data packet by its number.
      const int k = p.size() == 36 ? 0 : u14(p, 7);
      if (closed) {
        EXPECT_EQ(answer, std::vector<Bytes>{ack(k)});
      }
    }
    if (closed) sim.ask(eof());
  }
};

TEST_F(Numbered_Fixture, ANumberedRequestAnswersTheStoredProgramByteForByte) {
  for (bool closed_upload : {false, true}) {
    SCOPED_TRACE(closed_upload ? "stored closed loop" : "stored open loop");
    const int number = closed_upload ? 30 : 12;
    std::vector<Bytes> stored = renamed_for(number, closed_upload);
    upload(stored, closed_upload);
    ASSERT_EQ(sim.device.last_upload_target(), number);
    for (bool closed : {false, true}) {
      SCOPED_TRACE(closed ? "fetched closed loop" : "fetched open loop");
      std::vector<Bytes> expect = stored;
      for (std::size_t k = 0; k < expect.size(); ++k)
        expect[k][6] = static_cast<uint8_t>((closed ? 0x01 : 0x03) + (k > 0 ? 1 : 0));
      EXPECT_EQ(download(number, closed), expect);
    }
  }
}

TEST_F(Numbered_Fixture, ANumberedUploadChangesThatProgramAndNothingElse) {
  const int users = sim.device.state().user_programs();
  ASSERT_GT(users, 13);
  std::vector<std::vector<Bytes>> before;
  for (int n = 0; n < users; ++n) before.push_back(download(n, false));
  const std::vector<Bytes> edit_before = sim.ask(program_request(-1, false));

  std::vector<Bytes> stored = renamed_for(13, true);
  upload(stored, true);
  EXPECT_EQ(sim.device.uploads_stored(), 1);

  for (int n = 0; n < users; ++n) {
    std::vector<Bytes> now = download(n, false);
    if (n == 13) {
      ASSERT_EQ(now.size(), stored.size());
      EXPECT_EQ(std::string(now[1].begin() + 13, now[1].begin() + 25), "abcdefghijkl");
      EXPECT_NE(now, before[n]);
    } else {
      EXPECT_EQ(now, before[n]) << "user program " << n;
    }
  }
  EXPECT_EQ(sim.ask(program_request(-1, false)), edit_before);
}

TEST_F(Numbered_Fixture, AProgramTheDeviceDoesNotHoldIsAnsweredWithCancel) {
  const int users = sim.device.state().user_programs();
  for (int number : {users, users + 1, 8000})
    for (bool closed : {false, true}) {
      SCOPED_TRACE(number);
      EXPECT_EQ(sim.ask(program_request(number, closed)), std::vector<Bytes>{cancel});
    }
  EXPECT_EQ(sim.ask(program_request(0, false, 77)), std::vector<Bytes>{cancel}) << "unknown ROM";
  EXPECT_EQ(sim.ask(program_request(users - 1, false)).size(), 8u);

  // An upload past the user bank is refused at its header and stores nothing.
  std::vector<Bytes> beyond = renamed_for(users, true);
  EXPECT_EQ(sim.ask(beyond[0]), std::vector<Bytes>{cancel});
  for (std::size_t k = 1; k < beyond.size(); ++k) EXPECT_TRUE(sim.ask(beyond[k]).empty());
  sim.ask(eof());
  EXPECT_EQ(sim.device.uploads_stored(), 0);
}

TEST_F(Numbered_Fixture, TheCancelFaultRefusesNumberedRequestsOnly) {
  Sim_Faults f;
  f.cancel_numbered_requests = true;
  sim.device.set_faults(f);
  EXPECT_EQ(sim.ask(program_request(3, false)), std::vector<Bytes>{cancel});
  EXPECT_EQ(sim.ask(program_request(3, true)), std::vector<Bytes>{cancel});
  EXPECT_EQ(sim.ask(program_request(-1, false)).size(), 8u);
}

}  // namespace
