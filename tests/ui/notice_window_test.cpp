// Notices that stay until the musician closes them: above the main window
// through a synchronisation, and over the main window even when given
// before it was shown. Against the simulated synthesizer on the loopback
// driver under the manual clock.

#include "ui/Notice_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/User_Interface.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "library/Program_Library.h"
#include "support/Owner.h"
#include "support/Temp_Dir.h"
#include "ui/Editor_UI.h"
#include "ui/Notice_Screen.h"
#include "ui/widgets/Double_Window.h"

// Last: the X headers define names (None, Status) that others use.
#include <FL/x.H>

namespace {

constexpr int program_names = 1;

// True when a lies above b on the screen (both top-level windows of ours).
bool above(Fl_Window* a, Fl_Window* b) {
  Fl::check();
  XSync(fl_display, False);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(fl_display, RootWindow(fl_display, fl_screen), &root, &parent, &children, &count))
    return false;
  // Bottom to top.
  int at_a = -1, at_b = -1;
  for (unsigned int i = 0; i < count; ++i) {
    if (children[i] == fl_xid(a)) at_a = static_cast<int>(i);
    if (children[i] == fl_xid(b)) at_b = static_cast<int>(i);
  }
  if (children) XFree(children);
  return at_a >= 0 && at_b >= 0 && at_a > at_b;
}

class Notice_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    rig = std::make_unique<Sync_Rig>();
    editor = std::make_unique<Editor_UI>();
    attach_screen(editor.get());
    editor->main_window()->show();
    Fl::check();
  }
  void TearDown() override {
    if (!rig) return;
    attach_screen(&rig->env.rec);
    rig->drop_device();
    editor.reset();
    rig.reset();
  }
  Notice_Window& notice() { return *editor->notice_screen()->notice_window(); }

  Home_Guard home;
  Temp_Dir tmp;
  std::unique_ptr<Sync_Rig> rig;
  std::unique_ptr<Editor_UI> editor;
};

TEST_F(Notice_Test, TheLibraryNoticeStaysThroughASynchronisationFromTheCaches) {
  // A first run fills the name caches.
  rig->connect();
  ASSERT_TRUE(rig->run_sync());
  rig->device().clear_record();

  // Start-up with a damaged library: opened, connected, then the notice.
  const std::string path = tmp.path() + "/library.sqlite";
  std::ofstream(path, std::ios::binary) << std::string(4096, 'U');
  Program_Library library;
  ASSERT_TRUE(library.open(path)) << library.error();
  rig->connect();
  show_program_library_notice(library);
  ASSERT_TRUE(notice().shown());
  const std::string text = notice().text();
  EXPECT_EQ(text, library.notice());
  const std::size_t at = text.find(path + ".broken-");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(text.substr(at, text.find('\n', at) - at)))
      << "the notice names where the old file is";

  ASSERT_TRUE(rig->run_sync());
  ASSERT_TRUE(pxk->names().synced());
  // Only the first and last user program names, which tell the cached user
  // bank from another: the rest came from the caches.
  EXPECT_EQ(rig->name_requests(program_names), 2) << "not synchronised from the caches";
  rig->env.clock.advance(5.0);
  EXPECT_TRUE(notice().shown()) << "gone without being closed";
  EXPECT_TRUE(above(notice().window(), editor->main_window()))
      << "the main window came forward over the notice";
  // Said once: the same notice again is not added.
  show_program_library_notice(library);
  EXPECT_EQ(notice().text(), text);
  EXPECT_TRUE(write_screenshot(notice().window(), "notice_library_moved"));

  click(notice().close_button());
  EXPECT_FALSE(notice().shown());
  EXPECT_EQ(notice().text(), "");
}

TEST_F(Notice_Test, ANoticeGivenBeforeTheMainWindowIsShownComesUpOverIt) {
  // As at start-up: the configuration store is made (and finds its file
  // damaged) before the main window is shown.
  const std::string path = rig->dir() + "/0.cfg";
  owner().end_config_store();
  std::ofstream(path, std::ios::binary) << "-1 -1 -1 0 1 0 99 2 1 1 1 1 0 1 1 0 1 1 1 0 0 845 6";
  editor->main_window()->hide();
  Fl::check();
  owner().set_config_store(std::make_unique<Config_Store>(0));
  EXPECT_EQ(cfg->get(Option::master_volume), 99);
  EXPECT_NE(notice().text().find(path + "\nis damaged."), std::string::npos) << notice().text();
  EXPECT_FALSE(notice().shown()) << "under a main window yet to come";
  rig->env.clock.advance(1.0);
  EXPECT_FALSE(notice().shown());

  editor->main_window()->show();
  Fl::check();
  rig->env.clock.advance(1.0);
  ASSERT_TRUE(notice().shown());
  EXPECT_TRUE(above(notice().window(), editor->main_window()));
  EXPECT_TRUE(write_screenshot(notice().window(), "notice_damaged_configuration"));

  // Another notice while it is shown is added to it, nothing lost.
  const std::string first = notice().text();
  editor->notice_screen()->show_notice("The second thing.");
  EXPECT_EQ(notice().text(), first + "\n\nThe second thing.");
  editor->show_main_window();
  EXPECT_TRUE(above(notice().window(), editor->main_window()));
}

}  // namespace
