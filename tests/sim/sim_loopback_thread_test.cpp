// The built-in synthesizer in real time, as the program runs it: its thread
// exists only once the editor opens its port, and what it delivers later
// (replies paced like a MIDI line) still arrives.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "midi/Loopback_Driver.h"
#include "sim/Sim_Loopback.h"
#include "sim_messages.h"

namespace {

TEST(Sim_Loopback_Thread, StartsWhenItsPortIsOpenedAndDeliversWhatIsDueLater) {
  std::unique_ptr<Loopback_Driver> driver = Loopback_Driver::create();
  driver->add_port_pair("Other");
  Sim_Config config;
  config.timing.line_rate = true;
  config.timing.processing_delay = 0.05;  // every reply is due well after its request
  std::unique_ptr<Sim_Loopback> sim = Sim_Loopback::install(*driver, config);
  sim->start_on_open();
  EXPECT_FALSE(sim->running());

  std::string error;
  auto other = driver->open_input(0, error);  // another port: nothing starts
  ASSERT_TRUE(other);
  EXPECT_FALSE(sim->running());

  const auto names = driver->output_names();
  const int port = static_cast<int>(std::find(names.begin(), names.end(), sim_builtin_port_name) -
                                    names.begin());
  auto in = driver->open_input(port, error);
  ASSERT_TRUE(in) << error;
  EXPECT_TRUE(sim->running());
  auto out = driver->open_output(port, error);
  ASSERT_TRUE(out) << error;

  // Each reply is due 50 ms after its request: the thread, asleep until
  // then, delivers it without anything else happening meanwhile.
  for (const Bytes& m : {inquiry(127), hw_request()}) {
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(out->write(m.data(), m.size(), error)) << error;
    std::size_t early = 0;
    {
      uint8_t probe[2048];
      EXPECT_FALSE(in->read(probe, sizeof probe, early)) << "not due yet";
    }
    uint8_t buffer[2048];
    std::size_t n = 0;
    bool got = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < deadline) {
      got = in->read(buffer, sizeof buffer, n);
      if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(got) << "no reply";
    EXPECT_EQ(buffer[0], 0xF0);
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(40));
  }
  sim->stop();
  EXPECT_FALSE(sim->running());
}

}  // namespace
