// The saved ports found by name over a real JACK server: while the server is
// not running the saved positions lead elsewhere (to the built-in simulated
// synthesizer), so nothing is connected and the program says which port is
// missing; with the server back and the ports listed in another order, the
// named ports are the ones opened.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Jack_Rig.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "midi/Rtmidi_Driver.h"
#include "sim/Sim_Loopback.h"
#include "support/Owner.h"

namespace {

std::map<std::string, std::string> files_of(const std::string& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    files[entry.path().string()] = s.str();
  }
  return files;
}

class Port_Names_Jack_Test : public Jack_Rig<> {
 protected:
  void SetUp() override {
    Jack_Rig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Two devices of the same id: only the ports tell them apart.
    start_simulator("tsr-names-b-", {"--device-id", "3", "--log"});
    ASSERT_TRUE(sim.wait_for("tessaran-sim: ready", 10.0));
    other_client = "tsr-names-a-" + std::to_string(getpid());
    ASSERT_TRUE(
        other.start({"--system", "jack", "--client", other_client, "--device-id", "3", "--log"},
                    tmp.path() + "/other.log"));
    ASSERT_TRUE(other.wait_for("tessaran-sim: ready", 10.0));
  }
  void TearDown() override {
    other.stop();
    Jack_Rig::TearDown();
  }

  Sim_Process other;
  std::string other_client;
};

TEST_F(Port_Names_Jack_Test, NoServerNoConnectionThenTheNamedPortsInAnotherOrder) {
  // Today's JACK names and positions of both simulators.
  int b_out = -1, b_in = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(b_out, b_in));
  const int a_out = port_index(driver->output_names(), other_client, ":in");
  const int a_in = port_index(driver->input_names(), other_client, ":out");
  ASSERT_GE(a_out, 0);
  ASSERT_GE(a_in, 0);
  const std::string b_out_name = driver->output_names()[b_out];
  const std::string b_in_name = driver->input_names()[b_in];
  owner().end_transport();
  link.reset();
  driver.reset();

  // Device 3's configuration, saved when "b" was listed where "a" is now.
  std::string dir;
  {
    Config_Store saved(3);
    saved.set(Option::output_port, a_out);
    saved.set(Option::input_port, a_in);
    saved.side().set(Side_Key::output_port_name, b_out_name);
    saved.side().set(Side_Key::input_port_name, b_in_name);
    saved.set_synchronised(true);
    dir = saved.directory();
  }
  // What synchronising device 3 left: its caches.
  for (const char* name : {"n_prs_0_3", "n_set_0_3"}) std::ofstream(dir + "/" + name) << name;
  const auto files_before = files_of(dir);

  {
    // The server is not running: the editor sees no JACK port, and the
    // built-in synthesizer sits at position 0, where the saved positions
    // may point.
    const std::string server = std::getenv("JACK_DEFAULT_SERVER");
    setenv("JACK_DEFAULT_SERVER", (server + "-not-running").c_str(), 1);
    Rtmidi_Driver no_jack("tessaran", {"jack"});
    EXPECT_TRUE(no_jack.output_names().empty());
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    std::unique_ptr<Loopback_Driver> loopback = Loopback_Driver::create();
    std::unique_ptr<Sim_Loopback> builtin = Sim_Loopback::install(*loopback);
    builtin->start_on_open();
    Midi_Link offline(std::vector<Midi_Driver*>{&no_jack, loopback.get()});
    owner().set_transport(Process::lent(&offline));

    owner().set_config_store(std::make_unique<Config_Store>(-1));
    owner().replace_device();
    pxk->connect(true, cfg->get(Option::device_id));
    run_until([] { return false; }, 0.8);  // past the inquiry's wait
    EXPECT_FALSE(offline.output_open());
    EXPECT_FALSE(offline.input_open());
    {
      auto lock = builtin->lock();
      EXPECT_TRUE(builtin->device().received_messages().empty())
          << "the built-in synthesizer was reached";
    }
    EXPECT_TRUE(rec.called("show_open_device_dialog()"));
    const std::string message = "MIDI port '" + b_out_name + "' not found.";
    EXPECT_EQ(message.find("MIDI port 'JACK: tsr-names-b-"), 0u) << message;
    EXPECT_TRUE(rec.called("status(" + message + "  MIDI port '" + b_in_name + "' not found.)"));
    EXPECT_TRUE(
        rec.called("set_device_info(" + message + "\nMIDI port '" + b_in_name + "' not found.)"));

    // The user closes the program.
    owner().end_device();  // and the configuration store
    owner().end_transport();
  }
  EXPECT_EQ(files_of(dir), files_before) << "a file of the device was written";

  // The server runs again, the ports in today's order: "b" by its name.
  rec.calls.clear();
  int unused_out = -1, unused_in = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(unused_out, unused_in));
  owner().set_config_store(std::make_unique<Config_Store>(-1));
  owner().replace_device();
  pxk->connect(true, cfg->get(Option::device_id));
  EXPECT_EQ(link->output_port(), b_out);
  EXPECT_EQ(link->input_port(), b_in);
  EXPECT_EQ(cfg->get(Option::output_port), b_out);
  EXPECT_EQ(cfg->get(Option::input_port), b_in);
  EXPECT_FALSE(rec.called("show_open_device_dialog()"));
  // The inquiry for device 3 reached "b" only (a JACK connection made a
  // moment ago may miss the first message; "b" then hears the second).
  const std::string inquiry = "F0 7E 03 06 01 F7";
  EXPECT_TRUE(sim.wait_for(inquiry, 5.0)) << sim.output();
  EXPECT_EQ(other.output().find(inquiry), std::string::npos) << other.output();
}

}  // namespace
