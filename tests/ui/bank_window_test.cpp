// A bank file as the device in the real editor: the File menu's entries, the
// title and the status line that say it is a file (with a screenshot), and
// the one question for a file that does not name its instrument.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "app/Context.h"
#include "app/User_Interface.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "library/Restore_Fixture.h"
#include "midi/Loopback_Driver.h"
#include "model/Bank_File.h"
#include "model/Program_Dump.h"
#include "sim/Sim_Loopback.h"
#include "sim/Sim_State.h"
#include "support/Owner.h"
#include "support/Temp_Dir.h"
#include "ui/Bank_Actions.h"
#include "ui/Bank_Device.h"
#include "ui/Editor_UI.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Notice_Screen.h"
#include "ui/Transfer_Screen.h"
#include "ui/widgets/Double_Window.h"

namespace {

constexpr const char* bank_name = "Proteus 2000 2026-12-22 1530.syx";

Bank_Builder small_backup() {
  Bank_Builder b(7);
  for (int n = 0; n < small_bank; ++n) b.user_program(n);
  for (int n = 0; n < b.source.setup_count(); ++n) b.setup(n);
  for (int n = 0; n < 100; ++n) b.pattern(n);
  return b;
}

// The editor on a simulated device that holds a bank file (loaded before
// the editor connects, as opening the bank does), and the program's record
// of that file: the built-in synthesizer's holder.
class Bank_Window_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    path = small_backup().write(dir, bank_name);
    Bank_File file;
    ASSERT_TRUE(file.read(path));
    const Bank_Needs needs = Bank_Twin::needs_of(file, bank_name);
    Sim_Config config = Bank_Twin::config_for(needs.model, needs.roms);
    config.user_programs = small_bank;
    // On the built-in synthesizer's port, as opening a bank puts it there.
    rig = std::make_unique<Sync_Rig>(config, sim_builtin_port_name);
    Bank_Twin::load(file, rig->device().state());
    driver = Loopback_Driver::create();
    rig->env.process.set_builtin_synth(
        Process::Owned<void>(new Bank_Device(std::make_unique<Sim_Loopback>(
                                 driver->add_port_pair("Twin"), Sim_Config())),
                             [](void* p) { delete static_cast<Bank_Device*>(p); }));
    std::string error;
    ASSERT_TRUE(bank().load(path, file, needs.model, needs.roms, error)) << error;
    editor = std::make_unique<Editor_UI>();
    attach_screen(editor.get());
    editor->main_window()->show();
    Bank_Actions::show_bank_state(*editor);
    Fl::check();
    rig->connect();
    ASSERT_TRUE(rig->run_sync());
    ASSERT_TRUE(rig->env.clock.advance_until(
        [] { return pxk && pxk->images().edit_buffer() && !pxk->images().edit_buffer()->busy(); },
        5.0));
    rig->env.clock.advance(3.0);  // the last status message is cleared
  }
  void TearDown() override {
    if (!rig) return;
    attach_screen(&rig->env.rec);
    rig->drop_device();
    editor.reset();
    rig.reset();
  }
  Bank_Device& bank() { return *Bank_Device::current(); }
  std::string status_shown() { return editor->main().status_line()->label(); }

  Home_Guard home;
  Temp_Dir dir;
  std::string path;
  std::unique_ptr<Sync_Rig> rig;
  std::unique_ptr<Loopback_Driver> driver;
  std::unique_ptr<Editor_UI> editor;
};

TEST_F(Bank_Window_Test, TheTitleAndStatusLineSayItIsTheFile) {
  const std::string says = std::string("Bank: ") + bank_name;
  EXPECT_EQ(std::string(editor->main_window()->label()), says + " - tessaran");
  // Between messages the status line rests on the file's name.
  EXPECT_EQ(status_shown(), says);
  EXPECT_TRUE(editor->main().menu()->item_active(Main_Menu::Item::save_bank));
  EXPECT_TRUE(editor->main().menu()->item_active(Main_Menu::Item::save_bank_as));
  // The device's lists are the file's.
  EXPECT_EQ(std::string(pxk->identity().rom(0)->get_name(1, 3), 16),
            small_backup().source.program(0, 3).name());
  EXPECT_TRUE(write_screenshot(editor->main_window(), "bank_device_main"));

  // Auditioning says that nothing sounds.
  editor->main().menu()->pick(Main_Menu::Item::audit);
  EXPECT_EQ(editor->notice_screen()->status_text(),
            "Audit: ON. " + says + ": a file, nothing sounds.");
  rig->env.clock.advance(3.0);
  EXPECT_EQ(status_shown(), says);
}

TEST_F(Bank_Window_Test, AFileThatDoesNotNameItsInstrumentAsksOnce) {
  Bank_Builder setups_only;
  for (int n = 0; n < 3; ++n) setups_only.setup(n);
  const std::string unnamed = setups_only.write(dir, "setups.syx");
  struct Case {
    std::string file;
    int answer;
    int questions;
    bool opened;
  } cases[] = {
      {unnamed, 0, 1, false},  // Cancel: the bank open before stays
      {unnamed, 1, 1, true},   // Open: the built-in synthesizer's instrument
      {path, 1, 0, true},      // a backup names both
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    editor->transfer_screen()->file_chooser_seam = [&](const std::string&, const std::string&,
                                                       bool save) {
      return save ? std::string() : c.file;
    };
    editor->notice_screen()->answer_seam = [&](const std::string& question) {
      asked.push_back(question);
      return c.answer;
    };
    const std::string before = bank().path();
    editor->main().menu()->pick(Main_Menu::Item::open_bank);
    ASSERT_EQ(static_cast<int>(asked.size()), c.questions) << c.file;
    if (c.questions) {
      EXPECT_EQ(asked[0],
                "The file does not say which instrument it comes from.\nOpen it as a Proteus 2000 "
                "with the Composer sound ROM?");
    }
    EXPECT_EQ(bank().path(), c.opened ? c.file : before) << c.file;
    if (c.opened) {
      auto lock = bank().synth().lock();
      const Sim_State& s = bank().synth().device().state();
      EXPECT_EQ(s.model().code, 3);
      EXPECT_EQ(s.roms(), std::vector<int>{4});
      EXPECT_EQ(s.stored_setup(1).message(0), setups_only.source.stored_setup(1).message(0));
    }
  }
}

}  // namespace
