// Connecting to and identifying the simulated synthesizer through the
// loopback driver, with the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Device_Test_Env.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/Emu_Messages.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Reply_Timer.h"
#include "support/Owner.h"

// The fault key that silences the simulator's answer to the device inquiry.
int sim_inquiry_key();

namespace {

using Bytes = std::vector<uint8_t>;

std::string hex(const Bytes& b) { return sysex_hex(b.data(), b.size()); }

std::vector<std::string> hex_all(const std::vector<Bytes>& messages) {
  std::vector<std::string> out;
  for (const Bytes& m : messages) out.push_back(hex(m));
  return out;
}

Sim_Config sim_with_id(int id) {
  Sim_Config c;
  c.device_id = id;
  return c;
}

class Identify_Sim_Test : public ::testing::Test {
 protected:
  void TearDown() override {
    owner().end_device();  // destroys the configuration store as well
    owner().end_config_store();
  }
  // A store for id whose two device ports point at the simulator.
  void configure(int id, bool ports = true) {
    owner().set_config_store(std::make_unique<Config_Store>(id));
    if (ports) {
      cfg->set(Option::output_port, 0);
      cfg->set(Option::input_port, 0);
    }
  }
  bool identified() { return pxk && pxk->identity().rom(0) != nullptr; }

  Device_Env env;
};

TEST_F(Identify_Sim_Test, ConnectOpensTheConfiguredPortsAndIdentifiesTheDevice) {
  Sim_Rig rig(env);
  configure(0);
  env.rec.dialog_shown = true;  // stop before synchronisation
  owner().replace_device();
  pxk->connect(true, 0);
  ASSERT_TRUE(env.clock.advance_until([&] { return identified(); }, 1.0));
  env.clock.advance(0.1);

  EXPECT_TRUE(env.rec.called("select_output_port(0)"));
  EXPECT_TRUE(env.rec.called("select_input_port(0)"));
  EXPECT_FALSE(env.rec.called("show_open_device_dialog()"));
  EXPECT_EQ(pxk->identity().family(), 516);
  EXPECT_EQ(pxk->identity().member(), 3);
  EXPECT_EQ(std::string(pxk->identity().os_version()), "2.20");
  EXPECT_EQ(pxk->identity().device_id(), 0);
  EXPECT_EQ(rig.link->device_id(), 0);
  ASSERT_EQ(pxk->identity().rom_count(), 1);
  EXPECT_EQ(pxk->identity().rom(1)->name(), "Composer");

  // Inquiry twice, the packet delay with the device id, then (0.1 s later)
  // the hardware configuration request.
  const std::string delay = hex(Build::parameter(0, 405, cfg->get(Option::packet_delay)));
  EXPECT_EQ(hex_all(rig.take_received()),
            (std::vector<std::string>{"F07E000601F7", "F07E000601F7", delay, "F0180F00550AF7"}));

  const ROM* composer = pxk->identity().rom(1);
  char text[200];
  snprintf(text, sizeof text, "Proteus 2000 (2.20) with 1 ROM:\n * Composer: %d instr, %d prgs",
           composer->get_attribute(2), composer->get_attribute(1));
  EXPECT_TRUE(env.rec.called(std::string("set_device_info(") + text + ")"));
  EXPECT_TRUE(env.rec.called("activate_open_button()"));
  EXPECT_FALSE(pxk->names().started());
  EXPECT_FALSE(exchange().request_pending);
}

TEST_F(Identify_Sim_Test, ABroadcastInquiryAdoptsTheFirstDeviceThatAnswers) {
  Sim_Rig rig(env, sim_with_id(5));
  configure(-1);
  env.rec.dialog_shown = true;
  owner().replace_device();
  pxk->connect(true, -1);
  ASSERT_TRUE(env.clock.advance_until([&] { return identified(); }, 1.0));

  const auto received = hex_all(rig.take_received());
  ASSERT_GE(received.size(), 4u);
  EXPECT_EQ(received[0], "F07E7F0601F7");
  EXPECT_EQ(received[1], "F07E7F0601F7");
  EXPECT_EQ(received.back(), "F0180F05550AF7");  // the adopted id in every E-mu message
  EXPECT_EQ(pxk->identity().device_id(), 5);
  EXPECT_EQ(rig.link->device_id(), 5);
  EXPECT_TRUE(env.rec.called("set_dialog_device_id(5)"));
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->get(Option::device_id), 5);  // a store of the device's own
}

// Every 0.6 s without a valid reply the inquiry goes out again; after the
// third try the user hears what answered, if anything, and "Open device..."
// shows the dialog with the same text.
TEST_F(Identify_Sim_Test, NoValidReplyIsAskedAgainThenTheUserChooses) {
  struct Case {
    const char* what;
    int asked;
    Sim_Config sim;
    const char* text;
  };
  Sim_Config other_device = sim_with_id(5);  // a device 5 whose reply says 6
  other_device.faults.inquiry_device_id = 6;
  Sim_Config other_family;
  other_family.faults.inquiry_family = 515;
  Sim_Config silent;
  silent.faults.silent_to.insert(sim_inquiry_key());
  const Case cases[] = {
      {"answered by another device", 5, other_device,
       "The device inquiry for SysEx id 5 was answered by the device with id 6 (3 tries).\nSet "
       "the SysEx device id on the device to 5, or choose 6 as the ID in the Open device "
       "dialog."},
      {"another family", 0, other_family,
       "The device inquiry was answered by a device that is not of the Proteus 2000 family "
       "(family code 515, 3 tries).\nCheck that the MIDI ports chosen are the ones your E-mu "
       "device is connected to."},
      {"no answer", 0, silent,
       "The device did not answer the device inquiry after 3 tries.\nCheck that it is switched "
       "on, that its MIDI cables go both ways and that the MIDI ports chosen are the ones it is "
       "connected to; its SysEx device id must be 0."},
  };
  for (const Case& c : cases) {
    Device_Env local;
    Sim_Rig rig(local, c.sim);
    owner().set_config_store(std::make_unique<Config_Store>(c.asked));
    ASSERT_TRUE(rig.open_ports());
    PXK* device = &local.process.replace_device();
    local.rec.answers = {1};  // "Open device..."
    device->inquire(c.asked);
    const std::string inquiry = hex(Build::device_inquiry(c.asked));
    local.clock.advance(0.59);
    EXPECT_EQ(hex_all(rig.take_received()), (std::vector<std::string>{inquiry, inquiry})) << c.what;
    local.clock.advance(0.02);
    EXPECT_EQ(rig.take_received().size(), 2u) << c.what << ": the second try";
    local.clock.advance(1.17);
    EXPECT_TRUE(local.rec.starting_with("choice(").empty()) << c.what;
    local.clock.advance(0.02);
    EXPECT_EQ(local.rec.starting_with("choice("),
              std::vector<std::string>{std::string("choice(") + c.text + "|Retry|Open device...|)"})
        << c.what;
    EXPECT_TRUE(local.rec.called("show_open_device_dialog()")) << c.what;
    EXPECT_TRUE(local.rec.called(std::string("set_device_info(") + c.text + ")")) << c.what;
    EXPECT_EQ(device->identity().family(), -1) << c.what;
    EXPECT_FALSE(device->identity().inquiry_pending()) << c.what;
    EXPECT_EQ(device->identity().rom(0), nullptr) << c.what;
    // Three tries of two inquiries, then nothing more: the user chooses.
    local.clock.advance(3.0);
    const auto sent = hex_all(rig.take_received());
    EXPECT_EQ(sent, (std::vector<std::string>{inquiry, inquiry})) << c.what;
    local.process.end_device();
  }
}

TEST_F(Identify_Sim_Test, WithoutConfiguredPortsTheDialogIsShownAndNothingSent) {
  Sim_Rig rig(env);
  configure(0, false);
  owner().replace_device();
  pxk->connect(true, 0);
  EXPECT_TRUE(env.rec.called("show_open_device_dialog()"));
  env.clock.advance(1.0);
  EXPECT_TRUE(rig.take_received().empty());

  // Ports configured, but the user asked not to connect automatically.
  owner().end_device();
  env.rec.calls.clear();
  configure(0);
  owner().replace_device();
  pxk->connect(false, 0);
  EXPECT_TRUE(env.rec.called("show_open_device_dialog()"));
  EXPECT_FALSE(rig.link->output_open());
  env.clock.advance(1.0);
  EXPECT_TRUE(rig.take_received().empty());
}

TEST_F(Identify_Sim_Test, AStaleRequestDoesNotBlockIdentification) {
  Sim_Rig rig(env);
  configure(0);
  exchange().request_pending =
      true;  // left by a request the previous device object never saw answered
  owner().replace_device();
  pxk->connect(true, 0);
  EXPECT_TRUE(env.clock.advance_until([&] { return identified(); }, 1.0));
}

// The hardware configuration has no reply timer: when its reply is lost, a
// new inquiry of the same device object (the dialog's "Update") starts
// identification afresh instead of being blocked by the stale request.
TEST_F(Identify_Sim_Test, ALostHardwareConfigurationDoesNotBlockTheNextInquiry) {
  Sim_Config silent;
  silent.faults.silent_to.insert(Cmd::hardware_config_request);
  Sim_Rig rig(env, silent);
  configure(0);
  env.rec.dialog_shown = true;
  owner().replace_device();
  pxk->connect(true, 0);
  env.clock.advance(1.0);
  ASSERT_FALSE(identified());
  EXPECT_TRUE(exchange().request_pending);

  rig.sim.set_faults(Sim_Faults());
  pxk->inquire(0);
  EXPECT_TRUE(env.clock.advance_until([&] { return identified(); }, 1.0));
}

TEST_F(Identify_Sim_Test, AnExpiredReplyTimerFreesLaterRequests) {
  Sim_Config silent;
  silent.faults.silent_to.insert(Cmd::program_dump_request);
  Sim_Rig rig(env, silent);
  configure(0);
  env.rec.dialog_shown = true;
  owner().replace_device();
  pxk->connect(true, 0);
  ASSERT_TRUE(env.clock.advance_until([&] { return identified(); }, 1.0));
  rig.take_received();

  request_edit_buffer(0);
  EXPECT_TRUE(exchange().request_pending);
  EXPECT_TRUE(env.rec.called("block_main_input(1)"));
  const double wait = reply_timer_seconds(false, true, cfg->get(Option::packet_delay));
  env.clock.advance(wait - 0.01);
  EXPECT_FALSE(env.rec.called("alert(Device did not respond to our request.)"));
  env.clock.advance(0.02);
  EXPECT_TRUE(env.rec.called("alert(Device did not respond to our request.)"));
  EXPECT_TRUE(env.rec.called("block_main_input(0)"));
  EXPECT_FALSE(exchange().request_pending);
  EXPECT_TRUE(request_hardware_config());
  env.clock.advance(0.05);
  const auto received = hex_all(rig.take_received());
  EXPECT_EQ(received, (std::vector<std::string>{"F0180F005511027F7F0000F7", "F0180F00550AF7"}));
}

TEST_F(Identify_Sim_Test, RequestsFollowTheExchangeFlags) {
  Sim_Config silent;  // the edit buffer request stays outstanding
  silent.faults.silent_to.insert(Cmd::program_dump_request);
  Sim_Rig rig(env, silent);
  configure(0);
  ASSERT_TRUE(rig.open_ports());
  owner().replace_device();
  rig.link->store_device_id(0);

  // The edit-buffer request waits for its delay, and a second one while the
  // first is outstanding sends nothing.
  cfg->set(Option::closed_loop_download, 0);
  request_edit_buffer(90);
  env.clock.advance(0.08);
  EXPECT_TRUE(rig.take_received().empty());
  env.clock.advance(0.02);
  request_edit_buffer(0);
  env.clock.advance(0.01);
  EXPECT_EQ(hex_all(rig.take_received()), std::vector<std::string>{"F0180F005511047F7F0000F7"});

  // Hardware configuration and multisetup requests are refused while a
  // request is pending; names and patterns while a cancel is.
  exchange().request_pending = true;
  EXPECT_FALSE(request_hardware_config());
  EXPECT_FALSE(request_setup_dump());
  exchange().request_pending = false;
  exchange().cancel_requested = true;
  EXPECT_FALSE(request_name(1, 0, 0));
  EXPECT_FALSE(request_arp_dump(0, 0));
  env.clock.advance(0.01);
  EXPECT_TRUE(rig.take_received().empty());
  EXPECT_FALSE(exchange().request_pending);

  // Every inquiry clears the cancel.
  pxk->inquire(0);
  EXPECT_FALSE(exchange().cancel_requested);
  EXPECT_TRUE(request_name(1, 0, 0));
}

TEST_F(Identify_Sim_Test, CopySetupSendsTheCopyThenDeviceIdAndPacketDelay) {
  Sim_Rig rig(env, sim_with_id(3));
  configure(3);
  ASSERT_TRUE(rig.open_ports());
  rig.link->store_device_id(3);
  EXPECT_TRUE(copy_setup(3, -1));
  env.clock.advance(0.01);
  EXPECT_EQ(
      hex_all(rig.take_received()),
      (std::vector<std::string>{"F0180F03552C03007F7FF7", hex(Build::parameter(3, 388, 3)),
                                hex(Build::parameter(3, 405, cfg->get(Option::packet_delay)))}));
}

}  // namespace
