// The File menu's program files in the real editor: "Export" never replaces
// a file without asking and names the file it wrote, "Export program as..."
// and "Import program..." go through the file choosers, and the header and
// the program list show what the edit buffer holds: an imported program as
// a file's, a stored one under its number.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "app/Config_Store.h"
#include "model/Multisetup_Dump.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"
#include "support/Temp_Dir.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Name_Bar.h"
#include "ui/Program_Panel.h"
#include "ui/TS_Main.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/ROM_Choice.h"

namespace {

std::vector<char> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string trimmed(const char* name) {
  std::string s(name, Program_Dump::name_length);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

class Program_File_Menu_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
    ASSERT_TRUE(cfg->set_export_directory(tmp.path().c_str()));
    editor->transfer_screen()->file_chooser_seam = [this](const std::string& title,
                                                          const std::string& proposal, bool save) {
      asked.push_back(title + "|" + proposal + (save ? "|save" : "|open"));
      return chosen;
    };
    editor->notice_screen()->answer_seam = [this](const std::string& question) {
      questions.push_back(question);
      return answer;
    };
  }
  void pick(Main_Menu::Item item) {
    editor->main().menu()->pick(item);
    rig->env.clock.advance(0.5);
  }
  std::string exported() const {
    return tmp.path() + "/" + Program_File::file_name(pxk->images().edit_buffer()->name());
  }
  std::string header() const { return editor->main().main_editor()->program_name->label(); }
  std::string category_label() const {
    const char* l = editor->main().name_bar()->category->label();
    return l ? l : "";
  }
  Browser* list() const { return editor->main().program_panel()->browser; }

  Temp_Dir tmp;
  std::string chosen;
  int answer = 0;
  std::vector<std::string> asked;
  std::vector<std::string> questions;
};

TEST_F(Program_File_Menu_Test, ExportNamesTheFileAndNeverOverwritesWithoutAsking) {
  if (!ready()) return;
  pick(Main_Menu::Item::export_program);
  const std::string path = exported();
  ASSERT_EQ(read_all(path).size(), static_cast<std::size_t>(pxk->images().edit_buffer()->length()));
  EXPECT_EQ(editor->status_text(), "Program file saved: " + path);
  EXPECT_TRUE(questions.empty());

  // Again onto the file that is there now: asked, and the default keeps it.
  write_all(path, "mine");
  answer = 0;
  pick(Main_Menu::Item::export_program);
  EXPECT_EQ(questions, std::vector<std::string>{"Overwrite existing file?\n" + path});
  EXPECT_EQ(std::string(read_all(path).data(), 4), "mine");
  EXPECT_EQ(editor->status_text(), "Not exported: " + path + " kept as it was.");
  answer = 1;  // "Overwrite"
  pick(Main_Menu::Item::export_program);
  EXPECT_EQ(read_all(path).size(), static_cast<std::size_t>(pxk->images().edit_buffer()->length()));
}

TEST_F(Program_File_Menu_Test, ExportAsProposesTheExportPathAndWritesTheChosenFile) {
  if (!ready()) return;
  // The user types a name without the extension: it gets one.
  chosen = tmp.path() + "/Keeper";
  pick(Main_Menu::Item::export_program_as);
  ASSERT_EQ(asked, std::vector<std::string>{"Export program as|" + exported() + "|save"});
  const std::string path = tmp.path() + "/Keeper.syx";
  EXPECT_EQ(read_all(path).size(), static_cast<std::size_t>(pxk->images().edit_buffer()->length()));
  EXPECT_EQ(editor->status_text(), "Program file saved: " + path);
  // That name was not the chooser's to confirm: the file there now is asked about.
  write_all(path, "mine");
  answer = 0;
  pick(Main_Menu::Item::export_program_as);
  EXPECT_EQ(questions, std::vector<std::string>{"Overwrite existing file?\n" + path});
  EXPECT_EQ(std::string(read_all(path).data(), 4), "mine");
  // A cancelled chooser writes nothing.
  chosen.clear();
  asked.clear();
  pick(Main_Menu::Item::export_program_as);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(std::string(read_all(path).data(), 4), "mine");
}

TEST_F(Program_File_Menu_Test, AnImportedProgramShowsAsAFileUntilItIsStored) {
  if (!ready()) return;
  // A device program: the list marks it when it lists the program's ROM.
  const Program_Dump& loaded = *pxk->images().edit_buffer();
  ASSERT_TRUE(loaded.is_device_program());
  ASSERT_EQ(list()->loaded_rom(), loaded.rom_id());
  EXPECT_EQ(list()->value(), loaded.number() + 1);

  pick(Main_Menu::Item::export_program);
  chosen = exported();
  const std::string name = trimmed(pxk->images().edit_buffer()->name());
  pick(Main_Menu::Item::import_program);
  ASSERT_EQ(asked.back(), "Import program|" + tmp.path() + "|open");
  ASSERT_TRUE(
      rig->env.clock.advance_until([] { return !pxk->images().edit_buffer()->busy(); }, 2.0));
  rig->env.clock.advance(0.5);
  EXPECT_EQ(header(), "File: " + std::string(pxk->images().edit_buffer()->name()));
  EXPECT_EQ(category_label(), "File:");
  EXPECT_EQ(list()->value(), 0) << "no device program is held";
  EXPECT_TRUE(write_screenshot(editor->main_window(), "header_imported_program"));

  // Stored at 3: the number it was stored under, and its line in the list.
  editor->main().program_panel()->rom->set_value(0);
  ASSERT_EQ(list()->loaded_rom(), 0);
  answer = 1;  // "Overwrite" whatever is at 3
  ASSERT_TRUE(pxk->store_to(Program_Copies::save_program, 3));
  rig->env.clock.advance(0.5);
  EXPECT_EQ(header(), "00.003.0 " + std::string(pxk->images().edit_buffer()->name()));
  EXPECT_EQ(category_label(), "00.003.0");
  EXPECT_EQ(list()->value(), 4);
  EXPECT_EQ(trimmed(pxk->identity().rom(0)->get_name(1, 3)), name);
}

// Without a device there is nothing to import into: said before the user
// looks for a file.
TEST_F(Program_File_Menu_Test, ImportWithoutADeviceSaysSoFirst) {
  if (!ready()) return;
  auto held = pxk->images().take_setup();
  pick(Main_Menu::Item::import_program);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(editor->status_text(), "*** Must be connected.");
  pxk->images().set_setup(std::move(held));
}

}  // namespace
