// The "Synchronize" dialog: which name caches "OK" deletes, and the question
// before an unsaved edit would go with the device object.

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Spinner.H>

#include <memory>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "app/File_Util.h"
#include "app/User_Interface.h"
#include "device/Name_Cache.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "model/Program_Dump.h"
#include "support/Owner.h"

namespace {

// A negative size means there is no such file, so a cache of zero bytes still counts as existing.
bool exists(const std::string& path) { return Name_Cache::file_size(path) >= 0; }

// Each test starts with a synchronised device, the dialog shown and extra cache files in the
// configuration's folder. It then sets the ticks, clicks "OK" or "Cancel" and checks which files
// are left.
class Cache_Dialog_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    fwd.cache = &cache;
    rig = std::make_unique<Sync_Rig>();
    // Attached before connecting, so that messages and questions reach fwd, where the tests look
    // them up.
    attach_screen(&fwd);
    rig->connect();
    ASSERT_TRUE(rig->run_sync());
    ASSERT_TRUE(pxk && pxk->names().synced());
    dir = cfg->directory();
    // Caches of two other devices and of a sound ROM beside the device's own.
    const std::vector<unsigned char> names = records({"A", "B"});
    // The number 3 occurs both as a device ID (n_prs_0_3) and as a ROM (n_prs_3), so a deletion
    // that mixes the two up is noticed.
    for (const char* name : {"n_prs_0_3", "n_arp_0_3", "n_set_0_3", "n_prs_0_4", "n_prs_3"})
      ASSERT_TRUE(Name_Cache::write(dir + "/" + name, names.data(), names.size()));
    cache.show();
  }
  // Runs after a skipped SetUp too; rig is then still null and the reset does nothing.
  void TearDown() override { rig.reset(); }

  // Flash on, its "All" off, ID 3; ROM off.
  void choose_device_3() {
    // Setting value() on an FLTK button runs no callback, so the click has to follow for the
    // dialog to react.
    cache.flash_check()->value(1);
    click(cache.flash_check());
    cache.all_devices_check()->value(0);
    click(cache.all_devices_check());
    ASSERT_TRUE(cache.id_spinner()->active_r());
    // The spinner needs no click: the selector reads its value when asked.
    cache.id_spinner()->value(3);
    EXPECT_EQ(cache.device_selector(), 3);
    EXPECT_EQ(cache.rom_selector(), Cache_Dialog::none);
  }

  // Members are destroyed in reverse order, so the home guard, declared first, outlasts the dialog
  // and the rig.
  Home_Guard home;
  Dialog_Test_UI fwd;
  Cache_Dialog cache;
  std::unique_ptr<Sync_Rig> rig;
  std::string dir;
};

TEST_F(Cache_Dialog_Test, FlashOneIdDeletesOnlyThatDevicesUserCaches) {
  choose_device_3();
  click(cache.ok_button());
  for (const char* gone : {"n_prs_0_3", "n_arp_0_3", "n_set_0_3"})
    EXPECT_FALSE(exists(dir + "/" + gone)) << gone;
  // n_set_0_0 was not planted by SetUp; the synchronisation wrote it for the connected device, ID
  // 0.
  for (const char* kept : {"n_prs_0_4", "n_prs_3", "n_set_0_0"})
    EXPECT_TRUE(exists(dir + "/" + kept)) << kept;
  EXPECT_TRUE(fwd.called("message(OK. Deleted 3 files from\n" + dir +
                         ".\nPress OK to synchronize missing data.)"));
  EXPECT_FALSE(cache.window()->visible());
  EXPECT_TRUE(cache.ok_button()->active());
  EXPECT_NE(pxk, nullptr);  // a new device object, connecting again
}

TEST_F(Cache_Dialog_Test, AnUnsavedEditIsAskedAboutFirst) {
  ASSERT_NE(pxk->images().edit_buffer(), nullptr) << "the channel's program was not loaded";
  // Picks a value that differs from the current one, 12 if it is 11 and otherwise 11, so the edit
  // really modifies the program.
  const int v = pxk->images().edit_buffer()->get_value(915, 0) == 11 ? 12 : 11;
  pxk->edit_parameter(915, v, -2);
  ASSERT_TRUE(pxk->images().edit_buffer()->is_modified());
  choose_device_3();

  // Answers are button indices in the order of the question: 0 is Cancel, 1 Dismiss, 2 Save.
  fwd.answers = {0};  // Cancel
  click(cache.ok_button());
  EXPECT_TRUE(fwd.called("choice(Dismiss changes?|Cancel|Dismiss|Save)"));
  EXPECT_TRUE(exists(dir + "/n_prs_0_3"));
  EXPECT_TRUE(pxk->images().edit_buffer() && pxk->images().edit_buffer()->is_modified());
  EXPECT_TRUE(cache.ok_button()->active());

  // The ticks survived the cancelled attempt, so the same click now goes through.
  fwd.answers = {1};  // Dismiss
  click(cache.ok_button());
  EXPECT_FALSE(exists(dir + "/n_prs_0_3"));
}

// Relies on the dialog opening with neither flash nor ROM ticked.
TEST_F(Cache_Dialog_Test, NothingTickedDeletesNothingAndOnlyCloses) {
  click(cache.ok_button());
  EXPECT_TRUE(exists(dir + "/n_prs_0_3"));
  EXPECT_TRUE(exists(dir + "/n_prs_3"));
  EXPECT_FALSE(cache.window()->visible());
  EXPECT_TRUE(cache.ok_button()->active());
  EXPECT_FALSE(fwd.called("choice(Dismiss changes?|Cancel|Dismiss|Save)"));
}

// Whatever is ticked, "Cancel" only closes: no file goes, no question is
// asked, the device object stays.
TEST_F(Cache_Dialog_Test, CancelDeletesNothingWhateverIsTicked) {
  choose_device_3();
  cache.rom_check()->value(1);
  click(cache.rom_check());
  // Kept to compare addresses afterwards: a replaced device would also have lost its synchronised
  // names.
  PXK* device = pxk;
  click(cache.cancel_button());
  for (const char* kept : {"n_prs_0_3", "n_arp_0_3", "n_set_0_3", "n_prs_3", "n_prs_0_0"})
    EXPECT_TRUE(exists(dir + "/" + kept)) << kept;
  EXPECT_FALSE(cache.window()->visible());
  EXPECT_EQ(pxk, device);
  EXPECT_TRUE(pxk->names().synced());
  EXPECT_TRUE(fwd.starting_with("choice(").empty());
  EXPECT_TRUE(fwd.starting_with("message(").empty());
}

TEST_F(Cache_Dialog_Test, OneRomDeletesOnlyThatRomsCaches) {
  // FLTK counts the end marker in size(), so 2 means one ROM is listed.
  ASSERT_EQ(cache.rom_choice()->size(), 2) << "the device's sound ROM was not listed";
  EXPECT_FALSE(cache.rom_choice()->active_r());
  cache.rom_check()->value(1);
  click(cache.rom_check());
  // "All" is still on when ROM is first ticked, so the choice stays inactive until it is switched
  // off.
  EXPECT_EQ(cache.rom_selector(), Cache_Dialog::every_rom);
  EXPECT_FALSE(cache.rom_choice()->active_r());
  cache.all_roms_check()->value(0);
  click(cache.all_roms_check());
  ASSERT_TRUE(cache.rom_choice()->active_r());
  const int rom = cache.rom_selector();
  // ROM 3 is the planted cache that must survive; the same number here would make the checks below
  // contradict each other.
  ASSERT_NE(rom, 3);
  const std::string own = dir + "/n_prs_" + std::to_string(rom);
  ASSERT_TRUE(exists(own)) << "the synchronisation wrote no cache for ROM " << rom;
  click(cache.ok_button());
  EXPECT_FALSE(exists(own));
  for (const char* kept : {"n_prs_3", "n_prs_0_3", "n_prs_0_0"})
    EXPECT_TRUE(exists(dir + "/" + kept)) << kept;
}

}  // namespace
