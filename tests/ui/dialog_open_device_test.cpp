// The "Open device" dialog against the simulated synthesizer on the loopback
// driver, with the manual clock: ports chosen in the menus, identification,
// "Open", synchronisation.

#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Spinner.H>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "app/Config_Store.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "midi/Midi_Link.h"
#include "sim/Sim_Loopback.h"
// Last: the text display brings Xlib's macros.
#include <FL/Fl_Text_Display.H>
#include <FL/fl_draw.H>

#include "Screenshot.h"
#include "support/Owner.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Open_Device_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    fwd.open = &open;
    fwd.cache = &cache;
    fwd.sync = &sync_window;
    rig = std::make_unique<Sync_Rig>();
    attach_screen(&fwd);
    for (const std::string& name : midi->output_names()) open.add_output_port(name);
    for (const std::string& name : midi->input_names()) open.add_input_port(name);
  }
  void TearDown() override { rig.reset(); }

  // The parameter edits the device received for id.
  std::vector<int> parameter_values(int id) {
    std::vector<int> values;
    // Ids and values travel as two 7-bit halves, low half first: id 405 arrives as m[7] = 21 and
    // m[8] = 3 (21 + 3 * 128), the value 40 as 40 and 0. The length is tested first, so a short
    // message is never indexed past its end.
    for (const Bytes& m : rig->device().received_messages())
      if (m.size() == 12 && m[1] == 0x18 && m[4] == 0x55 && m[5] == 0x01 && m[6] == 0x02 &&
          m[7] + 128 * m[8] == id)
        values.push_back(m[9] + 128 * m[10]);
    return values;
  }

  Home_Guard home;
  Dialog_Test_UI fwd;
  Open_Device_Dialog open;
  Cache_Dialog cache;
  Sync_Window sync_window;
  std::unique_ptr<Sync_Rig> rig;
};

TEST_F(Open_Device_Test, PortsThenIdentificationThenOpenSynchronisesAndStoresThePorts) {
  owner().set_config_store(std::make_unique<Config_Store>(-1));
  owner().replace_device();
  open.show();
  Fl::check();
  EXPECT_FALSE(open.open_button()->active());

  pick(open.output_menu(), 0);
  EXPECT_STREQ(open.output_menu()->label(), Sync_Rig::port_name);
  EXPECT_EQ(open.info_text(), "");
  rig->env.clock.advance(0.05);
  pick(open.input_menu(), 0);
  ASSERT_TRUE(rig->env.clock.advance_until([&] { return open.open_button()->active() != 0; }, 2.0))
      << "the device was not identified";
  EXPECT_EQ(open.info_text(), pxk->identity().device_info());
  EXPECT_FALSE(pxk->identity().device_info().empty());

  open.delay_choice()->value(2);  // 40 ms
  click(open.open_button());
  EXPECT_FALSE(open.open_button()->active());
  EXPECT_FALSE(open.shown());
  ASSERT_TRUE(rig->run_sync());
  ASSERT_NE(pxk, nullptr);
  EXPECT_TRUE(pxk->names().synced());
  // The names were fetched under the "Synchronizing" window, closed at the end.
  EXPECT_TRUE(fwd.called("show_sync_window()"));
  EXPECT_FALSE(sync_window.window()->visible());
  EXPECT_EQ(cfg->get_raw(Option::packet_delay), 2);
  EXPECT_EQ(cfg->get(Option::output_port), 0);
  EXPECT_EQ(cfg->get(Option::input_port), 0);
  const std::vector<int> delays = parameter_values(405);
  ASSERT_FALSE(delays.empty());
  EXPECT_EQ(delays.back(), 40);
}

TEST_F(Open_Device_Test, APortThatDoesNotOpenShowsSelectAgainAndKeepsTheOptions) {
  owner().set_config_store(std::make_unique<Config_Store>(-1));
  owner().replace_device();
  open.add_output_port("Gone");  // listed, but the transport has no such port
  pick(open.output_menu(), static_cast<int>(midi->output_names().size()));
  EXPECT_STREQ(open.output_menu()->label(), "Select...");
  EXPECT_FALSE(midi->output_open());
  EXPECT_EQ(cfg->get(Option::output_port), -1);
}

TEST_F(Open_Device_Test, ChangingTheIdReplacesTheDeviceAndSetsTheSynchronizeDialogsId) {
  owner().set_config_store(std::make_unique<Config_Store>(-1));
  owner().replace_device();
  open.activate_open();
  open.set_info("something");
  open.on_device_id_changed = [&](int id) { cache.set_device_id(id); };
  open.id_spinner()->value(5);
  open.id_spinner()->do_callback();
  EXPECT_EQ(cache.id_spinner()->value(), 5);
  EXPECT_FALSE(open.open_button()->active());
  EXPECT_EQ(open.info_text(), "");
  ASSERT_NE(pxk, nullptr);
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->get(Option::device_id), 5);  // the new device object's store
  // No ports configured for id 5: the dialog is shown for the user to choose.
  EXPECT_TRUE(open.shown());
}

// A device that does not answer the hardware configuration: after its tries
// the dialog's information box says so (no question over the dialog), and
// "Update" asks again from the inquiry on.
TEST_F(Open_Device_Test, AnUnansweredRequestIsExplainedInTheBoxAndUpdateAsksAgain) {
  Sim_Faults silent;
  silent.silent_to.insert(0x0A);
  rig->device().set_faults(silent);
  owner().set_config_store(std::make_unique<Config_Store>(-1));
  owner().replace_device();
  open.show();
  pick(open.output_menu(), 0);
  pick(open.input_menu(), 0);
  rig->env.clock.advance(5.0);
  const std::string text = open.info_text();
  EXPECT_EQ(text.rfind("The device did not answer the hardware configuration request after 3 "
                       "tries.\n",
                       0),
            0u)
      << text;
  EXPECT_TRUE(fwd.starting_with("choice(").empty());
  EXPECT_FALSE(open.open_button()->active());
  EXPECT_TRUE(write_screenshot(open.window(), "open_device_no_answer"));

  rig->device().set_faults(Sim_Faults());
  click(open.update_button());
  ASSERT_TRUE(rig->env.clock.advance_until([&] { return open.open_button()->active() != 0; }, 2.0));
  EXPECT_EQ(std::string(open.info_text()), pxk->identity().device_info());
}

TEST_F(Open_Device_Test, HelpButtonsAndTheAboutButton) {
  int about = 0;
  open.on_about = [&] { ++about; };
  open.show();
  click(open.help_two_button());
  EXPECT_EQ(open.info_text(), Open_Device_Dialog::help_two);
  click(open.help_one_button());
  EXPECT_EQ(open.info_text(), Open_Device_Dialog::help_one);
  // They say in words what they show, and the words fit.
  EXPECT_STREQ(open.help_one_button()->label(), "Help: ports");
  EXPECT_STREQ(open.help_two_button()->label(), "Help: IDs");
  EXPECT_STREQ(open.about_button()->label(), "About");
  for (Fl_Button* b : {open.help_one_button(), open.help_two_button(), open.about_button()}) {
    int w = 0, h = 0;
    fl_font(b->labelfont(), b->labelsize());
    fl_measure(b->label(), w, h, 0);
    EXPECT_LE(w, b->w() - 2 * Fl::box_dw(b->box())) << b->label();
  }
  // Either help text fits the information box without scrolling.
  for (const char* text : {Open_Device_Dialog::help_one, Open_Device_Dialog::help_two}) {
    open.set_info(text);
    Fl::check();
    Fl_Text_Display* info = open.info();
    const int lines = info->count_lines(0, static_cast<int>(std::strlen(text)), true) + 1;
    fl_font(info->textfont(), info->textsize());
    EXPECT_LE(lines * fl_height(), info->h() - Fl::box_dh(info->box()) - 2) << lines << " lines";
    if (text == Open_Device_Dialog::help_two) {
      EXPECT_TRUE(write_screenshot(open.window(), "open_device_help"));
    }
  }
  click(open.about_button());
  EXPECT_EQ(about, 1);
  EXPECT_FALSE(open.shown());
  // Closing from the window manager only hides it.
  open.show();
  open.window()->do_callback();
  EXPECT_FALSE(open.shown());
  EXPECT_NE(open.window(), nullptr);
}

}  // namespace

namespace {

// A MIDI system that lists no ports says so after the ports of both menus,
// as an entry that cannot be chosen; the ports keep their indices, also
// when more are added, and the entry goes when the system is back.
TEST_F(Open_Device_Test, APortListSaysWhyASystemListsNoPorts) {
  const int outputs = static_cast<int>(midi->output_names().size());
  ASSERT_GT(outputs, 0);
  open.show_port_problems("JACK: the JACK server has gone away.");
  open.add_output_port("ALSA: Late Port");
  for (Fl_Menu_Button* menu : {open.output_menu(), open.input_menu()}) {
    const int ports =
        menu == open.output_menu() ? outputs + 1 : static_cast<int>(midi->input_names().size());
    ASSERT_EQ(menu->size(), ports + 2);  // the ports, the entry, the end
    const Fl_Menu_Item& last = menu->menu()[ports];
    EXPECT_STREQ(last.label(), "JACK: the JACK server has gone away.");
    EXPECT_FALSE(last.active());
  }
  EXPECT_STREQ(open.output_menu()->menu()[outputs].label(), "ALSA: Late Port");
  open.show_port_problems("");
  EXPECT_EQ(open.output_menu()->size(), outputs + 2);
}

}  // namespace
