// "Arp editor" from the Window menu against the simulated synthesizer: the
// window shows the pattern the channel plays (the program's, or the master
// arpeggiator's), says where edits go, keeps a sound ROM's pattern read-only,
// offers a chooser when no pattern is in use, and its Store and Revert reach
// the device's user patterns.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Output.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "device/Sync_Rig.h"
#include "device/Transfer_Rig.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "sim/Sim_Pattern.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Editor_UI.h"
#include "ui/Label_Fit.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/TS_Arp_Step.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Step_Type.h"
#include "ui/widgets/Step_Value.h"

namespace {

using Edits = std::vector<std::pair<int, int>>;

constexpr int channel_arp_master = 1;
constexpr int channel_arp_program = 0;

class Arp_Context_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
    arp = editor->arp_editor();
    ASSERT_NE(pxk->identity().rom(1), nullptr) << "the simulated device has no sound ROM";
    sound_rom = pxk->identity().rom(1)->get_attribute(0);
  }
  void TearDown() override {
    if (rig) editor->arp_editor_window()->hide();
    Synced_Editor_Test::TearDown();
  }

  // The channel plays pattern number of rom: through the program's settings,
  // or (master) through the master arpeggiator's.
  void use_pattern(bool master, int number, int rom) {
    pxk->edit_parameter(Param::channel_arp, master ? channel_arp_master : channel_arp_program, -2);
    if (master) {
      pxk->edit_parameter(Param::master_arp_pattern_rom, rom, -2);
      pxk->edit_parameter(Param::master_arp_pattern, number, -2);
    } else {
      pxk->edit_parameter(Param::arp_pattern_rom, rom, -2);
      pxk->edit_parameter(Param::arp_pattern, number, -2);
    }
    rig->env.clock.advance(0.2);
  }
  // "Window/Arp editor", and time for the pattern to arrive.
  void open_from_menu() {
    editor->main().menu()->pick(Main_Menu::Item::window_arp_editor);
    rig->env.clock.advance(0.5);
  }
  bool holds(int number, int rom) {
    return pxk->images().arp_pattern() && pxk->images().arp_pattern()->number() == number &&
           pxk->images().arp_pattern()->rom_id() == rom;
  }
  Sim_Pattern device_pattern(int number, int rom = 0) {
    Sim_Pattern p;
    EXPECT_TRUE(rig->device().state().pattern(number, rom, p));
    return p;
  }
  std::size_t received() {
    rig->env.clock.advance(0.1);
    return rig->device().received_messages().size();
  }
  std::vector<Bytes> since(std::size_t first) {
    rig->env.clock.advance(0.1);
    const auto all = rig->device().received_messages();
    return std::vector<Bytes>(all.begin() + static_cast<long>(first), all.end());
  }
  static void wheel(Fl_Widget* w, int notches) {
    Fl::e_x = w->x() + w->w() / 2;
    Fl::e_y = w->y() + w->h() / 2;
    Fl::e_dx = 0;
    Fl::e_dy = -notches;
    w->handle(FL_MOUSEWHEEL);
  }
  // The steps shown are the device's pattern.
  void expect_steps_of(const Sim_Pattern& p) {
    for (int i = 0; i < Arp_Pattern_Dump::steps; ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      EXPECT_EQ(arp->step(i)->velocity()->get_value(), p.step(i, 1));
      EXPECT_EQ(arp->step(i)->duration()->get_value(), p.step(i, 2));
      EXPECT_EQ(arp->step(i)->repeat()->get_value(), p.step(i, 3) + 1);
    }
  }
  std::string context() const { return arp->context_text(); }

  Arp_Editor_Window* arp = nullptr;
  int sound_rom = 0;
};

TEST_F(Arp_Context_Test, TheWindowMenuShowsThePatternTheChannelPlays) {
  struct Case {
    const char* what;
    bool master;
    int number;
    bool rom_pattern;
  } cases[] = {
      {"program, user pattern", false, 5, false},
      {"program, sound ROM pattern", false, 2, true},
      {"master arpeggiator, user pattern", true, 6, false},
      {"master arpeggiator, sound ROM pattern", true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int rom = c.rom_pattern ? sound_rom : 0;
    use_pattern(c.master, c.number, rom);
    EXPECT_EQ(pxk->patterns().in_use().number, c.number);
    EXPECT_EQ(pxk->patterns().in_use().master, c.master);
    const std::size_t before = received();
    open_from_menu();
    ASSERT_TRUE(holds(c.number, rom));
    EXPECT_TRUE(editor->arp_editor_window()->shown());
    const Sim_Pattern p = device_pattern(c.number, rom);
    std::string name = p.name();
    name.erase(name.find_last_not_of(' ') + 1);
    EXPECT_STREQ(arp->name_input()->value(), name.c_str());
    expect_steps_of(p);
    EXPECT_STRNE(arp->length_output()->value(), "4096:24");
    const Edits sent = parameters_in(since(before));
    const bool announced = std::find(sent.begin(), sent.end(),
                                     std::make_pair(Param::pattern_number, c.number)) != sent.end();
    char number[8];
    std::snprintf(number, sizeof number, "%03d", c.number);
    if (c.rom_pattern) {
      // Read-only: nothing points the device's edits at a user pattern.
      EXPECT_FALSE(announced);
      EXPECT_EQ(context().rfind(pxk->identity().rom(1)->name() + " pattern " + number + " \"" +
                                    name + "\" (read only)",
                                0),
                0u)
          << context();
      EXPECT_TRUE(label_fits(arp->context_box())) << context();
      EXPECT_FALSE(arp->step(0)->active_r());
      EXPECT_FALSE(arp->name_input()->active_r());
      EXPECT_FALSE(arp->reset_button()->active_r());
      EXPECT_TRUE(arp->store_button()->active_r());
      const std::size_t quiet = received();
      arp->step(0)->type()->button(2)->do_callback();
      EXPECT_TRUE(parameters_in(since(quiet)).empty()) << "a read-only step sends nothing";
    } else {
      EXPECT_TRUE(announced);
      EXPECT_EQ(context().rfind(std::string("User pattern ") + number + " \"" + name +
                                    "\": edits go to the device at once",
                                0),
                0u)
          << context();
      EXPECT_TRUE(arp->step(0)->active_r());
      EXPECT_EQ(arp->pattern_choice()->value(), c.number);
    }
    // Asked again for the pattern held: no second request.
    editor->arp_editor_window()->hide();
    const std::size_t again = received();
    open_from_menu();
    EXPECT_EQ(count_command(since(again), 0x19), 0);
    EXPECT_TRUE(editor->arp_editor_window()->shown());
    if (c.number == 2) {
      EXPECT_TRUE(write_screenshot(editor->arp_editor_window(), "arp_editor_rom"));
    }
  }
}

TEST_F(Arp_Context_Test, WithoutAPatternInUseTheChooserOpensOne) {
  // No program in the edit buffer and the channel on the program's settings.
  use_pattern(false, 5, 0);
  pxk->images().set_edit_buffer(nullptr);
  pxk->images().set_revert_copy(nullptr);
  pxk->images().set_arp_pattern(nullptr);
  EXPECT_EQ(pxk->patterns().in_use().number, -1);
  const std::size_t before = received();
  open_from_menu();
  EXPECT_TRUE(editor->arp_editor_window()->shown());
  EXPECT_EQ(count_command(since(before), 0x19), 0);
  EXPECT_EQ(context(), "No pattern loaded: choose a user pattern to edit.");
  EXPECT_STREQ(arp->length_output()->value(), "");
  EXPECT_FALSE(arp->step(0)->active_r());
  EXPECT_FALSE(arp->store_button()->active_r());
  ASSERT_TRUE(arp->pattern_choice()->active_r());
  ASSERT_EQ(arp->pattern_choice()->size() - 1, 100) << "every user pattern";
  EXPECT_TRUE(write_screenshot(editor->arp_editor_window(), "arp_editor_none"));

  arp->pattern_choice()->value(9);
  arp->pattern_choice()->do_callback();
  rig->env.clock.advance(0.5);
  ASSERT_TRUE(holds(9, 0));
  expect_steps_of(device_pattern(9));
  EXPECT_TRUE(arp->step(0)->active_r());
}

// A user pattern's edits are on the device at once; Revert sends back the
// pattern as opened, Store copies the pattern as the device has it into
// another user pattern, which the editor then edits.
TEST_F(Arp_Context_Test, StoreAndRevertOfAUserPattern) {
  use_pattern(false, 5, 0);
  open_from_menu();
  ASSERT_TRUE(holds(5, 0));
  const Sim_Pattern opened = device_pattern(5);
  TS_Arp_Step& three = *arp->step(2);
  wheel(three.velocity(), 1);
  const int edited_velocity = three.velocity()->get_value();
  rig->env.clock.advance(0.1);
  EXPECT_EQ(device_pattern(5).step(2, 1), edited_velocity);

  // Storing onto itself would change nothing: refused.
  arp->store_choice()->value(5);
  std::size_t before = received();
  arp->store_button()->do_callback();
  EXPECT_EQ(count_command(since(before), 0x2B), 0);

  arp->store_choice()->value(12);
  before = received();
  arp->store_button()->do_callback();
  rig->env.clock.advance(0.5);
  EXPECT_EQ(count_command(since(before), 0x2B), 1);
  const Sim_Pattern stored = device_pattern(12);
  EXPECT_EQ(stored.step(2, 1), edited_velocity);
  EXPECT_EQ(stored.name(), opened.name());
  EXPECT_EQ(std::string(pxk->identity().rom(0)->get_name(3, 12), 12), opened.name());
  EXPECT_EQ(editor->status_text(), "Stored as user pattern 12; the editor edits it now.");
  ASSERT_TRUE(holds(12, 0)) << "the copy is edited from now on";

  // Revert of the copy leaves pattern 5 alone; back on 5, Revert undoes
  // its edit on the device.
  arp->pattern_choice()->value(5);
  arp->pattern_choice()->do_callback();
  rig->env.clock.advance(0.5);
  ASSERT_TRUE(holds(5, 0));
  wheel(arp->step(2)->velocity(), 1);
  before = received();
  arp->reset_button()->do_callback();
  EXPECT_STREQ(arp->reset_button()->label(), "Revert");
  EXPECT_EQ(count_command(since(before), 0x18), 1);
  EXPECT_EQ(device_pattern(5).step(2, 1), edited_velocity) << "as it was when opened";
  EXPECT_EQ(device_pattern(12).step(2, 1), edited_velocity);
}

TEST_F(Arp_Context_Test, StoreMakesAnEditableCopyOfASoundRomPattern) {
  use_pattern(false, 2, sound_rom);
  open_from_menu();
  ASSERT_TRUE(holds(2, sound_rom));
  const Sim_Pattern rom_pattern = device_pattern(2, sound_rom);
  const Sim_Pattern user_before = device_pattern(2);
  // Revert has nothing to send for a pattern that cannot change.
  std::size_t before = received();
  arp->reset_button()->do_callback();
  EXPECT_EQ(count_command(since(before), 0x18), 0);

  arp->store_choice()->value(20);
  arp->store_button()->do_callback();
  rig->env.clock.advance(0.5);
  ASSERT_TRUE(holds(20, 0));
  const Sim_Pattern copy = device_pattern(20);
  EXPECT_EQ(copy.name(), rom_pattern.name());
  for (int i = 0; i < Arp_Pattern_Dump::steps; ++i)
    for (int v = 0; v < 4; ++v) EXPECT_EQ(copy.step(i, v), rom_pattern.step(i, v));
  EXPECT_TRUE(arp->step(0)->active_r());
  EXPECT_EQ(context().rfind("User pattern 020", 0), 0u) << context();
  // The user pattern with the ROM pattern's number was never touched.
  EXPECT_EQ(device_pattern(2).name(), user_before.name());
}

}  // namespace
