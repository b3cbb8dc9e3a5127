// tessaran-sim as a separate program on a private JACK server, reached
// through the transport's RtMidi driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Sim_Process.h"
#include "midi/Rtmidi_Driver.h"
#include "support/Temp_Dir.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(Sim_Jack, AnswersAnInquiryThroughARealMidiServer) {
  if (!std::getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "no private JACK server";
  // The process id in the client name keeps the port lookup from matching a simulator started by
  // another test process.
  const std::string client = "tsim-e2e-" + std::to_string(getpid());
  Temp_Dir tmp;
  Sim_Process sim;
  sim.start({"--system", "jack", "--client", client, "--device-id", "5", "--model", "15"},
            tmp.path() + "/sim.log");
  ASSERT_TRUE(sim.started());
  ASSERT_TRUE(sim.wait_for("ready", 10.0)) << sim.output();

  Rtmidi_Driver driver("tessaran-e2e", {"jack"});
  // Directions cross over: the simulator's ":in" port is an output for this driver, and its ":out"
  // port an input.
  const int to_device = port_index(driver.output_names(), client, ":in");
  const int from_device = port_index(driver.input_names(), client, ":out");
  ASSERT_GE(to_device, 0);
  ASSERT_GE(from_device, 0);
  std::string error;
  // The input is opened before anything is sent, so no inquiry goes out without a listener for its
  // answer.
  auto in = driver.open_input(from_device, error);
  ASSERT_TRUE(in) << error;
  auto out = driver.open_output(to_device, error);
  ASSERT_TRUE(out) << error;

  const uint8_t inquiry[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  std::vector<uint8_t> reply;
  uint8_t buf[1024];
  std::size_t n = 0;
  // JACK connects the ports asynchronously; ask again until the answer comes.
  const auto end = Clock::now() + std::chrono::seconds(10);
  auto next_ask = Clock::now();
  // An answer may arrive in pieces; the loop ends at a trailing F7 or after ten seconds.
  while (Clock::now() < end && (reply.empty() || reply.back() != 0xF7)) {
    // Once any byte has arrived no further inquiry is sent.
    if (Clock::now() >= next_ask && reply.empty()) {
      ASSERT_TRUE(out->write(inquiry, sizeof inquiry, error)) << error;
      next_ask = Clock::now() + std::chrono::milliseconds(200);
    }
    while (in->read(buf, sizeof buf, n)) reply.insert(reply.end(), buf, buf + n);
    std::this_thread::yield();
  }
  // Device id 5 comes back as the third byte, and model 15 as 0F 00, low seven bits first.
  const std::vector<uint8_t> expected_start = {0xF0, 0x7E, 0x05, 0x06, 0x02,
                                               0x18, 0x04, 0x04, 0x0F, 0x00};
  // At least 15, not exactly: repeated inquiries can each be answered, leaving more than one reply
  // in the buffer.
  ASSERT_GE(reply.size(), 15u) << sim.output();
  EXPECT_EQ(std::vector<uint8_t>(reply.begin(), reply.begin() + 10), expected_start);
  EXPECT_EQ(reply[14], 0xF7);
}

}  // namespace
