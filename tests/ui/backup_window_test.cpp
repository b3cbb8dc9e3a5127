// "Back up device..." in the real editor: the File menu's entry, the
// progress window while the backup runs (with a screenshot), Cancel, and
// the refusal without a synchronised device.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Progress.H>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "app/Config_Store.h"
#include "app/Notices.h"
#include "library/Device_Backup.h"
#include "support/Temp_Dir.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Progress_Window.h"

namespace {

// Drives the backup through the menu of a synchronised editor, with simulated time moving it
// forward. Two seams stand in for the user: the file chooser answers with a path in a temporary
// directory and records each question, and notices are collected as text. The tests then compare
// those records with the progress window, the status line and the disk.
class Backup_Window_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    // Without a ready base fixture the seams are not installed.
    if (!ready()) return;
    path = tmp.path() + "/backup.syx";
    editor->transfer_screen()->file_chooser_seam = [this](const std::string& title,
                                                          const std::string& proposal, bool save) {
      asked.push_back(title + "|" + proposal + (save ? "|save" : "|open"));
      return path;
    };
    editor->notice_screen()->notice_seam = [this](const std::string& kind,
                                                  const std::string& text) {
      notices.push_back(kind + ": " + text);
    };
  }
  void TearDown() override {
    // The backup is reached through static functions, not owned by the fixture, so it is dropped
    // before the base class tears down.
    Device_Backup::abandon();
    Synced_Editor_Test::TearDown();
  }
  Progress_Window& progress() { return *editor->transfer_screen()->progress_window(); }
  std::string item_shown() {
    const char* l = progress().item_box()->label();
    // A box without a label returns null, from which a std::string must not be built.
    return l ? l : "";
  }

  Temp_Dir tmp;
  std::string path;
  std::vector<std::string> asked;
  std::vector<std::string> notices;
};

TEST_F(Backup_Window_Test, TheFileMenuOffersItAfterExport) {
  const Fl_Menu_Item* items = editor->main().menu()->menu();
  int export_at = -1;
  // A null label ends a submenu in FLTK, so the search stays within the first menu.
  for (int i = 0; i < editor->main().menu()->size() && items[i].label(); ++i)
    if (std::string(items[i].label()) == "Export") export_at = i;
  // Stops the test here when nothing was found, as -1 would make the index below fall before the
  // array.
  ASSERT_GE(export_at, 0);
  // "Export program as..." closes the group of program files.
  ASSERT_TRUE(items[export_at + 1].label());
  EXPECT_STREQ(items[export_at + 1].label(), "Export program as...");
  EXPECT_TRUE(items[export_at + 1].flags & FL_MENU_DIVIDER);
  const Fl_Menu_Item& next = items[export_at + 2];
  ASSERT_TRUE(next.label());
  EXPECT_STREQ(next.label(), "Back up device...");
  // The divider comes after its companion, "Restore device...".
  EXPECT_TRUE(items[export_at + 3].flags & FL_MENU_DIVIDER);
  EXPECT_FALSE(items[export_at].flags & FL_MENU_DIVIDER);
}

TEST_F(Backup_Window_Test, TheProgressWindowShowsTheItemAndCancelStopsTheBackup) {
  editor->main().menu()->pick(Main_Menu::Item::backup_device);
  ASSERT_EQ(asked.size(), 1u);
  // Only the start of the proposal is compared; the rest of the file name and the save mode are
  // not checked, but a mismatch prints the whole record.
  const std::string proposed =
      std::string("Back up device|") + cfg->export_directory() + "/Proteus 2000 ";
  EXPECT_EQ(asked[0].compare(0, proposed.size(), proposed), 0) << asked[0];
  ASSERT_TRUE(progress().shown());
  EXPECT_STREQ(progress().window()->label(), "Backing up device");

  ASSERT_TRUE(rig->env.clock.advance_until([&] { return item_shown() == "Program 2 of 512"; }, 30))
      << item_shown();
  // The current multisetup and programs 0 and 1 are in.
  EXPECT_EQ(progress().progress()->value(), 3.0f);
  // The total is 677, the number the label must repeat.
  EXPECT_EQ(progress().progress()->maximum(), 1.0f + 512 + 64 + 100);
  EXPECT_STREQ(progress().progress()->label(), "3 of 677");
  EXPECT_TRUE(write_screenshot(progress().window(), "backup_progress"));

  click(progress().cancel_button());
  // The button goes inactive at once, while the backup may still need simulated time to end.
  EXPECT_FALSE(progress().cancel_button()->active());
  ASSERT_TRUE(
      rig->env.clock.advance_until([] { return !Device_Backup::current()->running(); }, 30));
  EXPECT_FALSE(progress().shown());
  // Two programs were in when Cancel was clicked and the notice says 3: program 2, already under
  // way, is still completed. The current multisetup, which the bar counted, is not among the "0
  // multisetups".
  EXPECT_EQ(notices, (std::vector<std::string>{"message: Backup cancelled. Fetched 3 programs, 0 "
                                               "multisetups, 0 patterns; nothing was written."}));
  EXPECT_EQ(editor->status_text(), "Backup cancelled.");
  // The path was chosen before the first fetch, yet a cancelled backup leaves no file there.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Backup_Window_Test, WithoutASynchronisedDeviceNothingStarts) {
  // Only the synchronised flag is cleared; the simulated device itself is left as it was.
  pxk->names().set_synced(false);
  editor->main().menu()->pick(Main_Menu::Item::backup_device);
  EXPECT_EQ(editor->status_text(), "*** Must be connected.");
  // The refusal comes before the file chooser, so the user is not asked for a name in vain.
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(progress().shown());
}

}  // namespace
