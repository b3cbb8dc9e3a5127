// The "Library" window over a library in a folder of the test's own, with
// the editor connected to the simulated synthesizer (which has the Composer
// sound ROM, id 4): what it lists, how the filter and the checks narrow it,
// and what its buttons do to the device, the library and files.

#include "ui/Library_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "app/Notices.h"
#include "library/Program_Library.h"
#include "model/Bank_File.h"
#include "model/Param.h"
#include "sim/Sim_Program.h"
#include "support/Library_Programs.h"
#include "support/Owner.h"
#include "support/Temp_Dir.h"
#include "ui/Copy_Dialog.h"
#include "ui/File_Imports.h"
#include "ui/Library_Import.h"
#include "ui/Main_Window.h"
#include "ui/Progress_Window.h"
#include "ui/TS_Main.h"
#include "ui/Transfer_Screen.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Library_List.h"

namespace {

// These ids go into the program images through library_program and decide two things in the
// window: the ROM name a row shows and whether "only playable" keeps the row.
constexpr int composer = 4;  // the simulator's sound ROM
constexpr int xtrem = 2;     // a ROM it does not have

// One seeded program. The name is "category:name" with the category padded to three characters, as
// in "Ld :Saw Lead". The position in the table below is also the index into ids and images, so
// reordering it changes the meaning of the numbers passed to select().
struct Program_Row {
  const char* name;
  int rom;
  int instrument;
  bool favourite;
};
// Newest last: the library lists the newest first.
constexpr Program_Row programs[] = {
    {"Pad:Warm Strings", composer, 11, false},
    {"Bas:Deep Sub", xtrem, 12, false},
    {"Pad:Glass Air", 0, 0, false},
    {"Ld :Saw Lead", composer, 14, true},
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read at once. The folder must exist already, and a failed write is not reported here but shows
// up in a later expectation.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class Library_Window_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
    ASSERT_TRUE(library.open(folder.path() + "/library.sqlite")) << library.error();
    owner().set_program_library(&library);
    // As in the program: what the editor sees goes into the library.
    keep_program_arrivals(&library);
    for (const Program_Row& p : programs) {
      const std::vector<uint8_t> image = library_program(p.name, p.rom, p.instrument);
      const int64_t id = library.add(
          image.data(), image.size(),
          {Program_Origin::file, "/home/me/" + std::string(p.name), "2026-12-20 18:05"});
      ASSERT_NE(id, 0) << p.name;
      if (p.favourite) library.set_favourite(id, true);
      ids.push_back(id);
      images.push_back(image);
    }
    editor->notice_screen()->answer_seam = [this](const std::string& question) {
      questions.push_back(question);
      return answer;
    };
    editor->notice_screen()->notice_seam = [this](const std::string&, const std::string& text) {
      notices.push_back(text);
    };
    window = editor->library_window();
    // Every query runs when the test says so: settle() runs it and shows
    // its result.
    window->use_manual_queries();
    editor->main().menu()->pick(Main_Menu::Item::window_library);
    Fl::check();
    window->settle();
  }
  void TearDown() override {
    keep_program_arrivals(nullptr);
    owner().set_program_library(nullptr);
    Synced_Editor_Test::TearDown();
  }

  // The names the list shows, top to bottom, as "category:name".
  std::vector<std::string> shown() {
    window->settle();
    std::vector<std::string> out;
    for (const Library_List::Row& r : window->list()->shown_rows())
      out.push_back(r.category + ":" + r.name);
    return out;
  }
  void type_filter(const char* text) {
    window->filter()->value(text);
    window->filter()->do_callback();
    window->settle();
  }
  void check(Fl_Check_Button* b, bool on) {
    ASSERT_TRUE(b->active_r());
    b->value(on ? 1 : 0);
    b->do_callback();
    window->settle();
  }
  // The import running in the background, to its end as the wake-up would
  // take it, and the list that follows.
  void finish_import() {
    library.wait_for_import();
    window->import()->take_progress();
    window->settle();
  }
  // Selects the rows that show these entries (by the order of programs).
  void select(std::initializer_list<int> which) {
    Library_List* list = window->list();
    list->select_all_rows(0);
    for (int i : which)
      for (int r = 0; r < static_cast<int>(list->shown_rows().size()); ++r)
        if (list->shown_rows()[r].id == ids[i]) list->select_row(r, 1);
    window->list()->on_selection();
  }
  void press_key(int key, const char* text = "") {
    Fl::e_keysym = key;
    Fl::e_state = 0;
    Fl::e_text = const_cast<char*>(text);
    Fl::e_length = static_cast<int>(std::strlen(text));
    window->list()->handle(FL_KEYBOARD);
  }
  const Sim_Program& device_edit_buffer() { return rig->device().state().edit_buffer(); }
  std::string device_name() { return device_edit_buffer().name(); }

  // Declared before the library so that it is destroyed after it: the database object goes first,
  // then the folder that holds its file.
  Temp_Dir folder;
  Program_Library library;
  Library_Window* window = nullptr;
  std::vector<int64_t> ids;
  std::vector<std::vector<uint8_t>> images;
  std::vector<std::string> questions;
  std::vector<std::string> notices;
  int answer = 0;
};

TEST_F(Library_Window_Test, ListsEveryEntryNewestFirstWithWhatItNeedsAndWhereItCameFrom) {
  if (!ready()) return;
  ASSERT_TRUE(window->window()->shown());
  EXPECT_STREQ(window->window()->label(), "Library");
  EXPECT_EQ(shown(), (std::vector<std::string>{"Ld:Saw Lead", "Pad:Glass Air", "Bas:Deep Sub",
                                               "Pad:Warm Strings"}));
  EXPECT_EQ(window->count_text(), "4 of 4 programs");
  const auto& rows = window->list()->shown_rows();
  EXPECT_TRUE(rows[0].favourite);
  EXPECT_FALSE(rows[1].favourite);
  EXPECT_EQ(rows[0].roms, "Composer");
  EXPECT_EQ(rows[1].roms, "") << "instrument 0 needs no ROM";
  EXPECT_EQ(rows[2].roms, "XTREM");
  // The source was recorded as "/home/me/Pad:Warm Strings"; the row shows only the part after the
  // last slash.
  EXPECT_EQ(rows[3].from, "Pad:Warm Strings");
  EXPECT_EQ(rows[3].added, "2026-12-20 18:05");
  // Nothing selected: only Import applies.
  for (auto a : {Library_Window::load, Library_Window::store, Library_Window::export_file,
                 Library_Window::remove, Library_Window::favourite})
    EXPECT_FALSE(window->button(a)->active()) << window->button(a)->label();
  EXPECT_TRUE(window->button(Library_Window::import_files)->active());
}

TEST_F(Library_Window_Test, TheFilterNarrowsOnEveryCharacterAndCClearsIt) {
  if (!ready()) return;
  EXPECT_EQ(window->filter()->tooltip(), Filter_Input::help_text);
  // The query may match anywhere in "category:name" and ignores case. "p" finds "Bas:Deep Sub"
  // through the end of "Deep", "pad:w" spans the colon, "{deep|saw}" accepts either word, and
  // "a?s" fits the "ass" in "Glass".
  struct Case {
    const char* query;
    std::vector<std::string> names;
  } cases[] = {
      {"p", {"Pad:Glass Air", "Bas:Deep Sub", "Pad:Warm Strings"}},
      {"pa", {"Pad:Glass Air", "Pad:Warm Strings"}},
      {"pad:w", {"Pad:Warm Strings"}},
      {"SUB", {"Bas:Deep Sub"}},
      {"{deep|saw}", {"Ld:Saw Lead", "Bas:Deep Sub"}},
      {"a?s", {"Pad:Glass Air"}},
      {"zzz", {}},
  };
  for (const Case& c : cases) {
    type_filter(c.query);
    EXPECT_EQ(shown(), c.names) << c.query;
    EXPECT_EQ(window->count_text(), std::to_string(c.names.size()) + " of 4 programs") << c.query;
  }
  // A selection the filter keeps stays selected through "C".
  type_filter("warm");
  // Under the filter "warm" row 0 is ids[0]; once the filter is cleared the same entry sits in row
  // 3. The expectation below therefore holds only if the selection follows the entry and not the
  // row number.
  window->list()->select_only(0);
  window->filter()->clear_button()->do_callback();
  EXPECT_STREQ(window->filter()->value(), "");
  EXPECT_EQ(shown().size(), 4u);
  EXPECT_EQ(window->list()->selected_ids(), std::vector<int64_t>{ids[0]});
}

TEST_F(Library_Window_Test, AClickOnAHeadingSortsAndASecondTurnsTheOrderRound) {
  if (!ready()) return;
  Library_List* list = window->list();
  // Aims at the middle of a heading: the widths of the columns to its left are added to the inner
  // edge of the box, then half of its own width. The widths are read at each click, so the helper
  // does not depend on the layout.
  auto click_heading = [&](int column) {
    int x = list->x() + Fl::box_dx(list->box());
    for (int c = 0; c < column; ++c) x += list->col_width(c);
    Fl::e_x = x + list->col_width(column) / 2;
    Fl::e_y = list->y() + Fl::box_dy(list->box()) + Library_List::header_h / 2;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = 0;
    Fl::e_clicks = 0;
    list->handle(FL_PUSH);
    list->handle(FL_RELEASE);
  };
  click_heading(Library_List::name_column);
  // Sorting by name leaves the category out: Deep, Glass, Saw, Warm. With the category included,
  // "Ld" would come before "Pad:Glass Air".
  EXPECT_EQ(shown(), (std::vector<std::string>{"Bas:Deep Sub", "Pad:Glass Air", "Ld:Saw Lead",
                                               "Pad:Warm Strings"}));
  click_heading(Library_List::name_column);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Pad:Warm Strings", "Ld:Saw Lead", "Pad:Glass Air",
                                               "Bas:Deep Sub"}));
  // The order holds while the filter narrows; ties keep the newest first.
  click_heading(Library_List::category_column);
  // Every entry contains an "a", so all four stay and only the order is tested. The two "Pad"
  // entries tie, and "Glass Air", added later than "Warm Strings", comes first.
  type_filter("a");
  EXPECT_EQ(shown(), (std::vector<std::string>{"Bas:Deep Sub", "Ld:Saw Lead", "Pad:Glass Air",
                                               "Pad:Warm Strings"}));
  click_heading(Library_List::favourite_column);
  EXPECT_EQ(shown().front(), "Ld:Saw Lead") << "marked first";
}

TEST_F(Library_Window_Test, FavouritesOnlyAndTheStarKeyMarkEntries) {
  if (!ready()) return;
  check(window->favourites_only(), true);
  EXPECT_EQ(shown(), std::vector<std::string>{"Ld:Saw Lead"});
  check(window->favourites_only(), false);
  // "*" on two entries of which one is unmarked marks both; again clears both.
  select({0, 3});
  press_key('*', "*");
  EXPECT_TRUE(library.find(ids[0])->favourite);
  EXPECT_TRUE(library.find(ids[3])->favourite);
  check(window->favourites_only(), true);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Ld:Saw Lead", "Pad:Warm Strings"}));
  EXPECT_EQ(window->list()->selected_count(), 2) << "the selection stays with the entries";
  // Both selected entries are marked by now, so the same command clears them. Favourites-only is
  // still on, which is why the list ends up empty.
  click(window->button(Library_Window::favourite));
  EXPECT_FALSE(library.find(ids[0])->favourite);
  EXPECT_FALSE(library.find(ids[3])->favourite);
  EXPECT_EQ(shown(), std::vector<std::string>{});
}

TEST_F(Library_Window_Test, OnlyPlayableHidesWhatNeedsAnotherRomAndNeedsADevice) {
  if (!ready()) return;
  check(window->only_playable(), true);
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"Ld:Saw Lead", "Pad:Glass Air", "Pad:Warm Strings"}));
  // Without a synchronised device there is nothing to compare with.
  pxk->names().set_synced(false);
  window->refresh();
  EXPECT_FALSE(window->only_playable()->active());
  EXPECT_EQ(shown().size(), 4u);
  pxk->names().set_synced(true);
  rig->env.clock.advance(Library_Window::check_seconds + 0.1);
  EXPECT_TRUE(window->only_playable()->active()) << "follows the device by itself";
  EXPECT_EQ(shown().size(), 3u);
}

TEST_F(Library_Window_Test, LoadPutsTheEntryIntoTheDevicesEditBufferAfterAskingAboutChanges) {
  if (!ready()) return;
  const int instrument_before = device_edit_buffer().get(Param::instrument, 0);
  ASSERT_NE(instrument_before, 11);
  // An unsaved edit: the question comes first, and "Cancel" keeps it.
  pxk->edit_parameter(Param::instrument, instrument_before + 1, 0);
  rig->env.clock.advance(0.5);
  ASSERT_TRUE(pxk->images().edit_buffer()->is_modified());
  select({0});
  answer = 0;
  click(window->button(Library_Window::load));
  // It names what comes in and whose unsaved changes go.
  EXPECT_EQ(questions, std::vector<std::string>{"Load Pad:Warm Strings into the device's edit "
                                                "buffer?\nThe unsaved changes to Ld :Airy Bow "
                                                "36 will be lost."});
  rig->env.clock.advance(2.0);
  EXPECT_NE(device_name(), "Pad:Warm Strings");
  EXPECT_EQ(device_edit_buffer().get(Param::instrument, 0), instrument_before + 1);
  EXPECT_EQ(window->note_text(), "") << "nothing was sent";

  // Enter on the list loads it once the user says "Load".
  answer = 1;
  press_key(FL_Enter);
  ASSERT_TRUE(
      rig->env.clock.advance_until([&] { return device_name() == "Pad:Warm Strings"; }, 5.0))
      << device_name() << " / " << editor->status_text();
  EXPECT_EQ(device_edit_buffer().get(Param::instrument, 0), 11);
  EXPECT_EQ(window->note_text(), "Sent to the edit buffer: Pad:Warm Strings");
  EXPECT_EQ(device_edit_buffer().get(Param::instrument_rom, 0), composer);
  ASSERT_TRUE(pxk->images().edit_buffer());
  EXPECT_FALSE(pxk->images().edit_buffer()->is_modified());
  EXPECT_TRUE(pxk->images().edit_buffer()->history().undo_list().empty())
      << "a fresh undo history, as for an import";
  // Kept already: loading it does not add a source.
  EXPECT_EQ(library.find(ids[0])->source_count, 1);
  EXPECT_EQ(library.entries().size(), 4u);
}

TEST_F(Library_Window_Test, ADoubleClickLoadsTheRowClicked) {
  if (!ready()) return;
  Library_List* list = window->list();
  // Row 3 is the oldest entry, "Pad:Warm Strings".
  Fl::e_x = list->x() + 60;
  // The middle of the fourth row: below the box edge and the heading, three full rows down and
  // half a row more. This assumes the list is scrolled to its top.
  Fl::e_y = list->y() + Fl::box_dy(list->box()) + Library_List::header_h + 3 * Library_List::row_h +
            Library_List::row_h / 2;
  Fl::e_state = 0;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_clicks = 0;
  list->handle(FL_PUSH);
  list->handle(FL_RELEASE);
  EXPECT_EQ(list->selected_ids(), std::vector<int64_t>{ids[0]});
  rig->env.clock.advance(1.0);
  EXPECT_NE(device_name(), "Pad:Warm Strings") << "a single click only selects";
  // FLTK counts the repeats of a click, so 0 is a single click and 1 the second press of a double
  // click. The field is static and is set back afterwards, or the next simulated press would count
  // as a double click too.
  Fl::e_clicks = 1;
  list->handle(FL_PUSH);
  list->handle(FL_RELEASE);
  Fl::e_clicks = 0;
  ASSERT_TRUE(
      rig->env.clock.advance_until([&] { return device_name() == "Pad:Warm Strings"; }, 5.0));
}

TEST_F(Library_Window_Test, KeysMoveAndExtendTheSelection) {
  if (!ready()) return;
  Library_List* list = window->list();
  press_key(FL_Down);
  EXPECT_EQ(list->selected_ids(), std::vector<int64_t>{ids[3]}) << "the first row";
  press_key(FL_Down);
  EXPECT_EQ(list->selected_ids(), std::vector<int64_t>{ids[2]});
  // Set by hand because press_key clears the modifiers. The selection grows from row 1, where the
  // last Down left it, to row 3: ids[2], ids[1], ids[0]. The state is cleared afterwards since it
  // outlives this event.
  Fl::e_keysym = FL_End;
  Fl::e_state = FL_SHIFT;
  list->handle(FL_KEYBOARD);
  Fl::e_state = 0;
  EXPECT_EQ(list->selected_ids(), (std::vector<int64_t>{ids[2], ids[1], ids[0]}));
  EXPECT_TRUE(window->button(Library_Window::export_file)->active());
  EXPECT_FALSE(window->button(Library_Window::load)->active()) << "one program at a time";
  press_key(FL_Home);
  EXPECT_EQ(list->selected_ids(), std::vector<int64_t>{ids[3]});
  EXPECT_TRUE(window->button(Library_Window::load)->active());
}

// "Store to...": the entry goes into the edit buffer, then the save dialog
// lets the user pick the user location it is written to.
TEST_F(Library_Window_Test, StoreToLoadsTheEntryAndOpensTheSaveDialog) {
  if (!ready()) return;
  select({3});
  click(window->button(Library_Window::store));
  Copy_Dialog* dialog = editor->copy_dialog();
  ASSERT_TRUE(dialog->window()->shown());
  EXPECT_STREQ(dialog->window()->label(), "Save Program");
  ASSERT_TRUE(
      rig->env.clock.advance_until([&] { return device_name() == "Ld :Saw Lead    "; }, 5.0));
  constexpr int target = 2;
  // The name fields hold the entry's name; another program is at the
  // target, so the save asks first.
  EXPECT_STREQ(dialog->name_input()->value(), "Saw Lead");
  rig->env.clock.advance(0.2);  // the program is shown 0.1 s after it arrived
  EXPECT_STREQ(editor->main().main_editor()->program_name->label(), "Library: Ld :Saw Lead    ");
  answer = 1;  // "Overwrite"
  dialog->choose(target + 1, true);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].rfind("Overwrite 002", 0), 0u) << questions[0];
  ASSERT_TRUE(rig->env.clock.advance_until(
      [&] { return rig->state().program(0, target).name() == "Ld :Saw Lead    "; }, 5.0));
  EXPECT_EQ(rig->state().program(0, target).get(Param::instrument, 0), 14);
  EXPECT_FALSE(dialog->window()->shown());
}

TEST_F(Library_Window_Test, ExportWritesTheSelectedEntriesAsOneBankFile) {
  if (!ready()) return;
  std::vector<std::string> offered;
  const std::string chosen = folder.path() + "/two.syx";
  editor->transfer_screen()->file_chooser_seam = [&](const std::string& title,
                                                     const std::string& suggested, bool) {
    offered.push_back(title + "|" + suggested);
    return chosen;
  };
  select({1, 2});
  click(window->button(Library_Window::export_file));
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], "Export programs|" + std::string(cfg->export_directory()) + "/Library.syx");
  Bank_File bank;
  ASSERT_TRUE(bank.read(chosen));
  ASSERT_EQ(bank.items().size(), 2u);
  EXPECT_TRUE(bank.rejects().empty());
  // In the order shown (newest first).
  EXPECT_EQ(bank.items()[0].bytes, images[2]);
  EXPECT_EQ(bank.items()[1].bytes, images[1]);
  EXPECT_EQ(window->note_text(), "Exported 2 programs.");

  // One entry is offered under its own name; a cancelled chooser writes nothing.
  select({0});
  offered.clear();
  editor->transfer_screen()->file_chooser_seam = [&](const std::string& title,
                                                     const std::string& suggested, bool) {
    offered.push_back(title + "|" + suggested);
    return std::string();
  };
  click(window->button(Library_Window::export_file));
  EXPECT_EQ(offered,
            std::vector<std::string>{"Export programs|" + std::string(cfg->export_directory()) +
                                     "/Pad_Warm Strings.syx"});
  EXPECT_FALSE(
      std::filesystem::exists(std::string(cfg->export_directory()) + "/Pad_Warm Strings.syx"));
}

TEST_F(Library_Window_Test, DeleteAsksAndRemoves) {
  if (!ready()) return;
  select({1, 2});
  answer = 0;  // "Cancel"
  // The key and the button below lead to the same question. The key is refused here and the button
  // confirmed, so each route is used once.
  press_key(FL_Delete);
  EXPECT_EQ(questions, std::vector<std::string>{"Delete 2 programs from the library?"});
  EXPECT_EQ(library.entries().size(), 4u);
  answer = 1;  // "Delete"
  click(window->button(Library_Window::remove));
  EXPECT_EQ(library.entries().size(), 2u);
  EXPECT_EQ(library.find(ids[1]), nullptr);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Ld:Saw Lead", "Pad:Warm Strings"}));
  // Both numbers drop: the entries have left the library and are not merely hidden by a filter.
  EXPECT_EQ(window->count_text(), "2 of 2 programs");
  EXPECT_EQ(window->note_text(), "Deleted 2 programs.");
}

TEST_F(Library_Window_Test, WithoutALibraryTheWindowSaysSoAndNothingApplies) {
  if (!ready()) return;
  owner().set_program_library(nullptr);
  window->refresh();
  EXPECT_FALSE(window->library_shown());
  EXPECT_EQ(window->note_text(), "No program library is open.");
  EXPECT_FALSE(window->filter()->active());
  EXPECT_FALSE(window->favourites_only()->active());
  EXPECT_FALSE(window->only_playable()->active());
  for (int a = 0; a < Library_Window::action_count; ++a)
    EXPECT_FALSE(window->button(static_cast<Library_Window::Action>(a))->active());
  press_key(FL_Delete);
  EXPECT_TRUE(questions.empty());
  ASSERT_TRUE(write_screenshot(window->window(), "library_window_no_library"));
  // It comes back by itself when there is one again.
  owner().set_program_library(&library);
  rig->env.clock.advance(Library_Window::check_seconds + 0.1);
  EXPECT_TRUE(window->library_shown());
  EXPECT_EQ(shown().size(), 4u);
}

TEST_F(Library_Window_Test, AProgramFromTheDeviceShowsUpBySelf) {
  if (!ready()) return;
  const std::vector<uint8_t> image = library_program("Org:Tone Wheel", composer, 40);
  // Added straight to the library without telling the window, as happens when a program arrives in
  // the background. The window finds it at its next periodic look.
  library.add(image.data(), image.size(), {Program_Origin::device, "Proteus 2000", ""});
  EXPECT_EQ(shown().size(), 4u) << "not before the window looks";
  rig->env.clock.advance(Library_Window::check_seconds + 0.1);
  ASSERT_EQ(shown().size(), 5u);
  EXPECT_EQ(shown().front(), "Org:Tone Wheel");
  EXPECT_EQ(window->list()->shown_rows().front().from, "Proteus 2000");
}

// A folder dropped on the main window goes into the library, with the
// refusals reported; one program file still goes into the edit buffer.
TEST_F(Library_Window_Test, AFolderDropImportsAndReports) {
  if (!ready()) return;
  window->window()->hide();
  const std::string drop = folder.path() + "/drop";
  std::filesystem::create_directories(drop + "/sub");
  write_file(drop + "/Key_Piano.syx", library_program("Key:Piano", composer, 50));
  std::vector<uint8_t> bank = library_program("Str:Violins", composer, 51);
  const std::vector<uint8_t> second = library_program("Str:Cellos", composer, 52);
  bank.insert(bank.end(), second.begin(), second.end());
  write_file(drop + "/sub/Strings.syx", bank);
  write_file(drop + "/readme.txt", {'h', 'i', '\n'});
  // Already in the library, from another file: merged.
  write_file(drop + "/Pad_Warm Strings.syx", images[0]);

  editor->notice_screen()->status("");
  editor->imports().file_dropped("file://" + drop + "\r\n");
  EXPECT_EQ(library.entries().size(), 4u) << "nothing is imported inside the drop";
  rig->env.clock.advance(0.001);
  finish_import();
  EXPECT_EQ(library.entries().size(), 7u);
  EXPECT_EQ(library.find(ids[0])->source_count, 2);
  EXPECT_EQ(editor->status_text(), "Library: 3 added, 1 already there, 1 refused.");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("readme.txt"), std::string::npos) << notices[0];
  EXPECT_TRUE(window->window()->shown()) << "the window opens on what was added";
  EXPECT_EQ(window->count_text(), "7 of 7 programs");

  // One program file: into the edit buffer, as before.
  const std::string single = folder.path() + "/Org_Drawbars.syx";
  write_file(single, library_program("Org:Drawbars", composer, 53));
  editor->imports().file_dropped(single);
  rig->env.clock.advance(0.001);
  ASSERT_TRUE(
      rig->env.clock.advance_until([&] { return device_name() == "Org:Drawbars    "; }, 5.0));
  EXPECT_EQ(library.entries().size(), 8u) << "and kept as every imported file is";
}

// On the Library window a drop always goes into the library, one program
// file too.
TEST_F(Library_Window_Test, FilesDroppedOnTheWindowGoIntoTheLibrary) {
  if (!ready()) return;
  const std::string one = folder.path() + "/Org Drawbars.syx";
  write_file(one, library_program("Org:Drawbars", composer, 53));
  const std::string before = device_name();
  auto drop = [&](const std::string& text) {
    Fl_Window* w = window->window();
    w->handle(FL_DND_ENTER);
    w->handle(FL_DND_RELEASE);
    Fl::e_text = const_cast<char*>(text.c_str());
    Fl::e_length = static_cast<int>(text.size());
    w->handle(FL_PASTE);
  };
  // While files are dragged over it the window says what a drop does.
  window->window()->handle(FL_DND_ENTER);
  ASSERT_TRUE(write_screenshot(window->window(), "library_window_drag"));
  window->window()->handle(FL_DND_LEAVE);
  drop("file://" + folder.path() + "/Org%20Drawbars.syx\r\n");
  EXPECT_EQ(library.entries().size(), 4u) << "nothing is imported inside the drop";
  rig->env.clock.advance(0.001);
  finish_import();
  ASSERT_EQ(library.entries().size(), 5u);
  EXPECT_EQ(shown().front(), "Org:Drawbars");
  EXPECT_EQ(window->note_text(), "Library: 1 added, 0 already there.");
  rig->env.clock.advance(2.0);
  EXPECT_EQ(device_name(), before) << "the edit buffer is left alone";

  drop("http://example.invalid/a.syx");
  rig->env.clock.advance(0.001);
  EXPECT_EQ(window->note_text(), "*** Only local files can be imported.");
  EXPECT_EQ(library.entries().size(), 5u);
}

TEST_F(Library_Window_Test, ImportAddsTheChosenFile) {
  if (!ready()) return;
  std::vector<uint8_t> bank = library_program("Str:Violins", composer, 51);
  const std::vector<uint8_t> second = library_program("Str:Cellos", composer, 52);
  bank.insert(bank.end(), second.begin(), second.end());
  const std::string path = folder.path() + "/Strings.syx";
  write_file(path, bank);
  std::vector<std::string> asked;
  editor->transfer_screen()->file_chooser_seam = [&](const std::string& title,
                                                     const std::string& where, bool save) {
    asked.push_back(title + "|" + where + (save ? "|save" : "|open"));
    return path;
  };
  click(window->button(Library_Window::import_files));
  finish_import();
  EXPECT_EQ(asked, std::vector<std::string>{"Import into the library|" +
                                            std::string(cfg->export_directory()) + "|open"});
  EXPECT_EQ(shown().size(), 6u);
  EXPECT_EQ(window->note_text(), "Library: 2 added, 0 already there.");
  EXPECT_TRUE(notices.empty());
}

// A folder chosen in the window comes in as a dropped one does: its files
// and those of its subfolders, the refusals reported.
TEST_F(Library_Window_Test, ImportFolderAddsEveryFileOfTheChosenFolder) {
  if (!ready()) return;
  const std::string chosen = folder.path() + "/collection";
  std::filesystem::create_directories(chosen + "/sub");
  write_file(chosen + "/Key_Piano.syx", library_program("Key:Piano", composer, 50));
  write_file(chosen + "/sub/Str_Violins.syx", library_program("Str:Violins", composer, 51));
  std::vector<uint8_t> cut = library_program("Str:Cellos", composer, 52);
  cut.resize(cut.size() / 2);
  write_file(chosen + "/Cut off.syx", cut);
  std::vector<std::string> asked;
  std::string answer_path = "";
  editor->transfer_screen()->file_chooser_seam = [&](const std::string& title,
                                                     const std::string& where, bool save) {
    asked.push_back(title + "|" + where + (save ? "|save" : "|open"));
    return answer_path;
  };
  ASSERT_TRUE(window->button(Library_Window::import_folder)->active());
  // Cancelled: nothing happens.
  click(window->button(Library_Window::import_folder));
  EXPECT_EQ(asked, std::vector<std::string>{"Import a folder into the library|" +
                                            std::string(cfg->export_directory()) + "|open"});
  EXPECT_EQ(library.entries().size(), 4u);
  EXPECT_TRUE(notices.empty());

  answer_path = chosen;
  click(window->button(Library_Window::import_folder));
  finish_import();
  EXPECT_EQ(library.entries().size(), 6u);
  EXPECT_EQ(shown().size(), 6u);
  EXPECT_EQ(window->note_text(), "Library: 2 added, 0 already there, 1 refused.");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("Cut off.syx"), std::string::npos) << notices[0];

  // The two imports keep clear of the other buttons down to the narrowest
  // the window lets itself be made.
  ASSERT_LT(window->min_width(), Library_Window::width);
  window->window()->size(window->min_width(), Library_Window::height);
  const Fl_Button* favourite = window->button(Library_Window::favourite);
  const Fl_Button* folder_button = window->button(Library_Window::import_folder);
  const Fl_Button* files = window->button(Library_Window::import_files);
  EXPECT_LE(favourite->x() + favourite->w(), folder_button->x());
  EXPECT_LE(folder_button->x() + folder_button->w(), files->x());
  EXPECT_LE(files->x() + files->w(), window->window()->w());
  window->window()->size(Library_Window::width, Library_Window::height);
}

TEST_F(Library_Window_Test, Screenshot) {
  if (!ready()) return;
  struct Extra {
    const char* name;
    int rom;
    const char* where;
  } extra[] = {
      {"Pad:Slow Strings", composer, "Proteus 2000"}, {"Bas:Finger Bass", composer, "/b/Bass.syx"},
      {"Drm:Kit 808", xtrem, "/b/Drums.syx"},         {"Ld :Mono Lead", composer, "Proteus 2000"},
      {"Key:E-Piano 1", composer, "/b/Keys.syx"},     {"Org:Jazz Organ", composer, "/b/Keys.syx"},
      {"Syn:Brass Stab", xtrem, "Proteus 2000"},      {"Pad:Choir Ahh", composer, "/b/Pads.syx"},
      {"Arp:Pulse Run", composer, "/b/Arps.syx"},     {"Fx :Wind Noise", 0, "/b/Fx.syx"},
      {"Str:Pizzicato", composer, "Proteus 2000"},    {"Bas:Acid 303", xtrem, "/b/Bass.syx"},
      {"Gtr:Nylon", composer, "/b/Guitars.syx"},      {"Brs:Horn Sect", composer, "/b/Brass.syx"},
      {"Win:Flute", composer, "Proteus 2000"},        {"Pad:Dark Matter", xtrem, "/b/Pads.syx"},
  };
  int instrument = 100;
  for (const Extra& e : extra) {
    const std::vector<uint8_t> image = library_program(e.name, e.rom, instrument++);
    const Program_Origin origin = e.where[0] == '/' ? Program_Origin::file : Program_Origin::device;
    const int64_t id =
        library.add(image.data(), image.size(), {origin, e.where, "2026-12-21 09:30"});
    if (e.rom == xtrem) library.set_favourite(id, true);
  }
  window->list()->set_sort(Library_List::category_column, true);
  window->refresh();
  window->settle();
  window->list()->select_only(1);
  EXPECT_EQ(window->count_text(), "20 of 20 programs");
  ASSERT_TRUE(write_screenshot(window->window(), "library_window"));
}

// A sort runs off the GUI thread: the list shows the last rows until the
// order for the entries as they are now comes, and an order asked for
// entries that changed meanwhile is not used.
TEST_F(Library_Window_Test, ASortedListWaitsForItsOrderAndShowsTheLastRowsMeanwhile) {
  if (!ready()) return;
  Library_List* list = window->list();
  list->set_sort(Library_List::name_column, true);
  window->apply_query();
  window->queries().run_pending();
  window->take_results();
  EXPECT_TRUE(window->query_waiting()) << "the order is not there yet";
  EXPECT_EQ(list->row(0).name, "Saw Lead") << "the last rows meanwhile";

  // The library changes before the order comes.
  const std::vector<uint8_t> image = library_program("Arp:Cascade", composer, 41);
  ASSERT_NE(library.add(image.data(), image.size(), {Program_Origin::file, "/a.syx", ""}), 0);
  window->apply_query();
  window->settle();
  EXPECT_FALSE(window->query_waiting());
  EXPECT_EQ(shown(), (std::vector<std::string>{"Arp:Cascade", "Bas:Deep Sub", "Pad:Glass Air",
                                               "Ld:Saw Lead", "Pad:Warm Strings"}));
  EXPECT_EQ(window->count_text(), "5 of 5 programs");
}

// A query runs while the list goes on showing (and taking keys on) the last
// result; a newer one submitted meanwhile stops it, and only the newest
// result is shown.
TEST_F(Library_Window_Test, TheListStaysUsableWhileAQueryRunsAndTheNewestOneWins) {
  if (!ready()) return;
  // More entries than a running query goes through between two looks at
  // whether it is still wanted.
  Bank_File bank;
  for (int i = 0; i < 5000; ++i) {
    Bank_File::Item item;
    item.kind = Bank_File::Kind::program;
    item.bytes = library_program("Syn:Many " + std::to_string(i), composer, 200 + i);
    bank.add(std::move(item));
  }
  const std::string file = folder.path() + "/many.syx";
  ASSERT_TRUE(bank.write(file));
  ASSERT_EQ(library.import_path(file).added, 5000);
  window->refresh();
  window->settle();
  ASSERT_EQ(window->count_text(), "5004 of 5004 programs");

  // Typed, not yet run: the last result stays, and the keys work on it.
  window->filter()->value("pad");
  window->filter()->do_callback();
  EXPECT_TRUE(window->query_waiting());
  EXPECT_EQ(window->count_text(), "5004 of 5004 programs");
  EXPECT_EQ(window->list()->row_count(), 5004);
  press_key(FL_Down);
  EXPECT_EQ(window->list()->selected_count(), 1);

  // A result that comes for a query no longer the newest is not shown.
  window->queries().run_pending();
  window->filter()->value("saw");
  window->filter()->do_callback();
  window->take_results();
  EXPECT_TRUE(window->query_waiting());
  EXPECT_EQ(window->count_text(), "5004 of 5004 programs") << "\"pad\" was overtaken";

  // Typed while the query runs: that one stops, the newer one is shown.
  int checks = 0;
  window->queries().on_check([&] {
    if (++checks == 1) {
      window->filter()->value("lead");
      window->filter()->do_callback();
    }
  });
  window->settle();
  window->queries().on_check({});
  EXPECT_GE(checks, 1);
  EXPECT_FALSE(window->query_waiting());
  EXPECT_EQ(shown(), std::vector<std::string>{"Ld:Saw Lead"});
  EXPECT_EQ(window->count_text(), "1 of 5004 programs");
}

// Cancel in the import's progress window: the files read before it stay in
// the library, the rest is not read, and the window and the status line
// say so.
TEST_F(Library_Window_Test, CancelOfAnImportKeepsWhatWasCommittedAndSaysSo) {
  if (!ready()) return;
  const std::string chosen = folder.path() + "/collection";
  std::filesystem::create_directories(chosen);
  for (int i = 0; i < 3; ++i)
    write_file(chosen + "/" + std::to_string(i) + ".syx",
               library_program("Key:Piano " + std::to_string(i), composer, 60 + i));
  // The import holds after its first file until the test has cancelled.
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false, released = false;
  window->import()->on_background_progress = [&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (reached) return;
    reached = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
  };
  editor->transfer_screen()->file_chooser_seam = [&](const std::string&, const std::string&, bool) {
    return chosen;
  };
  click(window->button(Library_Window::import_folder));
  Progress_Window* progress = window->import()->progress_window();
  ASSERT_TRUE(progress->shown());
  EXPECT_STREQ(progress->window()->label(), "Importing into the library");
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return reached; });
  }
  window->import()->take_progress();
  EXPECT_STREQ(progress->item_box()->label(), "1 program added, 0 already there, 0 refused");
  EXPECT_STREQ(progress->progress()->label(), "1 file read");
  EXPECT_TRUE(write_screenshot(progress->window(), "library_import_progress"));
  // The editor is not held up meanwhile: the list answers.
  type_filter("piano");
  EXPECT_EQ(shown(), std::vector<std::string>{}) << "nothing comes in before the import ends";

  progress->cancel_button()->do_callback();
  {
    std::lock_guard<std::mutex> lock(mutex);
    released = true;
  }
  changed.notify_all();
  finish_import();
  EXPECT_FALSE(progress->shown());
  EXPECT_EQ(library.entries().size(), 5u) << "the file read before Cancel stays";
  EXPECT_EQ(editor->status_text(), "Import cancelled. Library: 1 added, 0 already there.");
  EXPECT_EQ(window->note_text(), "Import cancelled. Library: 1 added, 0 already there.");
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(window->count_text(), "1 of 5 programs");
  window->import()->on_background_progress = {};
}

// Start-up: the window is there before the library is read; it says so
// meanwhile, and the list follows once the library is open.
TEST_F(Library_Window_Test, AtStartUpTheWindowSaysItIsLoadingUntilTheLibraryIsOpen) {
  if (!ready()) return;
  owner().set_program_library(nullptr);
  Program_Library later;
  struct Unset {
    ~Unset() {
      keep_program_arrivals(nullptr);
      owner().set_program_library(nullptr);
    }
  } unset;
  window->use_manual_opening();
  window->open_in_background(later, folder.path() + "/library.sqlite");
  EXPECT_FALSE(window->library_shown());
  EXPECT_EQ(window->note_text(), "Loading the program library...");
  EXPECT_FALSE(window->filter()->active());
  EXPECT_TRUE(write_screenshot(window->window(), "library_window_loading"));
  // A drop meanwhile goes in once the library is open.
  const std::string one = folder.path() + "/Org Drawbars.syx";
  write_file(one, library_program("Org:Drawbars", composer, 53));
  window->import_paths({one});

  later.wait_for_open();
  window->finish_opening();
  EXPECT_EQ(program_library.get(), &later);
  EXPECT_TRUE(window->library_shown());
  EXPECT_EQ(shown().size(), 4u);
  later.wait_for_import();
  window->import()->take_progress();
  EXPECT_EQ(shown().front(), "Org:Drawbars");
  EXPECT_EQ(window->count_text(), "5 of 5 programs");
}

}  // namespace
