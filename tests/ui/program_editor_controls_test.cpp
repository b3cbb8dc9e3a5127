// The program editor (program tab, both faces) against the simulated
// synthesizer: after a synchronisation every control it binds shows the
// loaded program, a change sends one parameter edit that the device applies,
// and the controls that depend on others follow them.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Item.H>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "app/Config_Store.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"
#include "ui/Copy_Dialog.h"
#include "ui/Device_Screen.h"
#include "ui/Editor_UI.h"
#include "ui/Main_Window.h"
#include "ui/Program_Panel.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/ROM_Choice.h"

namespace {

// Compared with byte 5 of a received message: this value marks a parameter edit in edits_since(),
// the next one a pattern request in the test of the Edit button.
constexpr uint8_t parameter_edit = 0x01;
constexpr uint8_t arp_pattern_request = 0x19;

// The program parameters the program editor edits, taken from the catalogue:
// what the main tab (controller amounts), the name bar, the patchcord editor,
// the effects panel and the keyboard display edit is left out.
std::vector<int> program_editor_ids() {
  std::vector<int> ids;
  for (int i = 0; i < param_catalogue_size; ++i) {
    const Param_Info& p = param_catalogue[i];
    // A catalogue entry stands for the ids from first to last in steps of its stride: first 10,
    // last 16 and stride 3 give 10, 13 and 16. A stride of zero or less would never move on, so
    // the step is then 1 and at most one id of the entry is taken.
    for (int id = p.first; id <= p.last; id += p.stride > 0 ? p.stride : 1) {
      if (param_level(id) != Param_Level::program) continue;
      if (id >= Param::fx_first && id <= Param::fx_last) continue;
      if (id >= Param::program_cord_first && id <= Param::program_cord_last) continue;
      // The continue in these cases belongs to the loop over the ids, so a skipped id also passes
      // over the break below. A kind that is not listed here counts as the program editor's, and a
      // new one changes the number of ids the first test expects.
      switch (p.kind) {
        case Param_Kind::none:
        case Param_Kind::input:
        case Param_Kind::slider:
        case Param_Kind::keyboard_range:
        case Param_Kind::program_cord_source:
        case Param_Kind::program_cord_destination:
        case Param_Kind::value_output:
          continue;
        default:
          ids.push_back(id);
      }
      if (p.stride <= 0) break;
    }
  }
  return ids;
}

class Program_Editor_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    // The base class may have ended its set-up without a running editor; going on would reach
    // through an editor that is not there.
    if (!ready()) return;
    pe = editor->main().program_editor();
  }
  Manual_Clock& clock() { return rig->env.clock; }
  // Reads the simulated device's own edit buffer, not the editor's image of it. A test that finds
  // the same value in both knows that the edit went out and was applied.
  int device_value(int id) { return rig->device().state().edit_buffer().get(id); }
  // The parameter edits the device received since `from`, as ids; the
  // layer selection that the core puts in front of an edit when the device
  // may be on another layer is left out.
  std::vector<int> edits_since(std::size_t from) {
    std::vector<int> ids;
    const auto& messages = rig->device().received_messages();
    for (std::size_t i = from; i < messages.size(); ++i) {
      const auto& m = messages[i];
      // The size is tested first, since the id below is read from bytes 7 and 8.
      if (m.size() > 8 && m[1] == 0x18 && m[5] == parameter_edit) {
        // The id comes in two parts of seven bits, the low one first: bytes 5 and 2 give 5 + 2 *
        // 128 = 261.
        const int id = m[7] | m[8] << 7;
        if (id != Param::layer_select) ids.push_back(id);
      }
    }
    return ids;
  }
  // Taken before an action, this count is the mark from which edits_since() or a test's own loop
  // looks at the messages.
  std::size_t received() { return rig->device().received_messages().size(); }
  bool in_editor(PWid* w) {
    // PWid is cast across to the toolkit's widget class, which gives null for a control that is no
    // widget. contains() looks at all depths, so a control inside a group of the panel counts as
    // well.
    auto* widget = dynamic_cast<Fl_Widget*>(w);
    return widget && pe->contains(widget);
  }
  Fl_Button* radio(Group* g, int value) {
    // Children in front of the buttons are skipped: with an offset of 1, value 3 is child 4.
    // Nothing checks the range or the type, so the value must be one the group has a button for.
    return static_cast<Fl_Button*>(g->child(value + g->child_offset()));
  }
  // Setting a button from code does not run its callback, so that is called by hand. setonly()
  // comes first and clears the other radio buttons of the group, so the callback finds the new
  // choice in place.
  void press(Fl_Button* b) {
    b->setonly();
    b->do_callback();
  }
  // The value a control shows, read without the side effects of a user's
  // choice (a ROM choice's get_value resets its list).
  int shown(PWid* w) {
    if (auto* rom = dynamic_cast<ROM_Choice*>(w)) return rom->get_rom();
    return w->get_value();
  }

  // Points into the editor's main window and is not owned here; it stays null when the set-up ends
  // early.
  TS_Preset_Editor* pe = nullptr;
};

TEST_F(Program_Editor_Test, EveryBoundControlShowsTheLoadedProgram) {
  const std::vector<int> ids = program_editor_ids();
  // Riff, tempo, tuning, 17 arpeggiator and 16 link parameters.
  ASSERT_EQ(ids.size(), 37u);
  for (int id : ids) {
    SCOPED_TRACE("id " + std::to_string(id) + " " + param_name(id));
    // These parameters belong to the program as a whole, so the table and the image are both asked
    // for layer 0.
    PWid* w = widget_table.at(id, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(in_editor(w));
    EXPECT_EQ(w->id, id);
    EXPECT_EQ(w->layer, 0);
    const int held = pxk->images().edit_buffer()->get_value(id, 0);
    // Rules out a value the image does not hold, since a control showing the same marker would
    // pass the comparison below.
    ASSERT_NE(held, Param::absent);
    EXPECT_EQ(shown(w), held);
  }
}

TEST_F(Program_Editor_Test, AChangeSendsOneEditThatTheDeviceApplies) {
  struct Edit {
    int id;
    int value;
  };
  const int sound_rom = pxk->identity().rom_id(1);
  // The values are parameter values, not list positions; -1 for the program of link 1 is its "Off"
  // entry. The ROM of link 2 comes last because it also resets that link's program, which is
  // checked after the loop.
  const Edit edits[] = {
      {Param::arp_gate, 33},      {Param::arp_mode, 3},           {Param::arp_thru, 1},
      {Param::arp_sync, 1},       {Param::keyboard_tuning, 7},    {Param::tempo_offset, 1},
      {Param::link2_volume, -12}, {Param::arp_pattern_speed, -2}, {Param::riff, 5},
      {Param::link1_program, -1}, {Param::link2_rom, sound_rom},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE("id " + std::to_string(e.id));
    // Start from another value, so the change is a change.
    ASSERT_NE(pxk->images().edit_buffer()->get_value(e.id, 0), e.value);
    PWid* w = widget_table.at(e.id, 0);
    const std::size_t before = received();
    // The table hands out the common base, so the cast finds the kind of control. Each branch does
    // what a user's action does: it puts the new state in place, then runs the callback. Lists
    // take a position, so the value is first turned into an index or a line.
    if (auto* g = dynamic_cast<Group*>(w)) {
      press(radio(g, e.value));
    } else if (auto* b = dynamic_cast<Button*>(w)) {
      b->set_value(e.value);
      b->do_callback();
    } else if (auto* c = dynamic_cast<Choice*>(w)) {
      c->value(c->index_of(e.value));
      c->do_callback();
    } else if (auto* br = dynamic_cast<Browser*>(w)) {
      br->select_line(br->line_of(e.value));
      br->do_callback();
    } else if (auto* rom = dynamic_cast<ROM_Choice*>(w)) {
      rom->value(rom->index_of(e.value));
      rom->do_callback();
    } else if (auto* k = dynamic_cast<Fl_Knob*>(w)) {
      k->value(e.value);
      k->do_callback();
    } else {
      FAIL() << "no control for this edit";
    }
    // The edit needs time on the manual clock to reach the device; the checks on the device's side
    // come after it.
    clock().advance(0.1);
    // Comparing the whole list also catches an edit sent twice and an edit of some other parameter
    // that the change brought along.
    EXPECT_EQ(edits_since(before), std::vector<int>{e.id});
    EXPECT_EQ(pxk->images().edit_buffer()->get_value(e.id, 0), e.value);
    EXPECT_EQ(device_value(e.id), e.value);
  }
  // Another ROM for link 2 starts its list at the first program, in the
  // image only: the device resets it with the ROM.
  EXPECT_EQ(pxk->images().edit_buffer()->get_value(Param::link2_program, 0), 0);
  EXPECT_EQ(pe->link(2).browser->value(), 2);
  EXPECT_EQ(pe->link(2).browser->loaded_rom(), sound_rom);
}

TEST_F(Program_Editor_Test, PatternModeSwitchesThePatternControlsAndKeepsThePattern) {
  Group* mode = pe->arp_mode();
  press(radio(mode, TS_Preset_Editor::pattern_mode));
  EXPECT_TRUE(pe->pattern_rom()->active());
  EXPECT_TRUE(pe->pattern_browser()->active());
  EXPECT_TRUE(pe->pattern_speed()->active());
  // Read while pattern mode is on, to show below that leaving the mode changes the pattern neither
  // in the image nor in the device.
  const int pattern = pxk->images().edit_buffer()->get_value(Param::arp_pattern, 0);

  press(radio(mode, 0));  // "Up"
  EXPECT_FALSE(pe->pattern_rom()->active());
  EXPECT_FALSE(pe->pattern_browser()->active());
  EXPECT_FALSE(pe->pattern_speed()->active());
  clock().advance(0.1);
  EXPECT_EQ(pxk->images().edit_buffer()->get_value(Param::arp_pattern, 0), pattern);
  EXPECT_EQ(device_value(Param::arp_pattern), pattern);

  // A program shown with mode 7 switches them on again.
  pxk->images().edit_buffer()->set_value(Param::arp_mode, TS_Preset_Editor::pattern_mode, 0);
  // No callback runs on this path, so the pattern controls have to follow set_value() too, not
  // just a press on a radio button.
  widget_table.at(Param::arp_mode, 0)->set_value(TS_Preset_Editor::pattern_mode);
  EXPECT_TRUE(pe->pattern_browser()->active());
}

TEST_F(Program_Editor_Test, ALinkSetToOffDeactivatesItsKnobsOnly) {
  for (int link = 1; link <= 2; ++link) {
    SCOPED_TRACE("link " + std::to_string(link));
    Browser* b = pe->link(link).browser;
    b->set_value(-1);
    EXPECT_STREQ(b->text(b->value()), "Off");
    for (int i = 0; i < TS_Preset_Editor::link_knob_count; ++i)
      EXPECT_FALSE(pe->link(link).knobs[i]->active()) << i;
    // The browser and the ROM choice have to stay usable, or the user could not switch the link on
    // again.
    EXPECT_TRUE(b->active());
    EXPECT_TRUE(pe->link(link).rom->active());
    b->set_value(0);
    EXPECT_EQ(b->value(), 2);
    for (int i = 0; i < TS_Preset_Editor::link_knob_count; ++i)
      EXPECT_TRUE(pe->link(link).knobs[i]->active()) << i;
  }
  // The other link is left alone.
  pe->link(1).browser->set_value(-1);
  // The loop left link 2 on program 0, so its knobs were active before link 1 was switched off.
  EXPECT_TRUE(pe->link(2).knobs[0]->active());
}

TEST_F(Program_Editor_Test, TheRomChoicesHoldTheirRoms) {
  const int sound_rom = pxk->identity().rom_id(1);
  // index_of() gives -1 for a ROM that is not in the list; the checks below use this to tell a
  // missing entry from a hidden one.
  EXPECT_EQ(pe->riff_rom()->index_of(0), -1) << "the user bank has no riffs";
  EXPECT_GE(pe->riff_rom()->index_of(sound_rom), 0);
  for (ROM_Choice* c : {pe->pattern_rom(), pe->link(1).rom, pe->link(2).rom}) {
    EXPECT_EQ(c->index_of(0), 0);
    EXPECT_GE(c->index_of(sound_rom), 0);
  }
  // The sound ROM has patterns: the synchronisation made its entry visible.
  EXPECT_TRUE(pe->pattern_rom()->menu()[pe->pattern_rom()->index_of(sound_rom)].visible());
  // From here the lists are built by hand: emptied, then given the ROM again, to see what each
  // step does to the entry.
  editor->device_screen()->clear_rom_choices();
  EXPECT_EQ(pe->pattern_rom()->index_of(0), -1);
  EXPECT_EQ(pe->riff_rom()->index_of(sound_rom), -1);
  editor->device_screen()->add_rom(sound_rom, "Composer", true);
  // The entry is in the list but hidden until show_arp_rom() reports patterns for its ROM.
  // index_of() has to find hidden entries too, since its result is used as an index into the menu.
  EXPECT_FALSE(pe->pattern_rom()->menu()[pe->pattern_rom()->index_of(sound_rom)].visible());
  editor->device_screen()->show_arp_rom(sound_rom);
  EXPECT_TRUE(pe->pattern_rom()->menu()[pe->pattern_rom()->index_of(sound_rom)].visible());
  editor->device_screen()->clear_name_lists();
  EXPECT_EQ(pe->link(1).browser->size(), 0);
  // A loaded ROM of -1 means that the browser holds no list, which differs from 0, the user bank.
  EXPECT_EQ(pe->riff_browser()->loaded_rom(), -1);
}

TEST_F(Program_Editor_Test, EditFollowsThePatternRomAndAsksForTheUserPattern) {
  const int sound_rom = pxk->identity().rom_id(1);
  ROM_Choice* rom = pe->pattern_rom();
  rom->value(rom->index_of(sound_rom));
  rom->do_callback();
  // Patterns of a sound ROM cannot be edited; the button comes on when the choice goes to ROM 0,
  // the user bank.
  EXPECT_FALSE(pe->pattern_edit()->active());
  rom->value(rom->index_of(0));
  rom->do_callback();
  EXPECT_TRUE(pe->pattern_edit()->active());

  pe->pattern_browser()->select_line(3);
  const std::size_t before = received();
  pe->pattern_edit()->do_callback();
  // Long enough for the request to go out and for the device's answer to arrive as a pattern in
  // the images.
  clock().advance(0.5);
  int requests = 0;
  const auto& messages = rig->device().received_messages();
  for (std::size_t i = before; i < messages.size(); ++i)
    if (messages[i].size() > 5 && messages[i][5] == arp_pattern_request) ++requests;
  EXPECT_EQ(requests, 1);
  ASSERT_TRUE(pxk->images().arp_pattern());
  EXPECT_EQ(pxk->images().arp_pattern()->number(), 2);
  EXPECT_TRUE(editor->arp_editor_window()->shown());
}

TEST_F(Program_Editor_Test, CopyFromAppliesToUserProgramsAndOpensTheSourceDialog) {
  const int sound_rom = pxk->identity().rom_id(1);
  ROM_Choice* program_rom = editor->main().program_panel()->rom;
  program_rom->set_value(sound_rom);
  EXPECT_FALSE(pe->copy_from()->active());
  program_rom->set_value(0);
  EXPECT_TRUE(pe->copy_from()->active());
  pe->copy_from()->do_callback();
  EXPECT_TRUE(editor->copy_dialog()->window()->shown());
  EXPECT_STREQ(editor->copy_dialog()->window()->label(), "Copy Arp Settings");
  // Both buttons use the same dialog under different titles, so it is closed before the second one
  // opens it.
  editor->copy_dialog()->window()->hide();
  pe->pattern_copy()->do_callback();
  EXPECT_STREQ(editor->copy_dialog()->window()->label(), "Copy Arp Pattern");
  editor->copy_dialog()->window()->hide();
}

TEST_F(Program_Editor_Test, TheAudityHasNoRiffAndOneDelay) {
  pe->set_riff_active(false);
  pe->set_post_delay_shown(false);
  pe->set_pre_delay_label("Delay");
  // active_r() also asks the parents, so the check holds whether the browser itself or a group
  // around it was switched off.
  EXPECT_FALSE(pe->riff_browser()->active_r());
  EXPECT_FALSE(pe->post_delay()->visible());
  EXPECT_STREQ(pe->pre_delay()->label(), "Delay");
  pe->set_riff_active(true);
  pe->set_post_delay_shown(true);
  pe->set_pre_delay_label("Pre D");
  EXPECT_TRUE(pe->riff_browser()->active_r());
  EXPECT_TRUE(pe->post_delay()->visible());
  EXPECT_STREQ(pe->pre_delay()->label(), "Pre D");
}

TEST_F(Program_Editor_Test, BothFacesKeepClearOfTheRightColumn) {
  editor->main().select_tab(Main_Window::program_tab);
  // The right column covers x 645 and up, except the strip y 139 ... 294.
  auto clear_of_column = [](Fl_Widget* w) {
    // A widget passes if it ends by x 642 or lies wholly in the strip. One at x 650, y 150 with
    // height 20 passes, as 170 is within 295; one from x 600 to 660 fails, as it starts left of
    // the strip and reaches into the column.
    const int right = w->x() + w->w();
    if (right <= 642) return true;
    return w->x() >= 645 && w->y() >= 139 && w->y() + w->h() <= 295;
  };
  // Toolkit positions count from the window, not from the group, so those of the children compare
  // directly with the numbers above. Just the direct children are looked at.
  for (Fl_Group* face : {pe->normal_face(), pe->links_face()})
    for (int i = 0; i < face->children(); ++i)
      EXPECT_TRUE(clear_of_column(face->child(i)))
          << (face->child(i)->label() ? face->child(i)->label() : "?");
  write_screenshot(editor->main_window(), "program_editor_normal");
  // Setting the button's value runs no callback, so the switch to the other face is called by
  // hand.
  editor->main().tab_row()->links->value(1);
  editor->main().links_toggled();
  ASSERT_TRUE(pe->links_face_shown());
  write_screenshot(editor->main_window(), "program_editor_links");
}

}  // namespace
