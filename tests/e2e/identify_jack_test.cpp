// The editor identifying the tessaran-sim program over a real JACK server:
// a configuration whose two device ports point at the simulator, the
// device object's automatic connection, and the device information shown.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Jack_Rig.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "support/Owner.h"
#include "support/Recording_UI.h"

namespace {

// The "Open device" dialog counts as shown, so identification ends with the
// device information and the "Open" button made active, and no
// synchronisation starts by itself.
class Dialog_UI : public Recording_UI {
 public:
  bool open_device_dialog_shown() override {
    Recording_UI::open_device_dialog_shown();
    return true;
  }
};

class Identify_Jack_Test : public Jack_Rig<Dialog_UI> {
 protected:
  void SetUp() override {
    Jack_Rig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    start_simulator("tsr-ident-", {"--device-id", "3", "--roms", "3,4", "--model", "15",
                                   "--revision", "1.07", "--log"});
  }
};

TEST_F(Identify_Jack_Test, TheEditorIdentifiesTheSimulatorAndShowsTheDeviceInformation) {
  int out_port = -1, in_port = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(out_port, in_port));

  // Start-up: a configuration for device 3 whose ports are the simulator's.
  owner().set_config_store(std::make_unique<Config_Store>(3));
  cfg->set(Option::output_port, out_port);
  cfg->set(Option::input_port, in_port);
  owner().replace_device();
  pxk->connect(true, 3);

  auto configured_now = [&] { return rec.called("activate_open_button()"); };
  bool configured = run_until(configured_now, 3.0);
  // A JACK connection made a moment ago may not carry the very first reply;
  // the user would press "Update" in the dialog, which inquires again.
  for (int attempt = 0; attempt < 2 && !configured; ++attempt) {
    std::fprintf(stderr, "no device information yet; inquiring again\n");
    pxk->inquire(3);
    configured = run_until(configured_now, 3.0);
  }
  std::string calls;
  for (const std::string& c : rec.calls) calls += c + "\n";
  ASSERT_TRUE(configured) << "no hardware configuration arrived; ports " << out_port << "/"
                          << in_port << ", family " << pxk->identity().family() << "\n"
                          << calls << "simulator:\n"
                          << sim.output();
  EXPECT_TRUE(rec.called("select_output_port(" + std::to_string(out_port) + ")"));
  EXPECT_TRUE(rec.called("select_input_port(" + std::to_string(in_port) + ")"));
  EXPECT_EQ(pxk->identity().family(), 516);
  EXPECT_EQ(pxk->identity().device_id(), 3);
  ASSERT_EQ(pxk->identity().rom_count(), 2);
  const ROM* audity = pxk->identity().rom(1);
  const ROM* composer = pxk->identity().rom(2);
  ASSERT_TRUE(audity && composer);
  const std::string text =
      "Proteus 2500 (1.07) with 2 ROMs:\n * Audity: " + std::to_string(audity->get_attribute(2)) +
      " instr, " + std::to_string(audity->get_attribute(1)) +
      " prgs\n * Composer: " + std::to_string(composer->get_attribute(2)) + " instr, " +
      std::to_string(composer->get_attribute(1)) + " prgs";
  EXPECT_TRUE(rec.called("set_device_info(" + text + ")")) << text;
  EXPECT_FALSE(rec.called("show_open_device_dialog()"));
}

}  // namespace
