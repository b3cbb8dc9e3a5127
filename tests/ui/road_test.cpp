// The road of a new user through the real editor windows, against the
// simulated synthesizer on the loopback driver under the manual clock:
// no configuration, "Open device" with the ports, the synchronisation, the
// program loaded; then the next start connects by itself. The run leaves a
// screenshot of the main window and of every dialog behind.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "app/Config_Store.h"
#include "app/User_Interface.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "midi/Midi_Link.h"
#include "model/Program_Dump.h"
#include "sim/Sim_Loopback.h"
#include "support/Owner.h"
#include "ui/About_Dialog.h"
#include "ui/Cache_Dialog.h"
#include "ui/Copy_Dialog.h"
#include "ui/Device_Screen.h"
#include "ui/Editor_UI.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Main_Window.h"
#include "ui/Message_Log_Window.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Panel.h"
#include "ui/Program_Screen.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Double_Window.h"

namespace {

// The position in the list is the port number that the menus and the configuration use; -1 means
// there is no port of that name.
int index_of(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

class Road_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves rig and editor null, which TearDown() recognises by the rig.
    if (!have_display()) GTEST_SKIP() << "no display";
    rig = std::make_unique<Sync_Rig>();
    editor = std::make_unique<Editor_UI>();
    // The editor becomes the screen that the program reports to, and is then given the ports by
    // hand, so that its device dialog has something to offer.
    attach_screen(editor.get());
    for (const std::string& name : midi->output_names())
      editor->device_screen()->add_output_port(name);
    for (const std::string& name : midi->input_names())
      editor->device_screen()->add_input_port(name);
    editor->main_window()->show();
    Fl::check();
  }
  void TearDown() override {
    if (!rig) return;
    // The program must not report to the editor any more when it goes. The recorder that takes
    // over is part of the rig, so this comes before the rig is released.
    attach_screen(&rig->env.rec);
    rig.reset();
    editor.reset();
  }
  Manual_Clock& clock() { return rig->env.clock; }
  // Starts the program's device object as start-up does.
  void start() {
    // A store that is already there is kept. There has to be one before the last line, which reads
    // the device id from it.
    if (!cfg) owner().set_config_store(std::make_unique<Config_Store>(-1));
    owner().replace_device();
    pxk->connect(true, cfg->get(Option::device_id));
  }
  bool program_loaded(double seconds) {
    // The order matters: device object and edit buffer may both still be missing while the clock
    // runs, and busy() is asked once they are there. The result is false when the time runs out.
    return clock().advance_until(
        [] { return pxk && pxk->images().edit_buffer() && !pxk->images().edit_buffer()->busy(); },
        seconds);
  }

  // Declared first, so it is made before the rig and the editor and destroyed after them.
  Home_Guard home;
  std::unique_ptr<Sync_Rig> rig;
  std::unique_ptr<Editor_UI> editor;
};

TEST_F(Road_Test, ANewUserChoosesThePortsAndGetsTheProgramThenTheNextStartConnects) {
  start();
  // The dialog belongs to the editor and not to the device object, so this reference is still good
  // after the second start and is used again in the last check.
  Open_Device_Dialog& open = *editor->open_device_dialog();
  ASSERT_TRUE(open.shown()) << "no ports saved: the dialog asks for them";
  const int port = index_of(midi->output_names(), Sync_Rig::port_name);
  ASSERT_GE(port, 0);
  EXPECT_FALSE(open.open_button()->active());
  pick(open.output_menu(), port);
  pick(open.input_menu(), index_of(midi->input_names(), Sync_Rig::port_name));
  // Picking the ports is not enough by itself: the button comes on after some time on the clock,
  // for which 2 seconds are allowed.
  ASSERT_TRUE(clock().advance_until([&] { return open.open_button()->active() != 0; }, 2.0));
  write_screenshot(open.window(), "open_device");

  open.open_button()->do_callback();
  EXPECT_FALSE(open.shown());
  clock().advance(0.5);
  ASSERT_TRUE(editor->sync_window()->window()->shown());
  write_screenshot(editor->sync_window()->window(), "synchronizing");
  ASSERT_TRUE(rig->run_sync());
  ASSERT_TRUE(program_loaded(5.0));
  EXPECT_FALSE(editor->sync_window()->window()->visible());
  // The dialog's choice has to be in the configuration now, as the second start relies on it.
  EXPECT_EQ(cfg->get(Option::output_port), port);
  EXPECT_EQ(cfg->get(Option::input_port), index_of(midi->input_names(), Sync_Rig::port_name));

  // The loaded program shows: name bar, program list and the number label.
  clock().advance(0.5);
  Program_Panel& panel = *editor->main().program_panel();
  EXPECT_GT(panel.browser->size(), 0);
  EXPECT_EQ(panel.browser->value(), pxk->channel().channel_program() + 1);
  write_screenshot(editor->main_window(), "main_window");
  editor->main().swap_panels();
  write_screenshot(editor->main_window(), "main_window_effects");
  // Swapping a second time puts the panels back for the pictures that follow; picking the master
  // entry twice below does the same.
  editor->main().swap_panels();
  editor->main().menu()->pick(Main_Menu::Item::window_master);
  write_screenshot(editor->main_window(), "main_window_master");
  editor->main().menu()->pick(Main_Menu::Item::window_master);

  // Every dialog, for a person to look at.
  struct Shot {
    Fl_Window* window;
    const char* name;
  } shots[] = {
      {editor->preferences()->window(), "preferences"},
      {editor->message_log_window()->window(), "message_log"},
      {editor->sync_log_window()->window(), "sync_log"},
      {editor->about()->window(), "about"},
      {editor->cache_dialog()->window(), "synchronize"},
  };
  for (const Shot& s : shots) {
    editor->show_window(s.window);
    // Lets the toolkit handle the pending show and draw events before the picture is taken.
    Fl::check();
    EXPECT_TRUE(write_screenshot(s.window, s.name)) << s.name;
    s.window->hide();
  }
  // The copy dialogs are opened through their own calls, because they have to be told what is to
  // be copied.
  editor->program_screen()->show_copy_dialog(Program_Copies::save_program);
  EXPECT_TRUE(write_screenshot(editor->copy_dialog()->window(), "copy_save_program"));
  editor->copy_dialog()->window()->hide();
  editor->show_layer_copy_dialog(Program_Copies::copy_filter, 0);
  EXPECT_TRUE(write_screenshot(editor->layer_copy_dialog()->window(), "copy_filter"));
  editor->layer_copy_dialog()->window()->hide();

  // The next start: the saved ports are opened and the device answers.
  rig->drop_device();  // writes the configuration
  // Hidden by hand, so that the check at the end can tell whether the new start opened it again.
  editor->open_device_dialog()->hide();
  start();
  // No port is picked and no button pressed this time; the synchronisation can succeed through the
  // saved ports alone.
  ASSERT_TRUE(rig->run_sync());
  ASSERT_TRUE(program_loaded(5.0));
  EXPECT_FALSE(open.shown());
}

}  // namespace
