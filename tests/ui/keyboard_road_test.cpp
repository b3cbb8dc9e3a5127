// The "Keyboard & Ranges" window and the main window's mini piano in the
// real editor, against the simulated synthesizer after a synchronisation:
// the ranges and transposes of the loaded program, notes from the
// controller keyboard on every piano, a drag sent to the device and undone,
// edit-all mode. The run leaves screenshots of the window's three modes and
// of the main window with its mini piano.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Slider.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "app/Config_Store.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "midi/Midi_Link.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "ui/Editor_UI.h"
#include "ui/Editor_Widget_Host.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Keyboard_Window.h"
#include "ui/Main_Tab_Actions.h"
#include "ui/Main_Window.h"
#include "ui/Menu_Actions.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Piano.h"
#include "ui/widgets/Pitch_Slider.h"

namespace {

class Keyboard_Road_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
    editor->show_window(editor->keyboard_window());
    Fl::check();
    piano = editor->keyboard()->piano();
  }
  Program_Dump& program() { return *pxk->images().edit_buffer(); }
  // The range the piano must show for what the image holds.
  static Piano::Range expected(int low, int low_fade, int high, int high_fade) {
    if (low + low_fade > 127) low_fade = 0;
    if (high - high_fade < 0) high_fade = 0;
    return Piano::Range{low, low_fade, high, high_fade};
  }

  Piano* piano = nullptr;
};

TEST_F(Keyboard_Road_Test, ShowsTheLoadedProgramsRangesInEveryMode) {
  constexpr int first_id[3] = {Param::key_low, Param::velocity_low, Param::realtime_low};
  for (int mode = 0; mode < 3; ++mode)
    for (int layer = 0; layer < 4; ++layer) {
      const int id = first_id[mode];
      EXPECT_EQ(piano->range(mode, layer),
                expected(program().get_value(id, layer), program().get_value(id + 1, layer),
                         program().get_value(id + 2, layer), program().get_value(id + 3, layer)))
          << "mode " << mode << " layer " << layer;
    }
  const int pairs[4][2] = {
      {program().get_value(Param::arp_key_low, 0), program().get_value(Param::arp_key_high, 0)},
      {pxk->images().setup()->get_value(Param::master_arp_key_low, 0),
       pxk->images().setup()->get_value(Param::master_arp_key_high, 0)},
      {program().get_value(Param::link1_key_low, 0), program().get_value(Param::link1_key_high, 0)},
      {program().get_value(Param::link2_key_low, 0),
       program().get_value(Param::link2_key_high, 0)}};
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(piano->range(0, 4 + row), (Piano::Range{pairs[row][0], 0, pairs[row][1], 0}))
        << "row " << 4 + row;
  for (int layer = 0; layer < 4; ++layer)
    EXPECT_EQ(piano->transpose(layer), program().get_value(Param::layer_transpose, layer));

  // In the program's own colours.
  cfg->apply(true);
  Keyboard_Window* k = editor->keyboard();
  piano->note_state(60, 1);  // a key held on the device, one latched
  piano->note_state(67, 2);
  EXPECT_TRUE(write_screenshot(editor->keyboard_window(), "keyboard_key_mode"));
  for (int mode : {Piano::velocity_mode, Piano::realtime_mode}) {
    k->mode_button(mode)->do_callback();
    EXPECT_EQ(piano->mode(), mode);
    EXPECT_TRUE(write_screenshot(editor->keyboard_window(), mode == Piano::velocity_mode
                                                                ? "keyboard_velocity_mode"
                                                                : "keyboard_realtime_mode"));
  }
  editor->main().swap_value_box();
  ASSERT_TRUE(editor->main().minipiano_box()->visible());
  editor->main().top_mini_piano()->note_state(62, 1);
  EXPECT_TRUE(write_screenshot(editor->main_window(), "main_window_minipiano"));
}

TEST_F(Keyboard_Road_Test, ControllerNotesReachEveryPiano) {
  ASSERT_TRUE(midi->open_controller(1));
  MiniPiano extra(0, 0, 202, 45);  // as the other editors register theirs
  editor->keyboard_screen()->add_mini_piano(&extra);
  auto play = [&](std::vector<uint8_t> bytes) {
    rig->keyboard->send(bytes);
    rig->env.clock.advance(0.05);
  };
  play({0x90, 60, 90});
  EXPECT_EQ(piano->state(60), Key_States::latched);
  EXPECT_EQ(editor->main().top_mini_piano()->state(60), Key_States::latched);
  EXPECT_EQ(extra.state(60), Key_States::latched);
  play({0x80, 60, 0});
  EXPECT_LE(piano->state(60), 0);
  EXPECT_LE(extra.state(60), 0);
  // Wheels and a footswitch from the controller move the window's controls.
  play({0xE0, 0, 100});
  EXPECT_EQ(editor->keyboard()->pitch()->value(), 100 * 128);
  play({0xB0, 1, 33});
  EXPECT_EQ(editor->keyboard()->mod()->value(), 33);
  // (The controller map that routes footswitches is the program's, not this
  // rig's: the footswitch is set as the input poll would set it.)
  editor->keyboard_screen()->set_footswitch(2, true);
  EXPECT_EQ(editor->keyboard()->footswitch(2)->value(), 1);
  // "Reset all controllers" puts them back.
  editor->menu_actions().menu_action(Main_Menu::Item::reset_controllers);
  EXPECT_EQ(editor->keyboard()->pitch()->value(), 8192);
  EXPECT_EQ(editor->keyboard()->footswitch(2)->value(), 0);
  // The b key's note shows on the pianos too.
  play({0x90, 57, 100});
  editor->menu_actions().menu_action(Main_Menu::Item::all_notes_off);
  EXPECT_EQ(piano->state(57), Key_States::released);
  editor->keyboard_screen()->remove_mini_piano(&extra);
}

TEST_F(Keyboard_Road_Test, ARangeDragReachesTheDeviceAndUndoBringsItBack) {
  const Piano::Range before = piano->range(0, 0);
  int hx = 0, hy = 0;
  ASSERT_TRUE(piano->handle_box(0, Piano::high, hx, hy));
  Fl::e_x = hx + 3;
  Fl::e_y = hy + 4;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_state = FL_BUTTON1;
  piano->handle(FL_PUSH);
  const int target = std::max(before.low, before.high - 5);
  Fl::e_x = piano->key_x(target) + (black_key[target % 12] ? 3 : 6);
  piano->handle(FL_DRAG);
  Fl::e_state = 0;
  piano->handle(FL_RELEASE);
  rig->env.clock.advance(0.1);
  EXPECT_EQ(program().get_value(Param::key_high, 0), target);
  EXPECT_EQ(rig->device().state().edit_buffer().get(Param::key_high, 0), target);
  editor->menu_actions().menu_action(Main_Menu::Item::undo);
  rig->env.clock.advance(0.1);
  EXPECT_EQ(piano->range(0, 0), before);

  // Omni mode: the device takes no all-notes-off.
  editor->host().midi_mode_shown(0);
  EXPECT_FALSE(editor->keyboard()->all_notes_off()->active());
  editor->host().midi_mode_shown(2);
  EXPECT_TRUE(editor->keyboard()->all_notes_off()->active());

  // Edit-all mode shows only the first layer's row.
  editor->tab_actions().set_edit_all(true);
  EXPECT_FALSE(piano->handle_box(1, Piano::low, hx, hy));
  editor->tab_actions().set_edit_all(false);
  EXPECT_TRUE(piano->handle_box(1, Piano::low, hx, hy));
}

// Middle-clicking a key of the main window's mini piano picks the b key's
// note; the b key then plays it and every piano shows it.
TEST_F(Keyboard_Road_Test, TheMiniPianoPicksTheBKeysNote) {
  MiniPiano* mini = editor->main().top_mini_piano();
  editor->main().swap_value_box();
  Fl::check();
  Fl::e_x = mini->x() + 3 + 12 * 2 + 6;  // the third white key: 52 at octave 4
  Fl::e_y = mini->y() + 40;
  Fl::e_keysym = FL_Button + FL_MIDDLE_MOUSE;
  Fl::e_state = FL_BUTTON2;
  mini->handle(FL_PUSH);
  Fl::e_state = 0;
  mini->handle(FL_RELEASE);
  rig->device().clear_record();
  editor->main_window()->on_audition_key(true);
  EXPECT_EQ(piano->state(52), Key_States::down);
  EXPECT_EQ(mini->state(52), Key_States::down);
  editor->main_window()->on_audition_key(false);
  EXPECT_LE(piano->state(52), 0);
  rig->env.clock.advance(0.05);
  std::vector<std::vector<uint8_t>> notes;
  for (const auto& m : rig->device().received_messages())
    if (m.size() == 3 && (m[0] & 0xE0) == 0x80) notes.push_back({uint8_t(m[0] & 0xF0), m[1], m[2]});
  EXPECT_EQ(notes, (std::vector<std::vector<uint8_t>>{{0x90, 52, 100}, {0x80, 52, 0}}));
}

// In edit-all mode a transpose set on the piano goes to every layer and into
// the undo history.
TEST_F(Keyboard_Road_Test, EditAllTransposeIsUndone) {
  int before[4];
  for (int l = 0; l < 4; ++l) before[l] = program().get_value(Param::layer_transpose, l);
  editor->tab_actions().set_edit_all(true);
  Fl::e_x = piano->key_x(60) + 6;
  Fl::e_y = piano->y() + 11 + 28;
  Fl::e_keysym = FL_Button + FL_MIDDLE_MOUSE;
  Fl::e_state = FL_BUTTON2;
  piano->handle(FL_PUSH);
  Fl::e_state = 0;
  piano->handle(FL_RELEASE);
  rig->env.clock.advance(0.1);
  for (int l = 0; l < 4; ++l) {
    EXPECT_EQ(program().get_value(Param::layer_transpose, l), 12) << l;
    EXPECT_EQ(piano->transpose(l), 12) << l;
  }
  // Undo in edit-all mode replays the first layer's old value on every layer.
  editor->menu_actions().menu_action(Main_Menu::Item::undo);
  rig->env.clock.advance(0.1);
  for (int l = 0; l < 4; ++l) {
    EXPECT_EQ(program().get_value(Param::layer_transpose, l), before[0]) << l;
    EXPECT_EQ(piano->transpose(l), before[0]) << l;
  }
  editor->tab_actions().set_edit_all(false);
}

}  // namespace
