/*
 * Runs the simulator behind a loopback port pair and talks to it only through driver streams, as
 * an editor would. Opening installs the simulator on the driver, ties it to a hand-moved clock and
 * finds its port by name; tests then write requests and drain the replies. No real time passes:
 * paced replies come out when a test advances the clock.
 */
#include "sim/Sim_Loopback.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Manual_Clock.h"
#include "midi/Loopback_Driver.h"
#include "sim_messages.h"

namespace {

// The editor's side of the built-in port pair, opened through the driver
// the way the transport opens it.
struct Loopback_Fixture : ::testing::Test {
  // Members are destroyed in reverse order, so the streams go first, then the simulator, and the
  // clock and driver it was set up with go last.
  std::unique_ptr<Loopback_Driver> driver = Loopback_Driver::create();
  Manual_Clock clock;
  std::unique_ptr<Sim_Loopback> sim;
  std::unique_ptr<Midi_Out_Stream> out;
  std::unique_ptr<Midi_In_Stream> in;

  void open(const Sim_Config& config = Sim_Config()) {
    sim = Sim_Loopback::install(*driver, config);
    sim->run_on(clock);
    auto names = driver->output_names();
    auto it = std::find(names.begin(), names.end(), sim_builtin_port_name);
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_NE(it, names.end());
    std::string error;
    out = driver->open_output(static_cast<int>(it - names.begin()), error);
    in = driver->open_input(static_cast<int>(it - names.begin()), error);
    ASSERT_TRUE(out && in) << error;
  }
  void write(const Bytes& m) {
    std::string error;
    ASSERT_TRUE(out->write(m.data(), m.size(), error)) << error;
  }
  std::vector<Bytes> read_all() {
    std::vector<Bytes> got;
    // Large enough for a whole 1607-byte dump, well above any single packet of it.
    uint8_t buffer[2048];
    std::size_t n = 0;
    while (in->read(buffer, sizeof buffer, n)) got.emplace_back(buffer, buffer + n);
    return got;
  }
};

TEST_F(Loopback_Fixture, BuiltInPortAnswersTheInquiryAsAProteus2000WithComposer) {
  open();
  write(inquiry(127));
  auto got = read_all();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(u14(got[0], 8), 3);
  write(hw_request());
  got = read_all();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0][9], 1);
  EXPECT_EQ(u14(got[0], 11), 4);
}

TEST_F(Loopback_Fixture, TimedRepliesArriveAsTheClockAdvances) {
  Sim_Config config;
  config.timing.line_rate = true;
  open(config);
  write(edit_buffer_request(false));
  EXPECT_TRUE(read_all().empty());
  // The request (12 bytes) and the whole dump (1607 bytes) at 320 µs a
  // byte: the last packet is out at 518.08 ms.
  clock.advance(0.517);
  // The first read empties the input, so the total has to carry over to the second.
  std::size_t total = 0;
  for (const Bytes& m : read_all()) total += m.size();
  EXPECT_LT(total, 1607u);
  clock.advance(0.002);
  for (const Bytes& m : read_all()) total += m.size();
  EXPECT_EQ(total, 1607u);
}

TEST_F(Loopback_Fixture, RecordShowsTheEditorsBytes) {
  open();
  // −5 is sent as 16384 − 5 = 16379, that is 7B 7F.
  write(param(1411, -5));
  // Held to the end of the test, so both looks at the record happen under the same lock.
  auto lock = sim->lock();
  ASSERT_EQ(sim->device().received_messages().size(), 1u);
  EXPECT_EQ(sim->device().received_messages()[0], param(1411, -5));
}

}  // namespace
