// The main tab's editor in the real main window, against the simulated
// synthesizer after a synchronisation: every control shows the loaded
// program's and multisetup's value, edits reach the device, and the
// controls that depend on others follow them.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Slider.H>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "model/Filter_Types.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"
#include "ui/Device_Screen.h"
#include "ui/Editor_UI.h"
#include "ui/Editor_Widget_Host.h"
#include "ui/Effects_Panel.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Main_Tab_Actions.h"
#include "ui/Main_Window.h"
#include "ui/Notice_Screen.h"
#include "ui/Program_Screen.h"
#include "ui/Settings_Screen.h"
#include "ui/TS_Controller_Panel.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/TS_Master_Arp.h"
#include "ui/Tab_Row.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Slider.h"

namespace {

class Main_Editor_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
  }
  TS_Main& main() { return *editor->main().main_editor(); }
  Sim_State& device() { return rig->device().state(); }
  int channel() const { return pxk->channel().basic_channel(); }
  // The parameter edits (id, value) the device received since the mark.
  std::vector<std::pair<int, int>> edits_since(std::size_t mark) {
    std::vector<std::pair<int, int>> out;
    const auto& m = rig->device().received_messages();
    for (std::size_t i = mark; i < m.size(); ++i) {
      const auto& b = m[i];
      if (b.size() < 11 || b[1] != 0x18 || b[5] != 0x01 || b[6] != 0x02) continue;
      auto v14 = [&](int at) {
        const int v = b[at] + 128 * b[at + 1];
        return v > 8191 ? v - 16384 : v;
      };
      out.emplace_back(v14(7), v14(9));
    }
    return out;
  }
  std::size_t mark() { return rig->device().received_messages().size(); }
  void settle() { rig->env.clock.advance(0.2); }
};

// What a control shows, read without the side effects of a user change.
int shown(PWid* w) {
  if (auto* s = dynamic_cast<Slider*>(w)) return s->shown_value();
  if (auto* r = dynamic_cast<ROM_Choice*>(w)) return r->get_rom();
  return w->get_value();
}

TEST_F(Main_Editor_Test, EveryControlIsBoundAndShowsTheLoadedValues) {
  struct Row {
    int first, last;
    bool layered;
  };
  const Row rows[] = {
      {Param::channel_volume, Param::channel_midi_enable, false},
      {Param::channel_program_change, Param::channel_program_change, false},
      {Param::tempo_channel, Param::tempo_channel, false},
      {Param::bpm, Param::bpm, false},
      {Param::master_transpose, Param::master_tune, false},
      {Param::master_bend_range, Param::velocity_curve, false},
      {Param::superbeats_mode, Param::superbeats_trigger_channel, false},
      {Param::master_riff_rom, Param::master_riff, false},
      {Param::midi_mode, Param::mode_change, false},
      {Param::realtime_controller_first, Param::tempo_ctrl_down, false},
      {Param::realtime_controller_i, Param::realtime_controller_l, false},
      {Param::master_arp_active, Param::master_arp_latch, false},
      {Param::master_arp_midi_transmit, Param::master_arp_post_delay, false},
      {Param::controller_a, Param::controller_h, false},
      {Param::controller_i, Param::controller_l, false},
      {Param::layer_volume, Param::layer_submix, true},
      {Param::coarse_tune, Param::chorus_width, true},
      {Param::nontranspose, Param::glide_curve, true},
      {Param::sample_delay, Param::assign_group, true},
      {Param::filter_type, Param::filter_q, true},
  };
  int checked = 0;
  for (const Row& r : rows) {
    for (int id = r.first; id <= r.last; ++id) {
      for (int layer = 0; layer < (r.layered ? 4 : 1); ++layer) {
        SCOPED_TRACE("id " + std::to_string(id) + " layer " + std::to_string(layer));
        PWid* w = widget_table.at(id, layer);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(main().contains(dynamic_cast<Fl_Widget*>(w)));
        EXPECT_EQ(w->layer, layer);
        int expected = id < Param::program_first
                           ? pxk->images().setup()->get_value(id, channel())
                           : pxk->images().edit_buffer()->get_value(id, layer);
        ASSERT_NE(expected, Param::absent);
        // The tempo controllers have no entry for 0: it shows as 1.
        if ((id == Param::tempo_ctrl_up || id == Param::tempo_ctrl_down) && expected == 0)
          expected = 1;
        EXPECT_EQ(shown(w), expected);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 120);
  // The channel buttons show the basic channel; the master volume knob
  // (no device parameter: bound to 0, outside the table) what the core says.
  EXPECT_EQ(shown(widget_table.at(Param::channel_select, 0)), channel());
  EXPECT_EQ(main().master_volume->id, Param::master_volume);
  editor->settings_screen()->set_master_volume(57);
  EXPECT_EQ(main().master_volume->value(), 57);
}

// Every parameter control of every editor in the window, found by walking
// the widgets rather than from a list: after the synchronisation none is
// left blank where the program or multisetup holds its parameter, and each
// shows that value.
void collect_controls(Fl_Widget* w, std::vector<PWid*>& out) {
  if (auto* p = dynamic_cast<PWid*>(w)) out.push_back(p);
  if (auto* g = w->as_group())
    for (int i = 0; i < g->children(); ++i) collect_controls(g->child(i), out);
}

TEST_F(Main_Editor_Test, NoControlOfAnyEditorIsLeftBlankAfterTheSynchronisation) {
  std::vector<PWid*> controls;
  collect_controls(editor->main_window(), controls);
  int checked = 0;
  for (PWid* w : controls) {
    const int id = w->id;
    // Selectors and the controls that are no image parameter show what the
    // core tells them (tested where they are).
    if (id < 0 || id >= Param::id_count || id == Param::channel_select ||
        id == Param::program_select || id == Param::channel_rom || id == Param::master_volume ||
        widget_table.at(id, w->layer) != w)
      continue;
    const int expected = id < Param::program_first
                             ? pxk->images().setup()->get_value(id, channel())
                             : pxk->images().edit_buffer()->get_value(id, w->layer);
    if (expected == Param::absent) continue;
    SCOPED_TRACE("id " + std::to_string(id) + " layer " + std::to_string(w->layer));
    const int value = shown(w);
    EXPECT_NE(value, Param::absent);
    // The tempo controllers have no entry for 0: it shows as 1.
    if (!((id == Param::tempo_ctrl_up || id == Param::tempo_ctrl_down) && expected == 0)) {
      EXPECT_EQ(value, expected);
    }
    ++checked;
  }
  EXPECT_GT(checked, 400);
}

TEST_F(Main_Editor_Test, EditsReachTheDeviceOncePerChange) {
  // A strip knob of layer 2, the channel volume, a master list and an
  // initial controller amount: each is one edit that the device applies.
  TS_Layer_Strip& s = *main().strip[2];
  auto* chorus = dynamic_cast<Fl_Knob*>(widget_table.at(Param::chorus, 2));
  ASSERT_TRUE(s.contains(chorus));
  const int new_chorus = pxk->images().edit_buffer()->get_value(Param::chorus, 2) == 40 ? 41 : 40;
  std::size_t at = mark();
  chorus->value(new_chorus);
  chorus->do_callback();
  settle();
  auto e = edits_since(at);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0], std::make_pair(int(Param::layer_select), 2));
  EXPECT_EQ(e[1], std::make_pair(int(Param::chorus), new_chorus));
  EXPECT_EQ(device().edit_buffer().get(Param::chorus, 2), new_chorus);

  at = mark();
  main().channel_volume->value(77);
  main().channel_volume->do_callback();
  settle();
  e = edits_since(at);
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.back(), std::make_pair(int(Param::channel_volume), 77));
  EXPECT_EQ(device().current_setup().get(Param::channel_volume, channel()), 77);

  auto* curve = dynamic_cast<Choice*>(widget_table.at(Param::velocity_curve, 0));
  at = mark();
  curve->value(5);
  curve->do_callback();
  settle();
  e = edits_since(at);
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.back(), std::make_pair(int(Param::velocity_curve), 5));
  EXPECT_EQ(device().current_setup().get(Param::velocity_curve), 5);

  Slider* amount = main().controllers->amount[9];  // "J"
  at = mark();
  amount->value(99);
  amount->do_callback();
  settle();
  e = edits_since(at);
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.back(), std::make_pair(int(Param::controller_i) + 1, 99));
  EXPECT_EQ(device().edit_buffer().get(Param::controller_i + 1), 99);

  // The master volume knob goes out as the universal master volume.
  main().master_volume->value(90);
  main().master_volume->do_callback();
  settle();
  EXPECT_EQ(device().master_volume(), 90);
  EXPECT_EQ(cfg->get(Option::master_volume), 90);
}

TEST_F(Main_Editor_Test, OctaveButtonsStepTheCoarseTuneWithinItsRange) {
  TS_Layer_Strip& s = *main().strip[1];
  struct Case {
    int from;
    int direction;
    int to;
  } cases[] = {{-30, -1, -36}, {-36, -1, -36}, {30, 1, 36}, {5, 1, 17}, {36, 1, 36}};
  for (const Case& c : cases) {
    s.coarse->set_value(c.from);
    const std::size_t at = mark();
    (c.direction < 0 ? s.octave_down : s.octave_up)->do_callback();
    settle();
    EXPECT_EQ(static_cast<int>(s.coarse->value()), c.to) << c.from;
    const auto e = edits_since(at);
    if (c.from == c.to)
      EXPECT_TRUE(e.empty()) << c.from;
    else
      EXPECT_EQ(device().edit_buffer().get(Param::coarse_tune, 1), c.to) << c.from;
  }
}

TEST_F(Main_Editor_Test, MuteAndSoloShowOnBothButtonSets) {
  TS_Layer_Strip* s[4];
  for (int i = 0; i < 4; ++i) s[i] = main().strip[i];
  const int volume0 = pxk->images().edit_buffer()->get_value(Param::layer_volume, 0);
  s[1]->solo->value(1);
  s[1]->solo->do_callback();
  settle();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[i]->mute->value(), i != 1) << i;
    EXPECT_EQ(editor->main().tab_row()->mute[i]->value(), s[i]->mute->value()) << i;
    EXPECT_EQ(editor->main().tab_row()->solo[i]->value(), s[i]->solo->value()) << i;
  }
  EXPECT_EQ(device().edit_buffer().get(Param::layer_volume, 0), Slider::db_min);
  EXPECT_EQ(pxk->images().edit_buffer()->get_value(Param::layer_volume, 0), volume0)
      << "mute sends the volume only; the edit buffer keeps it";
  // Solo off from the tab row: every layer back, both sets released.
  editor->main().tab_row()->solo[1]->value(0);
  editor->main().tab_row()->solo[1]->do_callback();
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(s[i]->mute->value()) << i;
    EXPECT_FALSE(s[i]->solo->value()) << i;
  }
  // Muting then loading another program releases both sets.
  s[3]->mute->value(1);
  s[3]->mute->do_callback();
  EXPECT_TRUE(editor->main().tab_row()->mute[3]->value());
  editor->program_screen()->release_mute_solo();
  EXPECT_FALSE(s[3]->mute->value());
}

TEST_F(Main_Editor_Test, DependentControlsFollowWhatTheyDependOn) {
  TS_Layer_Strip& s0 = *main().strip[0];
  // Mix: per voice ("P") or outside multi mode the submix groups are usable.
  const bool multi = pxk->images().setup()->get_value(Param::midi_mode, 0) == 2;
  main().mix->set_value(-1);
  EXPECT_TRUE(s0.submix->active());
  main().mix->set_value(2);
  EXPECT_EQ(s0.submix->active() != 0, !multi);

  // Filter "Off" takes Freq. and Q out of use and the tooltip describes it.
  s0.filter->set_value(filter_off);
  EXPECT_FALSE(s0.frequency->active());
  EXPECT_FALSE(s0.q->active());
  EXPECT_STREQ(s0.filter->tooltip(), find_filter_type(filter_off)->description);
  s0.filter->set_value(0);
  EXPECT_TRUE(s0.frequency->active());

  // An instrument: the strip is titled with it; none: the strip is inactive.
  editor->host().instrument_label(3, "", false);
  EXPECT_FALSE(main().strip[3]->active());
  editor->host().instrument_label(3, "Grand Piano", true);
  EXPECT_TRUE(main().strip[3]->active());
  EXPECT_STREQ(main().strip[3]->title->label(), "Grand Piano");
  main().strip[3]->title->do_callback();
  EXPECT_EQ(editor->main().current_tab(), 4);
  editor->main().select_tab(Main_Window::main_tab);

  // Master arpeggiator: the pattern controls only in "Pattern" mode.
  TS_Master_Arp& arp = *main().master_arp;
  arp.mode->set_value(7);
  EXPECT_TRUE(arp.browser->active());
  EXPECT_TRUE(arp.rom->active());
  EXPECT_TRUE(arp.speed->active());
  arp.mode->set_value(0);
  EXPECT_FALSE(arp.browser->active());
  EXPECT_FALSE(arp.rom->active());
  EXPECT_FALSE(arp.speed->active());

  // Channel arpeggiator "EDIT": the master's pattern ROM decides for "M".
  arp.rom->set_value(0);
  main().arp->set_value(1);
  EXPECT_TRUE(main().arp_edit->active());
  EXPECT_TRUE(arp.edit->active());
  main().arp->set_value(-2);
  EXPECT_FALSE(main().arp_edit->active());
  if (pxk->identity().rom_id(1) > 0) {
    arp.rom->add_rom(pxk->identity().rom_id(1), "ROM");
    arp.rom->show_arp_rom(pxk->identity().rom_id(1));
    arp.rom->set_value(pxk->identity().rom_id(1));
    main().arp->set_value(1);
    EXPECT_FALSE(main().arp_edit->active());
    EXPECT_FALSE(arp.edit->active());
  }

  // MIDI Enable: off takes "Program Change" out of use; omni forces it on.
  main().show_midi_mode(2);
  main().midi_enable->set_value(0);
  EXPECT_FALSE(main().program_change->active());
  main().midi_enable->set_value(1);
  EXPECT_TRUE(main().program_change->active());
  main().midi_enable->set_value(0);
  editor->host().main_midi_mode_shown(0);
  EXPECT_TRUE(main().midi_enable->value());
  EXPECT_FALSE(main().midi_enable->active());
  EXPECT_TRUE(main().program_change->active());

  // Multi mode with effects controlled on channel 6: the effects section is
  // usable only while channel 6 is selected.
  editor->notice_screen()->answer_seam = [](const std::string&) { return 1; };
  pxk->images().setup()->set_value(Param::midi_mode, 2, 0);
  pxk->images().setup()->set_value(Param::fx_channel, 5, 0);
  for (int ch : {2, 5}) {
    main().channel->set_value(ch);
    main().channel->do_callback();
    settle();
    EXPECT_EQ(pxk->channel().basic_channel(), ch);
    EXPECT_EQ(editor->main().effects_panel()->fx_channel->active() != 0, ch == 5) << ch;
  }

  // SuperBEATS "Channel" belongs to the "Master" mode.
  auto* beats = dynamic_cast<Choice*>(widget_table.at(Param::superbeats_mode, 0));
  beats->set_value(3);
  EXPECT_TRUE(main().superbeats_channel->active());
  beats->set_value(1);
  EXPECT_FALSE(main().superbeats_channel->active());
}

TEST_F(Main_Editor_Test, EditAllAndTheModelSwitchesTakeControlsOutOfUse) {
  editor->tab_actions().set_edit_all(true);
  EXPECT_TRUE(main().strip[0]->active());
  EXPECT_FALSE(main().strip[0]->copy->active());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(main().strip[i]->active()) << i;
  editor->tab_actions().set_edit_all(false);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(main().strip[i]->active()) << i;
  EXPECT_TRUE(main().strip[0]->copy->active());

  editor->device_screen()->set_audition_available(false);
  editor->device_screen()->set_riff_controls_active(false);
  editor->device_screen()->set_arp_post_delay_shown(false);
  editor->device_screen()->set_arp_pre_delay_label("Delay");
  EXPECT_FALSE(main().audition->active());
  EXPECT_FALSE(main().superbeats->active());
  EXPECT_FALSE(main().master_riff->active());
  EXPECT_FALSE(main().master_arp->post_delay->visible());
  EXPECT_STREQ(main().master_arp->pre_delay->label(), "Delay");
  editor->device_screen()->set_audition_available(true);
  editor->device_screen()->set_riff_controls_active(true);
  editor->device_screen()->set_arp_post_delay_shown(true);
  editor->device_screen()->set_arp_pre_delay_label("Pre D");
  EXPECT_TRUE(main().audition->active());
  EXPECT_TRUE(main().master_riff->active());
  EXPECT_STREQ(main().master_arp->pre_delay->label(), "Pre D");
}

TEST_F(Main_Editor_Test, AuditionFromTheMenuAndControllersPlayedAndCopied) {
  // The menu entry drives the button, and the device gets the audition triple.
  const int before = rig->received_count(0x40);
  editor->main().menu()->pick(Main_Menu::Item::audit);
  settle();
  EXPECT_TRUE(main().audition->value());
  EXPECT_EQ(editor->status_text(), "Audit: ON");
  EXPECT_EQ(rig->received_count(0x40), before + 3);
  main().audition->value(0);
  main().audition->do_callback();
  EXPECT_FALSE(editor->main().menu()->tick(Main_Menu::Item::audit));

  // Incoming controllers move the played sliders; "SET" copies them into
  // the initial amounts, which the device applies.
  TS_Controller_Panel& c = *main().controllers;
  EXPECT_FALSE(c.set->active());
  editor->keyboard_screen()->set_controller_slider(3, 64);  // "C"
  EXPECT_EQ(c.played[2]->value(), 64);
  EXPECT_TRUE(c.set->active());
  c.play->value(1);
  c.play->do_callback();
  EXPECT_TRUE(c.played[2]->visible_r());
  EXPECT_FALSE(c.amount[2]->visible_r());
  // A played slider sends its letter's assigned controller on the channel.
  const int controller = pxk->images().setup()->get_value(Param::realtime_controller_first, 0);
  const std::size_t at = mark();
  c.played[0]->value(100);
  c.played[0]->do_callback();
  settle();
  bool sent = false;
  const auto& m = rig->device().received_messages();
  for (std::size_t i = at; i < m.size(); ++i)
    sent |= m[i] == std::vector<uint8_t>{static_cast<uint8_t>(0xB0 | channel()),
                                         static_cast<uint8_t>(controller), 100};
  EXPECT_TRUE(sent) << "controller " << controller;
  c.set->do_callback();
  settle();
  EXPECT_EQ(pxk->images().edit_buffer()->get_value(Param::controller_a), 100);
  EXPECT_EQ(pxk->images().edit_buffer()->get_value(Param::controller_a + 2), 64);
  EXPECT_EQ(device().edit_buffer().get(Param::controller_a + 2), 64);
  editor->program_screen()->set_controller_set_active(false);
  EXPECT_FALSE(c.set->active());
}

TEST_F(Main_Editor_Test, Screenshots) {
  for (int i = 0; i < 4; ++i) editor->host().instrument_label(i, "Instrument Name", true);
  editor->program_screen()->set_program_title("00.001.0 Demo Program");
  EXPECT_TRUE(write_screenshot(editor->main_window(), "main_editor_channel"));
  editor->main().menu()->pick(Main_Menu::Item::window_master);
  EXPECT_TRUE(write_screenshot(editor->main_window(), "main_editor_master"));
}

}  // namespace
