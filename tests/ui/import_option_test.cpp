// A file named with "--import FILE" (how the desktop entry opens a .syx file)
// waits for the synchronisation and goes in as a dropped file does once the
// device's program is shown; against the simulated synthesizer on the
// loopback driver under the manual clock.

#include <FL/Fl.H>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "app/Context.h"
#include "app/User_Interface.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "library/Program_Library.h"
#include "model/Model_Fixture.h"
#include "model/Program_Dump.h"
#include "support/Library_Programs.h"
#include "support/Owner.h"
#include "support/Temp_Dir.h"
#include "ui/Editor_UI.h"
#include "ui/File_Imports.h"
#include "ui/Library_Import.h"
#include "ui/Library_Window.h"
#include "ui/Notice_Screen.h"
#include "ui/Notice_Window.h"
#include "ui/widgets/Double_Window.h"

namespace {

class Import_Option_Test : public ::testing::Test {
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
    rig.reset();
    editor.reset();
  }
  std::string shown_name() const {
    return pxk && pxk->images().edit_buffer() ? std::string(pxk->images().edit_buffer()->name(), 16)
                                              : "";
  }
  bool device_program_shown() {
    return rig->env.clock.advance_until(
        [] { return pxk && pxk->images().edit_buffer() && !pxk->images().edit_buffer()->busy(); },
        5.0);
  }

  Home_Guard home;
  Temp_Dir tmp;
  std::unique_ptr<Sync_Rig> rig;
  std::unique_ptr<Editor_UI> editor;
};

TEST_F(Import_Option_Test, TheFileGoesInOnlyAfterTheSynchronisation) {
  const std::string file = tmp.path() + "/Pad Warm.syx";
  const std::vector<uint8_t> program = make_program(1607);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(program.data()),
             static_cast<std::streamsize>(program.size()));
  std::string error;
  ASSERT_TRUE(editor->imports().import_when_synchronised(file, error));

  rig->connect();
  ASSERT_TRUE(rig->env.clock.advance_until(
      [&] { return pxk && pxk->names().started() && !rig->sync_running(); }, 600));
  EXPECT_NE(shown_name(), "Pad:Warm Strings") << "imported before the synchronisation ended";
  ASSERT_TRUE(rig->env.clock.advance_until([&] { return shown_name() == "Pad:Warm Strings"; }, 5.0))
      << "the file was not imported after the synchronisation";
  EXPECT_EQ(pxk->images().edit_buffer()->number(), -1) << "goes to the device's edit buffer";
  // The header names the edit buffer as the target; the packets are the file's.
  EXPECT_TRUE(
      std::equal(program.begin() + 36, program.end(), pxk->images().edit_buffer()->bytes() + 36));

  // Once only: the next program shown is the device's again.
  pxk->images().edit_buffer()->show();
  rig->env.clock.advance(1.0);
  EXPECT_EQ(shown_name(), "Pad:Warm Strings");
}

TEST_F(Import_Option_Test, ABadPathIsSaidAndNothingIsImported) {
  // A pipe is no file to read to its end (a folder is taken: it goes into
  // the program library).
  const std::string fifo = tmp.path() + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string error;   // for the terminal
    std::string notice;  // in the window, until closed
  } cases[] = {
      {tmp.path() + "/missing.syx", "*** File not found: " + tmp.path() + "/missing.syx",
       "Nothing was imported: the file was not found:\n" + tmp.path() + "/missing.syx"},
      {fifo, "*** Not a file: " + fifo, "Nothing was imported: this is not a file:\n" + fifo},
      {"", "*** File not found: ", "Nothing was imported: the file was not found:\n"},
  };
  Notice_Window& notice = *editor->notice_screen()->notice_window();
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(editor->imports().import_when_synchronised(c.path, error)) << c.path;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(notice.shown()) << c.path;
    EXPECT_EQ(notice.text(), c.notice);
    notice.close();
  }
  rig->connect();
  ASSERT_TRUE(rig->run_sync());
  ASSERT_TRUE(device_program_shown());
  rig->env.clock.advance(1.0);
  EXPECT_NE(shown_name(), "");
  EXPECT_NE(shown_name(), "Pad:Warm Strings");
  EXPECT_NE(pxk->images().edit_buffer()->number(), -1) << "the device's own program stays";
}

// A file that holds no SysEx is refused in the window, in a notice that
// stays, once the device has synchronised; the device's program stays.
TEST_F(Import_Option_Test, AFileWithoutSysExIsRefusedInANoticeThatStays) {
  struct Case {
    const char* name;
    std::string content;
    const char* why;
  } cases[] = {
      {"notes.txt", "Pad Warm: try it with the mod wheel.\n", "this is not a SysEx file"},
      {"empty.syx", "", "the file is empty"},
  };
  Notice_Window& notice = *editor->notice_screen()->notice_window();
  bool first = true;
  for (const Case& c : cases) {
    const std::string file = tmp.path() + "/" + c.name;
    std::ofstream(file, std::ios::binary) << c.content;
    std::string error;
    ASSERT_TRUE(editor->imports().import_when_synchronised(file, error)) << c.name;
    EXPECT_FALSE(notice.shown()) << "refused before the synchronisation";
    if (first) {
      rig->connect();
      ASSERT_TRUE(rig->run_sync());
      ASSERT_TRUE(device_program_shown());
      first = false;
    } else {
      // The import waits for the device's program to be shown.
      pxk->images().edit_buffer()->show();
    }
    rig->env.clock.advance(5.0);
    ASSERT_TRUE(notice.shown()) << c.name;
    EXPECT_EQ(notice.text(), std::string("Nothing was imported: ") + c.why + ":\n" + file);
    EXPECT_NE(pxk->images().edit_buffer()->number(), -1) << "the device's own program stays";
    if (c.content.empty()) {
      EXPECT_TRUE(write_screenshot(notice.window(), "notice_import_refused"));
    }
    notice.close();
  }
}

// A folder named with "--import" goes into the program library, once the
// device has synchronised, as a dropped folder does.
TEST_F(Import_Option_Test, AFolderGoesIntoTheLibraryAfterTheSynchronisation) {
  Program_Library library;
  // Gone before the library, however the test ends.
  struct Unset {
    ~Unset() { owner().set_program_library(nullptr); }
  } unset;
  ASSERT_TRUE(library.open(tmp.path() + "/library.sqlite")) << library.error();
  owner().set_program_library(&library);
  const std::string folder = tmp.path() + "/bank";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 2; ++i) {
    const std::vector<uint8_t> p = library_program("Pad:Import " + std::to_string(i), 4, 20 + i);
    std::ofstream(folder + "/" + std::to_string(i) + ".syx", std::ios::binary)
        .write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
  }
  std::string error;
  ASSERT_TRUE(editor->imports().import_when_synchronised(folder, error)) << error;
  rig->connect();
  ASSERT_TRUE(rig->run_sync());
  ASSERT_TRUE(device_program_shown());
  rig->env.clock.advance(1.0);
  // It goes in in the background, as the wake-up would end it.
  library.wait_for_import();
  editor->library_window()->import()->take_progress();
  EXPECT_EQ(library.entries().size(), 2u);
  EXPECT_NE(shown_name().substr(0, 10), "Pad:Import") << "the edit buffer is the device's";
}

}  // namespace
