// The pattern editor in the real windows against the simulated synthesizer
// after a synchronisation: the program editor's "EDIT" brings a user
// pattern from the device into the "Arp editor", and every edit there
// reaches the device's pattern as parameter edits.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "device/Sync_Rig.h"
#include "device/Transfer_Rig.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "sim/Sim_Pattern.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Editor_UI.h"
#include "ui/Editor_Widget_Host.h"
#include "ui/Main_Window.h"
#include "ui/Program_Screen.h"
#include "ui/TS_Arp_Step.h"
#include "ui/TS_Main.h"
#include "ui/TS_Master_Arp.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Step_Offset.h"
#include "ui/widgets/Step_Type.h"
#include "ui/widgets/Step_Value.h"

namespace {

using Edits = std::vector<std::pair<int, int>>;

constexpr int pattern_line = 4;  // user pattern 3
constexpr int pattern_number = pattern_line - 1;
constexpr int arp_names = 3;

class Arp_Editor_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
    arp = editor->arp_editor();
  }
  void TearDown() override {
    if (rig) editor->arp_editor_window()->hide();
    Synced_Editor_Test::TearDown();
  }

  // The program editor's pattern list on the user bank, line chosen, "EDIT".
  void open_pattern(int line) {
    editor->main().select_tab(Main_Window::program_tab);
    TS_Preset_Editor& program = *editor->main().program_editor();
    program.pattern_rom()->value(program.pattern_rom()->index_of(0));
    program.pattern_browser()->load(arp_names, 0);
    program.pattern_browser()->select_line(line);
    program.pattern_edit()->do_callback();
    ASSERT_TRUE(rig->env.clock.advance_until(
        [line] {
          return pxk->images().arp_pattern() && pxk->images().arp_pattern()->number() == line - 1;
        },
        5.0));
    rig->env.clock.advance(0.2);
  }
  // The user pattern as the device holds it now.
  Sim_Pattern device_pattern(int number) {
    Sim_Pattern p;
    EXPECT_TRUE(rig->device().state().pattern(number, 0, p));
    return p;
  }
  // Messages the device has received, once what was sent has arrived.
  std::size_t received() {
    rig->env.clock.advance(0.1);
    return rig->device().received_messages().size();
  }
  // The parameter edits the device received from message first on.
  Edits edits_since(std::size_t first) {
    rig->env.clock.advance(0.1);
    const auto all = rig->device().received_messages();
    return parameters_in(std::vector<Bytes>(all.begin() + static_cast<long>(first), all.end()));
  }
  int dumps_since(std::size_t first) {
    rig->env.clock.advance(0.1);
    const auto all = rig->device().received_messages();
    return count_command(std::vector<Bytes>(all.begin() + static_cast<long>(first), all.end()),
                         0x18);
  }
  // The first step of the loaded pattern that is a key, -1 when none is.
  int first_key_step() {
    for (int i = 0; i < Arp_Pattern_Dump::steps; ++i)
      if (arp->step(i)->type()->selected() == Step_Type::key) return i;
    return -1;
  }
  static void wheel(Fl_Widget* w, int notches) {
    Fl::e_x = w->x() + w->w() / 2;
    Fl::e_y = w->y() + w->h() / 2;
    Fl::e_dx = 0;
    Fl::e_dy = -notches;
    w->handle(FL_MOUSEWHEEL);
  }
  // A right-click at where's middle, as the toolkit delivers it to w (a
  // group gets it before its children).
  static void right_click(Fl_Widget* w, Fl_Widget* where = nullptr) {
    if (!where) where = w;
    Fl::e_x = where->x() + where->w() / 2;
    Fl::e_y = where->y() + where->h() / 2;
    Fl::e_keysym = FL_Button + FL_RIGHT_MOUSE;
    Fl::e_state = FL_BUTTON3;
    w->handle(FL_PUSH);
    Fl::e_state = 0;
    w->handle(FL_RELEASE);
  }

  Arp_Editor_Window* arp = nullptr;
};

TEST_F(Arp_Editor_Test, EditBringsTheUserPatternFromTheDeviceIntoTheWindow) {
  // Before a pattern, a step edit goes nowhere.
  std::size_t before = received();
  arp->step(0)->type()->button(2)->do_callback();
  wheel(arp->step(0)->velocity(), 1);
  EXPECT_TRUE(edits_since(before).empty());

  before = received();
  open_pattern(pattern_line);
  const Edits sent = edits_since(before);
  EXPECT_NE(
      std::find(sent.begin(), sent.end(), std::make_pair(Param::pattern_number, pattern_number)),
      sent.end())
      << "the device is told which pattern is edited";
  EXPECT_TRUE(editor->arp_editor_window()->shown());

  const Sim_Pattern p = device_pattern(pattern_number);
  std::string name = p.name();
  name.erase(name.find_last_not_of(' ') + 1);
  EXPECT_EQ(std::string(arp->name_input()->value()), name);
  EXPECT_EQ(std::string(editor->arp_editor_window()->label()), name);
  int ticks = 0;
  bool ended = false;
  for (int i = 0; i < Arp_Pattern_Dump::steps; ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const TS_Arp_Step& s = *arp->step(i);
    const Arp_Pattern_Dump::Step type = Arp_Pattern_Dump::decode_step(p.step(i, 0));
    ASSERT_NE(type.type, Arp_Pattern_Dump::unchanged);
    EXPECT_EQ(s.type()->selected(), type.type);
    EXPECT_EQ(s.offset()->offset(), type.offset);
    EXPECT_EQ(s.velocity()->get_value(), p.step(i, 1));
    EXPECT_EQ(s.duration()->get_value(), p.step(i, 2));
    EXPECT_EQ(s.repeat()->get_value(), p.step(i, 3) + 1);
    if (type.type == Arp_Pattern_Dump::end) ended = true;
    if (!ended && type.type != Arp_Pattern_Dump::skip)
      ticks += TS_Arp_Step::duration_ticks(p.step(i, 2)) * (p.step(i, 3) + 1);
  }
  const std::string length = std::to_string(ticks / 48) + ":" + std::to_string(ticks % 48);
  EXPECT_EQ(std::string(arp->length_output()->value()), length);

  // "EDIT" on the pattern held only shows the window again.
  editor->arp_editor_window()->hide();
  before = received();
  editor->main().program_editor()->pattern_edit()->do_callback();
  EXPECT_EQ(dumps_since(before), 0);
  const auto all = rig->device().received_messages();
  EXPECT_EQ(
      count_command(std::vector<Bytes>(all.begin() + static_cast<long>(before), all.end()), 0x19),
      0)
      << "no second request";
  EXPECT_TRUE(editor->arp_editor_window()->shown());

  EXPECT_TRUE(write_screenshot(editor->arp_editor_window(), "arp_editor"));

  // The window's own controls.
  EXPECT_STREQ(arp->reset_button()->tooltip(), "Undo all changes made to this pattern.");
  EXPECT_STREQ(arp->length_output()->tooltip(), "Pattern length (48 Ticks/Beat)");
  EXPECT_EQ(arp->piano_area()->w(), 202);
  EXPECT_EQ(arp->piano_area()->h(), 45);
  editor->host().midi_mode_shown(0);  // omni: no "All notes off"
  EXPECT_FALSE(arp->all_notes_off_button()->active());
  EXPECT_TRUE(arp->all_sound_off_button()->active());
  editor->host().midi_mode_shown(2);
  EXPECT_TRUE(arp->all_notes_off_button()->active());
}

TEST_F(Arp_Editor_Test, ADoubleClickedUserPatternOpensAndCopiesTakeTheProgramEditorsLine) {
  open_pattern(pattern_line);
  Browser& browser = *editor->main().program_editor()->pattern_browser();
  browser.select_line(pattern_line + 2);  // the browser selects before it asks
  editor->host().open_pattern_editor(Param::arp_pattern, pattern_line + 2);
  ASSERT_TRUE(rig->env.clock.advance_until(
      [] { return pxk->images().arp_pattern()->number() == pattern_number + 2; }, 5.0));
  rig->env.clock.advance(0.2);
  std::string name = device_pattern(pattern_number + 2).name();
  name.erase(name.find_last_not_of(' ') + 1);
  EXPECT_EQ(std::string(arp->name_input()->value()), name);

  int line = -1, rom = -1;
  editor->program_screen()->selected_pattern(line, rom);
  EXPECT_EQ(line, pattern_line + 2);
  EXPECT_EQ(rom, 0);
}

// Away from the program tab the master arpeggiator's list is the one that
// applies, and a double-click there opens its pattern the way its EDIT does.
TEST_F(Arp_Editor_Test, TheMasterListAppliesOnTheMainTab) {
  ASSERT_EQ(editor->main().current_tab(), Main_Window::main_tab);
  TS_Master_Arp& master = *editor->main().main_editor()->master_arp;
  master.rom->value(master.rom->index_of(0));
  master.browser->load(arp_names, 0);
  master.browser->select_line(pattern_line + 1);
  int line = -1, rom = -1;
  editor->program_screen()->selected_pattern(line, rom);
  EXPECT_EQ(line, pattern_line + 1);
  EXPECT_EQ(rom, 0);
  editor->host().open_pattern_editor(Param::master_arp_pattern, pattern_line + 1);
  EXPECT_TRUE(rig->env.clock.advance_until(
      [] {
        return pxk->images().arp_pattern() &&
               pxk->images().arp_pattern()->number() == pattern_number + 1;
      },
      5.0));
}

TEST_F(Arp_Editor_Test, EditsAnnounceTheirStepOnceAndReachTheDevicesPattern) {
  open_pattern(pattern_line);
  TS_Arp_Step& five = *arp->step(4);
  const int velocity = five.velocity()->get_value();
  const int duration = five.duration()->get_value();
  std::size_t before = received();
  wheel(five.velocity(), 1);
  wheel(five.duration(), -1);
  const int new_velocity = velocity == 127 ? 0 : velocity + 1;
  const int new_duration = duration == 0 ? 19 : duration - 1;
  EXPECT_EQ(edits_since(before), (Edits{{Param::pattern_step, 4},
                                        {Param::step_velocity, new_velocity},
                                        {Param::step_duration, new_duration}}));
  Sim_Pattern p = device_pattern(pattern_number);
  EXPECT_EQ(p.step(4, 1), new_velocity);
  EXPECT_EQ(p.step(4, 2), new_duration);

  // Another step is announced; the repeat goes out counted from 0 and wraps.
  TS_Arp_Step& nine = *arp->step(8);
  while (nine.repeat()->get_value() != 32) wheel(nine.repeat(), 1);
  before = received();
  wheel(nine.repeat(), 1);
  EXPECT_EQ(nine.repeat()->get_value(), 1);
  EXPECT_EQ(edits_since(before), (Edits{{Param::step_repeat, 0}}));
  EXPECT_EQ(arp->announced_step(), 8);
  EXPECT_EQ(device_pattern(pattern_number).step(8, 3), 0);

  // RESET: the pattern as received goes back, is shown again, and the next
  // edit announces its step again even on the same step.
  before = received();
  arp->reset_button()->do_callback();
  EXPECT_EQ(dumps_since(before), 1);
  EXPECT_EQ(arp->announced_step(), -1);
  p = device_pattern(pattern_number);
  EXPECT_EQ(five.velocity()->get_value(), velocity);
  EXPECT_EQ(p.step(4, 1), velocity) << "the device has the pattern as received";
  before = received();
  wheel(nine.velocity(), 1);
  const Edits after_reset = edits_since(before);
  ASSERT_FALSE(after_reset.empty());
  EXPECT_EQ(after_reset.front(), std::make_pair(Param::pattern_step, 8));

  // Another pattern: the announced step is forgotten too.
  open_pattern(pattern_line + 1);
  EXPECT_EQ(arp->announced_step(), -1);
}

TEST_F(Arp_Editor_Test, TheTypeButtonsGoBackAndTheOffsetCountsOnlyOnKeys) {
  open_pattern(pattern_line);
  const int k = first_key_step();
  ASSERT_GE(k, 0) << "the pattern has a key step";
  TS_Arp_Step& s = *arp->step(k);
  const int offset = s.offset()->offset();
  Step_Type& type = *s.type();
  EXPECT_STREQ(type.button(4)->tooltip(), "Key: Play a note.");

  std::size_t before = received();
  type.button(2)->do_callback();  // "Rest"
  EXPECT_EQ(type.selected(), 2);
  Edits sent = edits_since(before);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), std::make_pair(Param::step_type, -50));
  EXPECT_EQ(device_pattern(pattern_number).step(k, 0), -50);

  // The offset of a rest is not the step's value: nothing goes out.
  before = received();
  wheel(s.offset(), 2);
  EXPECT_TRUE(edits_since(before).empty());
  EXPECT_EQ(s.offset()->offset(), offset + 2 > 48 ? 48 : offset + 2);
  wheel(s.offset(), -2);

  // "Rest" again: back to the key, with its offset.
  before = received();
  type.button(2)->do_callback();
  EXPECT_EQ(type.selected(), Step_Type::key);
  EXPECT_EQ(edits_since(before), (Edits{{Param::step_type, s.offset()->offset()}}));
  EXPECT_EQ(device_pattern(pattern_number).step(k, 0), s.offset()->offset());

  // On a key the offset is sent, and the note text follows the root.
  before = received();
  const int moved = s.offset()->offset() == 48 ? 47 : s.offset()->offset() + 1;
  wheel(s.offset(), moved - s.offset()->offset());
  EXPECT_EQ(edits_since(before), (Edits{{Param::step_type, moved}}));

  // A type pressed with nothing before it stays: there is no way back yet.
  TS_Arp_Step& other = *arp->step(k == 0 ? 1 : 0);
  const int shown = other.type()->selected();
  other.type()->button(shown)->do_callback();
  EXPECT_EQ(other.type()->selected(), shown);
}

TEST_F(Arp_Editor_Test, ARightClickRestoresTheStepAsReceived) {
  open_pattern(pattern_line);
  const int k = first_key_step();
  ASSERT_GE(k, 0);
  TS_Arp_Step& s = *arp->step(k);
  const int t = s.type_value(), v = s.velocity()->get_value(), d = s.duration()->get_value(),
            r = s.repeat()->get_value();
  s.type()->button(3)->do_callback();  // "Tie"
  wheel(s.velocity(), 3);
  wheel(s.duration(), 2);
  wheel(s.repeat(), 1);
  wheel(s.offset(), t >= 40 ? -5 : 5);

  for (int twice = 0; twice < 2; ++twice) {
    SCOPED_TRACE(twice ? "second right-click" : "first right-click");
    const std::size_t before = received();
    right_click(s.type(), s.type()->button(0));
    EXPECT_EQ(s.type()->selected(), Step_Type::key);
    EXPECT_EQ(s.offset()->offset(), t);
    EXPECT_EQ(s.velocity()->get_value(), v);
    EXPECT_EQ(s.duration()->get_value(), d);
    EXPECT_EQ(s.repeat()->get_value(), r);
    Edits sent = edits_since(before);
    // The step was announced by the edits before the first restore.
    EXPECT_EQ(sent, (Edits{{Param::step_type, t},
                           {Param::step_velocity, v},
                           {Param::step_duration, d},
                           {Param::step_repeat, r - 1}}));
    const Sim_Pattern p = device_pattern(pattern_number);
    EXPECT_EQ(p.step(k, 0), t);
    EXPECT_EQ(p.step(k, 1), v);
    EXPECT_EQ(p.step(k, 2), d);
    EXPECT_EQ(p.step(k, 3), r - 1);
  }

  // The single controls restore their own value; the offset of a step that
  // was no key goes back to 0.
  wheel(s.velocity(), 1);
  right_click(s.velocity());
  EXPECT_EQ(s.velocity()->get_value(), v);
  for (int i = 0; i < Arp_Pattern_Dump::steps; ++i) {
    const int stored = pxk->images().arp_pattern()->get_value(Param::step_type, i);
    if (Arp_Pattern_Dump::decode_step(stored).type == Arp_Pattern_Dump::key) continue;
    TS_Arp_Step& rest = *arp->step(i);
    wheel(rest.offset(), 7);
    ASSERT_NE(rest.offset()->offset(), 0);
    const std::size_t before = received();
    right_click(rest.offset());
    EXPECT_EQ(rest.offset()->offset(), 0);
    EXPECT_TRUE(edits_since(before).empty()) << "no key: the offset is not the step's value";
    break;
  }
}

TEST_F(Arp_Editor_Test, ANameGoesOutAsTwelveCharactersAndIntoTheUserNames) {
  open_pattern(pattern_line);
  TS_Preset_Editor& program = *editor->main().program_editor();
  const std::string original(pxk->images().arp_pattern()->name(), Arp_Pattern_Dump::name_length);
  Fl_Input& input = *arp->name_input();
  EXPECT_STREQ(input.tooltip(), "Arpeggiator pattern name");
  EXPECT_EQ(input.maximum_size(), 12);

  std::size_t before = received();
  input.value("Up\tDown");
  input.do_callback();
  Edits expected;
  const std::string sent_name = "Up Down     ";
  for (int i = 0; i < 12; ++i)
    expected.push_back({Param::pattern_name_first + i, static_cast<unsigned char>(sent_name[i])});
  EXPECT_EQ(edits_since(before), expected);
  EXPECT_EQ(device_pattern(pattern_number).name(), sent_name);
  EXPECT_STREQ(input.value(), "Up Down") << "the field shows what was sent";
  EXPECT_STREQ(editor->arp_editor_window()->label(), "Up Down");
  EXPECT_EQ(std::string(pxk->identity().rom(0)->get_name(arp_names, pattern_number), 12),
            sent_name);
  const std::string line = program.pattern_browser()->text(pattern_line);
  EXPECT_NE(line.find("Up Down"), std::string::npos) << line;

  // RESET brings the name back, into the lists too.
  before = received();
  arp->reset_button()->do_callback();
  rig->env.clock.advance(0.1);
  EXPECT_EQ(std::string(pxk->identity().rom(0)->get_name(arp_names, pattern_number), 12), original);
  EXPECT_EQ(std::string(program.pattern_browser()->text(pattern_line)).find("Up Down"),
            std::string::npos);
  EXPECT_EQ(device_pattern(pattern_number).name(), original);
}

}  // namespace
