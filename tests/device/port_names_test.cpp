// Connecting to the ports saved by name, with the port lists in another
// order than when they were saved, and keeping the built-in simulated
// synthesizer apart: through the loopback driver, with the manual clock.

#include "device/Port_Names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Device_Test_Env.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Builtin_Port.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "sim/Sim_Loopback.h"
#include "support/Owner.h"
#include "support/Troubled_Driver.h"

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

// Port lists (outputs and inputs alike): 0 "Keyboard", 1 the built-in
// synthesizer, 2 "Synth A", 3 "Synth B"; a simulated device of id 0 behind
// each synthesizer port, all on the manual clock.
class Port_Names_Test : public ::testing::Test {
 protected:
  static constexpr int keyboard = 0, builtin = 1, synth_a = 2, synth_b = 3;

  void SetUp() override {
    driver = Loopback_Driver::create();
    keyboard_port = driver->add_port_pair("Keyboard");
    builtin_sim = Sim_Loopback::install(*driver);
    sim_a = std::make_unique<Sim_Loopback>(driver->add_port_pair("Synth A"));
    sim_b = std::make_unique<Sim_Loopback>(driver->add_port_pair("Synth B"));
    for (Sim_Loopback* s : {builtin_sim.get(), sim_a.get(), sim_b.get()}) s->run_on(env.clock);
    link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{driver.get()}, &env.clock);
    link->set_input_handler([this] {
      Midi_Link::Input_Entry entry;
      while (link->read_input(entry))
        if (entry.sysex) dispatch_sysex(entry.bytes, entry.length);
    });
    owner().set_transport(Process::lent(link.get()));
    env.rec.dialog_shown = true;  // identification stops before synchronisation
  }
  void TearDown() override {
    owner().end_device();
    owner().end_config_store();
    owner().end_transport();
    link.reset();
  }

  // A configuration for device 0 as saved before: positions and names.
  void save_config(int out, int in, int ctrl, const std::vector<std::string>& names) {
    Config_Store store(0);
    store.set(Option::output_port, out);
    store.set(Option::input_port, in);
    store.set(Option::controller_port, ctrl);
    const char* keys[] = {Side_Key::output_port_name, Side_Key::input_port_name,
                          Side_Key::controller_port_name};
    for (std::size_t i = 0; i < names.size(); ++i)
      if (!names[i].empty()) store.side().set(keys[i], names[i]);
    store.set_synchronised(true);
    directory = store.directory();
  }
  void start() {
    owner().set_config_store(std::make_unique<Config_Store>(-1));
    owner().replace_device();
    pxk->connect(true, cfg->get(Option::device_id));
    env.clock.advance(1.0);
  }
  std::size_t received(Sim_Loopback& s) { return s.device().received_messages().size(); }

  Device_Env env;
  std::unique_ptr<Loopback_Driver> driver;
  std::shared_ptr<Loopback_Peer_Port> keyboard_port;
  std::unique_ptr<Sim_Loopback> builtin_sim, sim_a, sim_b;
  std::unique_ptr<Midi_Link> link;
  std::string directory;
};

TEST_F(Port_Names_Test, SavedNamesFindTheirPortsWhereverTheyAreListedToday) {
  // Saved when "Synth B" and the keyboard were at positions 1 and 2.
  save_config(builtin, builtin, synth_a, {"Synth B", "Synth B", "Keyboard"});
  start();
  EXPECT_EQ(link->output_port(), synth_b);
  EXPECT_EQ(link->input_port(), synth_b);
  EXPECT_EQ(link->controller_port(), keyboard);
  EXPECT_EQ(cfg->get(Option::output_port), synth_b);
  EXPECT_EQ(cfg->get(Option::controller_port), keyboard);
  EXPECT_EQ(pxk->identity().family(), 516) << "the device behind the named port answered";
  EXPECT_GT(received(*sim_b), 0u);
  EXPECT_EQ(received(*sim_a), 0u);
  EXPECT_EQ(received(*builtin_sim), 0u);
  EXPECT_FALSE(env.rec.called("show_open_device_dialog()"));
}

// A saved port of a system that lists nothing today says why it is
// missing; one of another system does not.
TEST_F(Port_Names_Test, AMissingPortOfASystemThatListsNothingSaysWhy) {
  Troubled_Driver jack;
  jack.said = {"JACK: the JACK server does not answer."};
  link = std::make_unique<Midi_Link>(std::vector<Midi_Driver*>{&jack, driver.get()}, &env.clock);
  owner().set_transport(Process::lent(link.get()));
  save_config(-1, -1, -1, {"JACK: synth:in", "ALSA: synth:out"});
  owner().set_config_store(std::make_unique<Config_Store>(0));
  const Port_Names::Lookup lookup = Port_Names::resolve_saved_ports();
  EXPECT_EQ(lookup.messages,
            (std::vector<std::string>{
                "MIDI port 'JACK: synth:in' not found. JACK: the JACK server does not answer.",
                "MIDI port 'ALSA: synth:out' not found."}));
  EXPECT_TRUE(lookup.device_port_missing);
  owner().end_transport();
  link.reset();
}

TEST_F(Port_Names_Test, AMissingDevicePortMeansNoConnectionAndSaysWhichIsMissing) {
  save_config(builtin, builtin, -1, {"JACK: gone:in", "JACK: gone:out"});
  const auto before = files_of(directory);
  start();
  EXPECT_FALSE(link->output_open());
  EXPECT_FALSE(link->input_open());
  EXPECT_EQ(received(*builtin_sim), 0u) << "the old position leads to the built-in synthesizer";
  EXPECT_EQ(cfg->get(Option::output_port), -1);
  EXPECT_EQ(cfg->get(Option::input_port), -1);
  EXPECT_TRUE(env.rec.called("show_open_device_dialog()"));
  EXPECT_TRUE(env.rec.called(
      "status(MIDI port 'JACK: gone:in' not found.  MIDI port 'JACK: gone:out' not found.)"));
  EXPECT_TRUE(env.rec.called(
      "set_device_info(MIDI port 'JACK: gone:in' not found.\nMIDI port 'JACK: gone:out' not "
      "found.)"));
  EXPECT_TRUE(env.rec.starting_with("send").empty());

  // Leaving without a synchronisation writes nothing, and the names stay.
  owner().end_device();
  EXPECT_EQ(files_of(directory), before);
}

TEST_F(Port_Names_Test, OldPositionsAreUsedOnceAndGainNamesButNeverReachTheBuiltInSynth) {
  // A file written before names were kept, pointing at the built-in synth.
  save_config(builtin, builtin, -1, {});
  start();
  EXPECT_FALSE(link->output_open());
  EXPECT_EQ(received(*builtin_sim), 0u);
  EXPECT_TRUE(env.rec.called("show_open_device_dialog()"));
  owner().end_device();

  // Pointing at "Synth A": used as it is, and saved with the names.
  save_config(synth_a, synth_a, keyboard, {});
  env.rec.calls.clear();
  start();
  EXPECT_EQ(link->output_port(), synth_a);
  EXPECT_EQ(pxk->identity().family(), 516);
  cfg->set_synchronised(true);  // as a completed synchronisation does
  owner().end_device();         // saves the store, with the names
  Config_Store back(0);
  EXPECT_EQ(back.side().get(Side_Key::output_port_name), "Synth A");
  EXPECT_EQ(back.side().get(Side_Key::input_port_name), "Synth A");
  EXPECT_EQ(back.side().get(Side_Key::controller_port_name), "Keyboard");
}

TEST_F(Port_Names_Test, AMissingControllerIsReportedButTheDeviceIsConnected) {
  save_config(synth_a, synth_a, keyboard, {"Synth A", "Synth A", "USB Keys"});
  start();
  EXPECT_EQ(link->output_port(), synth_a);
  EXPECT_FALSE(link->controller_open());
  EXPECT_TRUE(env.rec.called("status(MIDI port 'USB Keys' not found.)"));
  EXPECT_FALSE(env.rec.called("show_open_device_dialog()"));
  EXPECT_EQ(pxk->identity().family(), 516);

  // Saved again: the absent keyboard is still wanted next time.
  cfg->set_synchronised(true);
  owner().end_device();
  Config_Store back(0);
  EXPECT_EQ(back.side().get(Side_Key::controller_port_name), "USB Keys");
}

TEST_F(Port_Names_Test, PortsChosenInTheDialogAreRecordedByName) {
  save_config(synth_a, synth_a, keyboard, {"Synth A", "Synth A", "Keyboard"});
  start();
  // The dialog opens "Synth B" and stores the positions; the controller is
  // deselected in the preferences.
  ASSERT_TRUE(link->open_output(synth_b));
  ASSERT_TRUE(link->open_input(synth_b));
  cfg->set(Option::output_port, link->output_port());
  cfg->set(Option::input_port, link->input_port());
  link->open_controller(keyboard);  // choosing the open one closes it
  cfg->set(Option::controller_port, -1);
  cfg->set_synchronised(true);
  owner().end_device();
  Config_Store back(0);
  EXPECT_EQ(back.side().get(Side_Key::output_port_name), "Synth B");
  EXPECT_EQ(back.side().get(Side_Key::input_port_name), "Synth B");
  EXPECT_FALSE(back.side().has(Side_Key::controller_port_name));
}

// The user picks the built-in synthesizer in the dialog while the store of a
// real device 0 is in use: once it answers, its own store takes over, so
// that nothing of the real device is read or written.
TEST_F(Port_Names_Test, TheBuiltInSynthChosenByNameGetsItsOwnStore) {
  for (int asked : {0, 127}) {
    save_config(synth_a, synth_a, -1, {"Synth A", "Synth A"});
    owner().set_config_store(std::make_unique<Config_Store>(0));
    const std::string real_dir = cfg->directory();
    owner().replace_device();
    ASSERT_TRUE(link->open_output(builtin));
    ASSERT_TRUE(link->open_input(builtin));
    pxk->inquire(asked);
    env.clock.advance(1.0);
    EXPECT_EQ(pxk->identity().family(), 516) << asked;
    ASSERT_NE(cfg, nullptr);
    EXPECT_TRUE(cfg->builtin_synth()) << asked;
    EXPECT_EQ(std::string(cfg->directory()), real_dir + "/" + Config_Store::builtin_synth_folder);
    EXPECT_EQ(cfg->get(Option::device_id), 0);
    owner().end_device();
  }
}

}  // namespace
