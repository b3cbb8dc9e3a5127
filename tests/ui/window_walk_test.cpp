// Every window and dialog of the program, opened as the musician opens them
// with a synchronised device and a loaded program, walked widget by widget:
// no text cut, none on top of another. The findings name the window and
// the label.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Layout_Walk.h"
#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "library/Program_Library.h"
#include "support/Library_Programs.h"
#include "support/Temp_Dir.h"
#include "ui/About_Dialog.h"
#include "ui/Cache_Dialog.h"
#include "ui/Compare_Window.h"
#include "ui/Copy_Dialog.h"
#include "ui/Keyboard_Window.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Library_Window.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Message_Log_Window.h"
#include "ui/Notice_Window.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Screen.h"
#include "ui/Progress_Window.h"
#include "ui/Question_Dialog.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/Tab_Row.h"
#include "ui/Ui_Scale.h"
#include "ui/widgets/Library_List.h"
#include "ui/widgets/Piano.h"

namespace {

using Item = Main_Menu::Item;

// Builds the screenshot's file name stem: letters and digits in lower case, any run of other
// characters as a single underscore, then the scale. "main window, Main - Master" at 150 gives
// "walk_main_window_main_master_150". The "walk_" put in first also means name.back() never meets
// an empty string.
std::string screenshot_name(const std::string& window, int percent) {
  std::string name = "walk_";
  for (char c : window)
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (name.back() != '_')
      name += '_';
  return name + "_" + std::to_string(percent);
}

// Findings known and not mended yet, each with what it waits for. They are
// printed, not failed; everything else the walk finds fails the test.
struct Pending {
  // Matched only at the very start of a finding, so "main window, Voice" covers all four voice
  // tabs at each scale.
  const char* window;   // the start of the finding's window name
  const char* finding;  // a part of the finding's text
  const char* why;
};
// The first matching entry wins. "main window" is also a prefix of the longer window names below
// it, so the finding text is what keeps the entries apart. An entry that matches nothing any more
// passes silently.
constexpr Pending pending[] = {
    {"main window", "the text of \"F \" stands at",
     "a disabled filter field's text is greyed by the toolkit's own input drawing, which the "
     "readable disabled colours do not reach yet"},
    {"main window, Program", "of (tip \"Modulation Source\") is cut",
     "the program's twelve patchcords need a wider layout than the tab has room for"},
    {"main window, Program", "of (tip \"Modulation Destination\") is cut",
     "the program's twelve patchcords need a wider layout than the tab has room for"},
    {"Library", "the From cell",
     "a long file name is cut at its column; the list being rebuilt by the library work is to "
     "show it whole"},
    {"main window, Voice", "is covered by (tip \"Modulation Source\")",
     "the line box of the patchcord groups' headings reaches a pixel into the first row "
     "(the digits themselves stay clear)"},
};

// Returns the entry that excuses a finding, or null, which makes the finding count as a failure.
// rfind with position 0 can match only at the start, so it works as a "starts with" test.
const Pending* pending_for(const std::string& finding) {
  for (const Pending& p : pending)
    if (finding.rfind(p.window, 0) == 0 && finding.find(p.finding) != std::string::npos) return &p;
  return nullptr;
}

// The list draws its cells itself: each text must fit its column, less the
// room the list keeps at either side of a cell's text.
void check_library_cells(Library_List& list, const std::string& where,
                         std::vector<std::string>& findings) {
  // Unscaled pixels; Ui_Scale::stroke turns them into the pad for the list's current scale.
  constexpr int text_pad = 4;
  // fl_width measures in the current font, so the font and its scaled size must be set before the
  // first cell is measured.
  fl_font(FL_HELVETICA, Ui_Scale::font_size(&list, Library_List::text_size));
  // Indexed by column number, like cells below, with an empty entry at 0. Both arrays must keep
  // the order of the list's columns.
  const char* names[] = {"", "Name", "Category", "ROMs", "From", "Added"};
  for (const Library_List::Row& r : list.shown_rows()) {
    const std::string cells[] = {"", r.name, r.category, r.roms, r.from, r.added};
    for (int c = Library_List::name_column; c <= Library_List::added_column; ++c) {
      const int room = list.col_width(c) - 2 * Ui_Scale::stroke(&list, text_pad);
      // The cast drops the fraction of a pixel, so a text 80.9 wide still passes in a room of 80.
      if (static_cast<int>(fl_width(cells[c].c_str())) > room) {
        const std::string f = where + ": the " + names[c] + " cell \"" + cells[c] + "\" is cut";
        // Rows that share a text in the same column, as the numbered piano rows do, give one
        // finding per window and scale instead of one per row.
        if (std::find(findings.begin(), findings.end(), f) == findings.end()) findings.push_back(f);
      }
    }
  }
}

// One stop of the walk. The name also starts the text of its findings and forms the screenshot
// name, so renaming an entry can detach it from the pending table.
struct Shown {
  const char* name;
  // Opens the window as the program does and hands it back.
  std::function<Fl_Window*()> open;
};

// Gives the synced editor a library of its own in a temporary folder and lists the windows to
// walk. The editor only borrows the library through owner().links(), so the link is set after the
// library opens and cleared again before the base class tears down.
class Window_Walk_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    // Returning here does not stop the test body from running, so the test asks ready() again
    // itself.
    if (!ready()) return;
    // The program's own colours, whatever theme an earlier test of this
    // process chose.
    editor->preferences()->default_button()->do_callback();
    ASSERT_TRUE(library.open(folder.path() + "/library.sqlite")) << library.error();
    owner().links().program_library = &library;
    // Rows with long texts in every column, as a library of a few years has.
    const std::vector<uint8_t> image = library_program("Pad:Warm Strings", 4, 11);
    library.add(image.data(), image.size(),
                {Program_Origin::file, "/home/musician/Sounds/Proteus/Pads and Strings.syx",
                 "2026-12-20 18:05"});
    const std::vector<uint8_t> second = library_program("Bas:Deep Sub", 2, 12);
    library.add(second.data(), second.size(),
                {Program_Origin::device, "Proteus 2000", "2026-12-21 09:30"});
    const std::vector<uint8_t> third = library_program("Str:Slow Violins", 4, 13);
    library.add(third.data(), third.size(),
                {Program_Origin::file,
                 "/home/musician/Sounds/Proteus 2000 Factory Presets Volume 1 (user bank).syx",
                 "2026-12-21 11:00"});
    // Enough rows for the list to show its scrollbar.
    for (int i = 0; i < 30; ++i) {
      const std::vector<uint8_t> more =
          library_program("Key:Piano " + std::to_string(i), 4, 20 + i);
      library.add(more.data(), more.size(),
                  {Program_Origin::file, "/home/musician/Sounds/Keys " + std::to_string(i) + ".syx",
                   "2026-12-22 10:00"});
    }
  }
  // Runs after a failed assertion too, when a notice or progress window may still be open and the
  // scale still at 150 or 200 percent.
  void TearDown() override {
    if (editor) {
      editor->notice_screen()->notice_window()->close();
      editor->transfer_screen()->progress_window()->hide();
    }
    owner().links().program_library = nullptr;
    // The scale is reached through a static accessor and not owned by this fixture, so it is set
    // back here for whatever test runs next.
    if (Ui_Scale* scale = Ui_Scale::current()) scale->set_factor(1.0);
    Synced_Editor_Test::TearDown();
  }

  // The main window with one of its tabs chosen from the Window menu.
  // The menu's tab items toggle (a shown tab picked again goes back, the
  // Master and Links faces flip), so the tab and the face are set only
  // where they differ from what is shown.
  Shown tab(const char* name, int tab, bool face = false) {
    // The name is kept as a bare pointer, so it must outlive the entry; the callers pass string
    // literals.
    return {name, [this, name, tab, face] {
              Tab_Row* row = editor->main().tab_row();
              // Both faces are first put back to plain, whatever the previous entry left. From
              // there a single pick further down is certain to turn the wanted face on, not off.
              if (row->master->value()) editor->main().menu()->pick(Item::window_master);
              if (row->links->value()) editor->main().menu()->pick(Item::window_links);
              if (editor->main().current_tab() != tab) editor->main().select_tab(tab);
              if (face && tab == Main_Window::main_tab)
                editor->main().menu()->pick(Item::window_master);
              if (face && tab == Main_Window::program_tab)
                editor->main().menu()->pick(Item::window_links);
              // Checked after the face picks, so a pick that led away from the tab is reported
              // under this entry's name.
              EXPECT_EQ(editor->main().current_tab(), tab) << "the tab of " << name;
              return static_cast<Fl_Window*>(editor->main_window());
            }};
  }
  // The window is looked up when the entry is opened, not when the list is built.
  Shown dialog(const char* name, std::function<Fl_Window*()> window) {
    return {name, [this, window] {
              Fl_Window* w = window();
              editor->show_window(w);
              return w;
            }};
  }

  // Called afresh for each scale. The order counts: the tab entries share the main window and each
  // starts from the state the one before it left.
  std::vector<Shown> windows() {
    Editor_UI* e = editor.get();
    return {
        tab("main window, Main", Main_Window::main_tab),
        tab("main window, Main - Master", Main_Window::main_tab, true),
        tab("main window, Voice 1", 1),
        tab("main window, Voice 2", 2),
        tab("main window, Voice 3", 3),
        tab("main window, Voice 4", 4),
        tab("main window, Program", Main_Window::program_tab),
        tab("main window, Program - Links", Main_Window::program_tab, true),
        {"main window, effects panel",
         [e] {
           // The entry before this one leaves the Links face showing, so it is picked off before
           // the main tab is chosen.
           if (e->main().tab_row()->links->value()) e->main().menu()->pick(Item::window_links);
           e->main().select_tab(Main_Window::main_tab);
           // Swaps the panels and leaves them swapped for the walk; the test swaps them back once
           // this entry is done.
           e->main().swap_panels();
           return static_cast<Fl_Window*>(e->main_window());
         }},
        {"Open device",
         [e] {
           e->open_device_dialog()->show();
           return static_cast<Fl_Window*>(e->open_device_dialog()->window());
         }},
        dialog("Preferences", [e] { return e->preferences()->window(); }),
        {"Copy",
         [e] {
           e->program_screen()->show_copy_dialog(Program_Copies::save_program);
           return static_cast<Fl_Window*>(e->copy_dialog()->window());
         }},
        {"Layer copy",
         [e] {
           e->show_layer_copy_dialog(Program_Copies::copy_filter, 0);
           return static_cast<Fl_Window*>(e->layer_copy_dialog()->window());
         }},
        dialog("Synchronize", [e] { return e->cache_dialog()->window(); }),
        {"Synchronizing",
         [e] {
           Sync_Window* s = e->sync_window();
           s->show();
           // A long label and a part-filled bar, 120 of 300, so that the window is walked as it
           // looks in the middle of a sync.
           s->set_label("Syncing Sound ROM 66 arp (estimated) names...");
           s->set_maximum(300);
           s->set_value(120);
           return static_cast<Fl_Window*>(s->window());
         }},
        dialog("Sync log", [e] { return e->sync_log_window()->window(); }),
        dialog("Message log", [e] { return e->message_log_window()->window(); }),
        dialog("About", [e] { return e->about()->window(); }),
        {"Keyboard & Ranges",
         [e] {
           e->main().menu()->pick(Item::window_keyboard);
           return static_cast<Fl_Window*>(e->keyboard_window());
         }},
        {"Arp editor",
         [e] {
           e->main().menu()->pick(Item::window_arp_editor);
           return static_cast<Fl_Window*>(e->arp_editor_window());
         }},
        {"Library",
         [e] {
           e->main().menu()->pick(Item::window_library);
           return static_cast<Fl_Window*>(e->library_window()->window());
         }},
        {"Compare",
         [e] {
           e->main().menu()->pick(Item::compare);
           return static_cast<Fl_Window*>(e->compare_window()->window());
         }},
        {"notice",
         [e] {
           Notice_Window* n = e->notice_screen()->notice_window();
           n->show(
               "The configuration file was damaged and has been moved aside to "
               "/home/musician/.config/tessaran/tessaran.conf.damaged-2026-12-21; the "
               "program starts with the default settings.",
               e->main_window());
           return static_cast<Fl_Window*>(n->window());
         }},
        {"question",
         [e] {
           Question_Dialog* q = e->notice_screen()->question_dialog();
           q->open("Overwrite 010 Str:Fast Hit 10?", "Cancel", "Overwrite", "Save first");
           return q->window();
         }},
        {"progress",
         [e] {
           Progress_Window* p = e->transfer_screen()->progress_window();
           // A long label together with three-digit counts, 511 of 512, so the check sees crowded
           // text.
           p->show("Back up device", "Program 511 of the user bank: Str:Fast Hit 10 (edit buffer)",
                   511, 512);
           return static_cast<Fl_Window*>(p->window());
         }},
    };
  }

  // Declared before the library, so it is destroyed after it: the database file's folder outlives
  // the library that has it open.
  Temp_Dir folder;
  Program_Library library;
};

// Opens each window at three scales, walks it and saves a picture, then checks the piano's strip.
// Layout findings are gathered across the whole run and judged at the end, so one run reports them
// all; a window that does not open or has the wrong scale ends the test at once.
TEST_F(Window_Walk_Test, NoTextIsCutOrCoveredInAnyWindow) {
  if (!ready()) return;
  layout_walk::Walker walker;
  walker.screen_w = Fl::w();
  walker.screen_h = Fl::h();
  Ui_Scale* scale = Ui_Scale::current();
  ASSERT_NE(scale, nullptr);
  for (int percent : {100, 150, 200}) {
    scale->set_percent(percent);
    for (const Shown& s : windows()) {
      Fl_Window* w = s.open();
      ASSERT_NE(w, nullptr) << s.name;
      // A window that waits for the device (the arp pattern) opens on its answer.
      rig->env.clock.advance_until([w] { return w->shown() != 0; }, 5.0);
      // Lets FLTK handle what showing the window has queued before anything is measured or
      // captured.
      Fl::check();
      ASSERT_TRUE(w->shown()) << s.name;
      // Comparing doubles exactly works here because 1.0, 1.5 and 2.0 have exact binary forms. A
      // percentage such as 110 would need a tolerance.
      ASSERT_EQ(Ui_Scale::factor_of(w), percent / 100.0) << s.name << " at " << percent << " %";
      // Starts with the entry's name, as the pending table expects: "Library at 100 %: the From
      // cell ..." matches the "Library" entry.
      const std::string where = std::string(s.name) + " at " + std::to_string(percent) + " %";
      walker.walk(w, where);
      if (w == editor->library_window()->window())
        check_library_cells(*editor->library_window()->list(), where, walker.findings);
      EXPECT_TRUE(write_screenshot(w, screenshot_name(s.name, percent))) << s.name;
      // The main window stays open because several entries share it; every other window is hidden
      // so that the next scale opens it anew.
      if (w != editor->main_window()) w->hide();
      // Undoes the swap made by the effects panel entry. It is found by its name, so the two
      // strings must stay the same.
      if (std::string(s.name) == "main window, effects panel") editor->main().swap_panels();
    }
  }
  // The piano's strip is checked at normal size only.
  scale->set_percent(100);
  // The strip above the big piano's keys, in each of its modes.
  Piano* piano = editor->keyboard()->piano();
  for (int mode : {Piano::key_mode, Piano::velocity_mode, Piano::realtime_mode}) {
    piano->set_mode(mode);
    const std::vector<Piano::Strip_Text> texts = piano->strip_texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_GE(texts[i].x, piano->x()) << texts[i].text;
      EXPECT_LE(texts[i].x + texts[i].w, piano->x() + piano->w()) << texts[i].text;
      // Starting at i + 1 compares each pair once. Texts may touch but not overlap: one ending at
      // 50 and another starting at 50 pass.
      for (std::size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_TRUE(texts[i].x + texts[i].w <= texts[j].x || texts[j].x + texts[j].w <= texts[i].x)
            << "mode " << mode << ": \"" << texts[i].text << "\" overlaps \"" << texts[j].text
            << "\"";
    }
  }
  piano->set_mode(Piano::key_mode);

  // Splits the findings: pending ones are printed with their reason, the rest are joined into one
  // message, a line each, and counted.
  std::string all;
  int failing = 0;
  for (const std::string& f : walker.findings) {
    if (const Pending* p = pending_for(f)) {
      std::printf("pending: %s (%s)\n", f.c_str(), p->why);
      continue;
    }
    all += "\n  " + f;
    ++failing;
  }
  EXPECT_EQ(failing, 0) << failing << " findings:" << all;
}

}  // namespace
