#pragma once

// A fixture for the editor talking to tessaran-sim over a private JACK
// server: a configuration folder of the test's own, the simulator, the
// editor's transport with the device's replies going to the dispatcher, the
// editor's timeouts kept in step with the wall clock, and the owner of the
// process objects, which ends what it holds at the end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Sim_Process.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Midi_Link.h"
#include "midi/Rtmidi_Driver.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

template <typename UI = Recording_UI>
class Jack_Rig : public ::testing::Test {
 protected:
  using Wall = std::chrono::steady_clock;

  // A test's SetUp calls this first and returns when IsSkipped() or
  // HasFatalFailure().
  void SetUp() override {
    if (!std::getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "no private JACK server";
    if (!Sim_Process::built()) GTEST_SKIP() << "tessaran-sim was not built";
    // The configuration lives in a folder of the test's own.
    setenv("HOME", tmp.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmp.path() + "/xdg").c_str(), 1);
    old_cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
    attach_screen(&rec);
    process.set_scheduler(&clock);
  }
  void TearDown() override {
    process.end_device();  // and the configuration store
    process.end_transport();
    link.reset();
    driver.reset();
    sim.stop();
    attach_screen(nullptr);
    process.set_scheduler(nullptr);
    exchange().request_pending = exchange().reply_received = exchange().cancel_requested = false;
    if (old_cwd) {
      (void)!chdir(old_cwd);
      std::free(old_cwd);
      old_cwd = nullptr;
    }
  }

  // Starts the simulator on JACK as client stem<pid>, with the test's own
  // arguments after the client name; its output goes to sim_log.
  void start_simulator(const std::string& stem, const std::vector<std::string>& args) {
    client = stem + std::to_string(getpid());
    std::vector<std::string> all = {"--system", "jack", "--client", client};
    all.insert(all.end(), args.begin(), args.end());
    sim_log = tmp.path() + "/sim.log";
    ASSERT_TRUE(sim.start(all, sim_log)) << "tessaran-sim could not be started";
  }

  // Waits for the simulator's ports and opens the editor's transport on
  // JACK, the device's SysEx going to the dispatcher. Call it through
  // ASSERT_NO_FATAL_FAILURE.
  void open_link(int& out_port, int& in_port) {
    // The simulator says "ready" once its ports exist; the server may take a
    // moment longer to list them.
    sim.wait_for("tessaran-sim: ready", 10.0);
    out_port = in_port = -1;
    const auto deadline = Wall::now() + std::chrono::seconds(10);
    for (;;) {
      driver = std::make_unique<Rtmidi_Driver>("tessaran", std::vector<std::string>{"jack"});
      out_port = port_index(driver->output_names(), client, ":in");
      in_port = port_index(driver->input_names(), client, ":out");
      if ((out_port >= 0 && in_port >= 0) || Wall::now() >= deadline) break;
      std::this_thread::yield();
    }
    ASSERT_GE(out_port, 0) << "the simulator's input port did not appear";
    ASSERT_GE(in_port, 0) << "the simulator's output port did not appear";
    link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()});
    process.set_transport(Process::lent(link.get()));
    link->set_input_handler([this] {
      Midi_Link::Input_Entry entry;
      while (link->read_input(entry))
        if (entry.sysex) dispatch_sysex(entry.bytes, entry.length);
    });
  }

  // Runs the editor's timeouts in step with the wall clock (the transport's
  // own thread moves the bytes) until done() holds or seconds have passed.
  template <typename Predicate>
  bool run_until(Predicate done, double seconds) {
    const auto start = Wall::now();
    const double base = clock.now();
    while (!done()) {
      const double elapsed = std::chrono::duration<double>(Wall::now() - start).count();
      if (elapsed > seconds) return false;
      if (base + elapsed > clock.now() + 0.001) clock.advance(base + elapsed - clock.now());
      std::this_thread::yield();
    }
    return true;
  }

  Temp_Dir tmp;
  char* old_cwd = nullptr;
  std::string client;
  std::string sim_log;  // what the simulator printed: its ports and every message
  Sim_Process sim;
  UI rec;
  Manual_Clock clock;
  std::unique_ptr<Rtmidi_Driver> driver;
  std::unique_ptr<Midi_Link> link;
  Process process;
};
