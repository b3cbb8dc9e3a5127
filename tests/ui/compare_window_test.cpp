// The "Compare" window over the real editor connected to the simulated
// synthesizer: what it lists, how it follows the edit buffer, where a click
// leads and what "Take" does to the device and to undo.

#include "ui/Compare_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Hor_Value_Slider.H>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "library/Program_Library.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Widget_Table.h"
#include "support/Temp_Dir.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"

namespace {

class Compare_Window_Test : public Synced_Editor_Test {
 protected:
  Compare_Window& window() { return *editor->compare_window(); }
  Program_Dump& edit() { return *pxk->images().edit_buffer(); }
  std::string summary() const {
    const char* l = editor->compare_window()->summary()->label();
    return l ? l : "";
  }
  // The user edits a control; the open window looks again on its own.
  void user_edit(int id, int value, int layer) {
    pxk->edit_parameter(id, value, layer);
    rig->env.clock.advance(Compare_Window::follow_interval * 2);
    Fl::check();
  }
  int sim_value(int id, int layer) { return rig->device().state().edit_buffer().get(id, layer); }
};

TEST_F(Compare_Window_Test, ListsFollowsShowsTheControlAndTakesBackAsOneUndo) {
  ASSERT_TRUE(ready());
  editor->main().menu()->pick(Main_Menu::Item::compare);
  Fl::check();
  ASSERT_TRUE(window().window()->shown());
  EXPECT_EQ(summary(), "The programs are identical.");
  EXPECT_EQ(window().list()->size(), 0);
  EXPECT_FALSE(window().take_button(Compare_Window::Scope::layer)->active());

  const int pan = edit().get_value(1411, 1), q = edit().get_value(1539, 1);
  const int pan2 = edit().get_value(1411, 2), tempo = edit().get_value(930, 0);
  user_edit(1411, pan == 20 ? 21 : 20, 1);
  user_edit(1539, q == 90 ? 91 : 90, 1);
  user_edit(1411, pan2 == -5 ? -6 : -5, 2);
  user_edit(930, tempo == 1 ? 0 : 1, Param::no_layer);
  EXPECT_EQ(summary(), "4 parameters differ.");
  // A heading per layer and section, then its rows; the program first.
  ASSERT_EQ(window().list()->size(), 8);
  const char* lines[] = {"@bProgram - General", "  Tempo offset\t",   "@bLayer 2 - Voice",
                         "  Layer pan\t",       "@bLayer 2 - Filter", "  Filter resonance\t",
                         "@bLayer 3 - Voice",   "  Layer pan\t"};
  const int rows[] = {-1, 0, -1, 1, -1, 2, -1, 3};
  for (int line = 1; line <= 8; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(std::string(window().list()->text(line)).rfind(lines[line - 1], 0), 0u);
    EXPECT_EQ(window().row_of_line(line), rows[line - 1]);
  }

  // A click on a row shows its control, focused: a program parameter on
  // the program tab, a layer's on the main tab's layer strips (the controls
  // bound last).
  window().select_row(0);
  Fl::check();
  EXPECT_EQ(editor->main().current_tab(), Main_Window::program_tab);
  window().select_row(2);
  Fl::check();
  EXPECT_EQ(editor->main().current_tab(), Main_Window::main_tab);
  for (const auto& [id, layer] : {std::pair{930, 0}, std::pair{1539, 1}, std::pair{1411, 2}}) {
    SCOPED_TRACE(id * 10 + layer);
    window().select_row(id == 930 ? 0 : id == 1539 ? 2 : 3);
    Fl::check();
    auto* control = dynamic_cast<Fl_Widget*>(widget_table.at(id, layer));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->visible_r());
    EXPECT_TRUE(Fl::focus() == control || control->contains(Fl::focus()));
  }
  EXPECT_EQ(window().selected_row(), 3);
  EXPECT_TRUE(write_screenshot(window().window(), "compare_window"));

  // Take layer 2: both values go back, on the device too; the list follows.
  window().select_row(1);
  window().take(Compare_Window::Scope::layer);
  rig->env.clock.advance(0.1);
  EXPECT_EQ(sim_value(1411, 1), pan);
  EXPECT_EQ(sim_value(1539, 1), q);
  EXPECT_EQ(summary(), "2 parameters differ.");
  EXPECT_EQ(editor->status_text(),
            "Took 2 values (Layer 2) from the other program. Undo takes them back.");
  // One undo brings back both.
  editor->main().menu()->pick(Main_Menu::Item::undo);
  rig->env.clock.advance(Compare_Window::follow_interval * 2);
  Fl::check();
  EXPECT_EQ(summary(), "4 parameters differ.");
  EXPECT_NE(sim_value(1411, 1), pan);
  EXPECT_NE(sim_value(1539, 1), q);

  // One section, then one row.
  window().select_row(2);
  window().take(Compare_Window::Scope::section);
  rig->env.clock.advance(0.1);
  EXPECT_EQ(sim_value(1539, 1), q);
  EXPECT_EQ(summary(), "3 parameters differ.");
  window().select_row(0);
  window().take(Compare_Window::Scope::row);
  rig->env.clock.advance(0.1);
  EXPECT_EQ(sim_value(930, 0), tempo);
  EXPECT_EQ(summary(), "2 parameters differ.");
}

TEST_F(Compare_Window_Test, BlendMovesTowardTheOtherProgramAndADragIsOneUndo) {
  ASSERT_TRUE(ready());
  window().show();
  const int pan = edit().get_value(1411, 0), rate = edit().get_value(1665, 0);
  const int to_pan = pan > 0 ? -40 : 40, to_rate = rate > 60 ? 0 : 120;
  user_edit(1411, to_pan, 0);
  user_edit(1665, to_rate, 0);
  EXPECT_EQ(summary(), "2 parameters differ.");
  ASSERT_TRUE(window().blend_slider()->active());
  // The blend goes from the edit buffer (0 %) toward the program as loaded.
  window().blend_to(25, false);
  window().blend_to(50, false);
  rig->env.clock.advance(0.1);
  // Half-way, rounded to a whole step.
  EXPECT_EQ(sim_value(1411, 0), std::lround((to_pan + pan) / 2.0));
  window().blend_to(100, true);
  rig->env.clock.advance(0.1);
  EXPECT_EQ(summary(), "The programs are identical.");
  EXPECT_EQ(sim_value(1411, 0), pan);
  EXPECT_EQ(sim_value(1665, 0), rate);
  EXPECT_EQ(editor->status_text(),
            "Blended to 100 % of the other program. Undo takes the drag back.");
  // The whole drag comes back with one undo.
  editor->main().menu()->pick(Main_Menu::Item::undo);
  rig->env.clock.advance(Compare_Window::follow_interval * 2);
  Fl::check();
  EXPECT_EQ(summary(), "2 parameters differ.");
  EXPECT_EQ(sim_value(1411, 0), to_pan);
  EXPECT_EQ(sim_value(1665, 0), to_rate);
  // The slider says where the edit buffer is now: where a new blend starts.
  EXPECT_EQ(window().blend_slider()->value(), 0);
  window().blend_to(40, true);
  EXPECT_TRUE(write_screenshot(window().window(), "compare_window_blend"));
}

TEST_F(Compare_Window_Test, ComparesWithALibraryEntry) {
  ASSERT_TRUE(ready());
  Temp_Dir folder;
  Program_Library library;
  ASSERT_TRUE(library.open(folder.path() + "/library.sqlite")) << library.error();
  owner().links().program_library = &library;
  // The program as it is now goes into the library; then it is edited.
  ASSERT_NE(library.add(edit().bytes(), static_cast<std::size_t>(edit().length()),
                        {Program_Origin::file, "/home/me/a.syx", "2026-12-20 18:05"}),
            0);
  window().show();
  window().set_source(Compare_Window::Source::library);
  EXPECT_EQ(summary(), "Type a library name and press Enter.");
  EXPECT_FALSE(window().choose_library_entry("no such sound"));
  const std::string name(edit().name(), 4, 5);
  ASSERT_TRUE(window().choose_library_entry(name));
  EXPECT_EQ(summary(), "The programs are identical.");
  const int volume = edit().get_value(1410, 0);
  user_edit(1410, volume == 3 ? 4 : 3, 0);
  EXPECT_EQ(summary(), "1 parameter differs.");
  ASSERT_EQ(window().differences().size(), 1u);
  EXPECT_EQ(window().differences()[0].other_value, volume);
  window().hide();
  owner().links().program_library = nullptr;
}

}  // namespace
