// The four voice editors and the program's patchcords in the real windows,
// against the simulated synthesizer after a synchronisation: every control
// bound to its parameter and layer and showing the loaded program, edits
// reaching the device, the copy buttons, edit-all mode and the LFO rates
// that follow the tempo.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "device/Sync_Rig.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "model/Patchcord_Lists.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"
#include "sim/Sim_Codes.h"
#include "ui/Device_Link.h"
#include "ui/Device_Screen.h"
#include "ui/Editor_UI.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Main_Tab_Actions.h"
#include "ui/Main_Window.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Layer_Patchcords.h"
#include "ui/TS_Preset_Patchcords.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/PCD_Choice.h"
#include "ui/widgets/PCS_Choice.h"
#include "ui/widgets/PPCD_Choice.h"
#include "ui/widgets/PPCS_Choice.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Value_Output.h"

namespace {

// Every parameter control inside a group, in child order.
void collect(Fl_Widget* w, std::vector<PWid*>& out) {
  // PWid and Fl_Widget are reached from each other by a cross-cast, so plain boxes and labels give
  // null here and are skipped.
  if (auto* p = dynamic_cast<PWid*>(w)) out.push_back(p);
  // This is not an else branch: a parameter control that is itself a group is recorded and its
  // children are still searched, so nested controls are found too.
  if (Fl_Group* g = w->as_group())
    for (int i = 0; i < g->children(); ++i) collect(g->child(i), out);
}

// The parameters a voice editor holds: of the layer parameters, the
// instrument, the LFOs and the patchcords (the strips of the main tab hold
// the rest, the envelope editor its envelopes).
bool voice_editor_param(int id) {
  // All ranges include both ends. The two instrument ids, ten LFO ids and three ids for each of 24
  // cords make 84 ids per layer, the number the binding test checks.
  return id == Param::instrument || id == Param::instrument_rom ||
         (id >= Param::lfo1_rate && id <= Param::lfo2_sync) ||
         (id >= Param::layer_cord_first && id <= Param::layer_cord_last);
}

// Whether a control is of the class that the catalogue gives its parameter.
bool class_fits(Param_Kind kind, PWid* w) {
  switch (kind) {
    case Param_Kind::knob:
      return dynamic_cast<Fl_Knob*>(w) != nullptr;
    case Param_Kind::choice:
      // A control that is also a Cord_Choice is refused, so a patchcord menu cannot pass for an
      // ordinary list.
      return dynamic_cast<Choice*>(w) && !dynamic_cast<Cord_Choice*>(w);
    case Param_Kind::toggle:
      return dynamic_cast<Button*>(w) != nullptr;
    case Param_Kind::browser:
      return dynamic_cast<Browser*>(w) != nullptr;
    case Param_Kind::rom_choice:
      return dynamic_cast<ROM_Choice*>(w) != nullptr;
    case Param_Kind::cord_source:
      return dynamic_cast<PCS_Choice*>(w) != nullptr;
    case Param_Kind::cord_destination:
      return dynamic_cast<PCD_Choice*>(w) != nullptr;
    case Param_Kind::program_cord_source:
      return dynamic_cast<PPCS_Choice*>(w) != nullptr;
    case Param_Kind::program_cord_destination:
      return dynamic_cast<PPCD_Choice*>(w) != nullptr;
    case Param_Kind::value_output:
      return dynamic_cast<Value_Output*>(w) != nullptr;
    // A kind without a case here fits no control, so a kind newly used by a voice editor needs its
    // own case or the binding test fails.
    default:
      return false;
  }
}

// What a control shows, read without the side effects of a user change (a
// ROM choice's get_value resets its browser).
int shown(PWid* w) {
  if (auto* rom = dynamic_cast<ROM_Choice*>(w)) return rom->get_rom();
  return w->get_value();
}

// PWid is cast across to the toolkit's class and the result is used unchecked, so w must be a
// non-null control that is also an Fl_Widget.
const char* tooltip_of(PWid* w) { return dynamic_cast<Fl_Widget*>(w)->tooltip(); }

// The tests follow an edit through three places: the messages the simulated device received, the
// device's own edit buffer and the editor's image. A test takes received() before a change and
// hands it to edits_of() afterwards, so messages from the synchronisation or from earlier cases
// are not counted.
class Voice_Editor_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
  }

  // Parameter edits of id the device received from message first on.
  int edits_of(int id, std::size_t first) {
    const auto messages = rig->device().received_messages();
    int n = 0;
    for (std::size_t i = first; i < messages.size(); ++i) {
      const auto& m = messages[i];
      // The length test has to come first, because the bytes read after it, up to m[6], exist only
      // in a message that is long enough. Messages of any other command are passed over.
      if (m.size() < 8 || m[1] != 0x18 || m[5] != sim_cmd::parameter_edit) continue;
      // One message can carry several edits, so edits are counted rather than messages. m[6]
      // counts values, two to an edit, and each edit takes four bytes from byte 7 on: with m[6] at
      // 4 the ids are read at bytes 7 and 11. The second condition keeps both id bytes inside a
      // message that is shorter than its count claims.
      for (std::size_t k = 0; k < m[6] / 2u && 7 + 4 * k + 1 < m.size(); ++k)
        if (read14(&m[7 + 4 * k]) == id) ++n;
    }
    return n;
  }
  std::size_t received() { return rig->device().received_messages().size(); }
  // This reads the device's side. A test that looked only at the editor's image would pass even if
  // nothing had been sent.
  int device_value(int id, int layer) { return rig->device().state().edit_buffer().get(id, layer); }
};

TEST_F(Voice_Editor_Test, EveryControlIsBoundToItsLayerAndShowsTheLoadedProgram) {
  const Program_Dump& image = *pxk->images().edit_buffer();
  for (int layer = 0; layer < 4; ++layer) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    TS_Layer_Editor* voice = editor->main().voice_editor(layer);
    ASSERT_EQ(voice->layer(), layer);
    std::vector<PWid*> controls;
    collect(voice, controls);
    std::set<int> found;
    for (PWid* w : controls) {
      SCOPED_TRACE("id " + std::to_string(w->id));
      EXPECT_EQ(w->layer, layer);
      EXPECT_TRUE(voice_editor_param(w->id)) << "a control the voice editor should not hold";
      // insert() reports false in second when the id is already in the set, which catches two
      // controls of one editor bound to the same parameter.
      EXPECT_TRUE(found.insert(w->id).second) << "bound twice";
      // The four editors hold the same ids, so the table must lead back to this very control and
      // not to its twin on another layer.
      EXPECT_EQ(widget_table.at(w->id, layer), w);
    }
    // Each parameter of the catalogue that belongs here has its control, of
    // the catalogue's class and range, showing the image's value.
    std::set<int> expected;
    for (int i = 0; i < param_catalogue_size; ++i) {
      const Param_Info& p = param_catalogue[i];
      // An entry may cover a run of ids: first 10, last 16 and stride 3 would give 10, 13 and 16.
      // A stride of 0 is taken as 1, as the loop would otherwise never advance.
      for (int id = p.first; id <= p.last; id += p.stride > 0 ? p.stride : 1) {
        if (!voice_editor_param(id) || p.kind == Param_Kind::none) continue;
        SCOPED_TRACE("id " + std::to_string(id));
        expected.insert(id);
        PWid* w = widget_table.at(id, layer);
        // This has to stop the test, since w is dereferenced below. The second half makes sure the
        // control sits in this editor and is not merely registered in the table.
        ASSERT_TRUE(w && found.count(id)) << "no control";
        EXPECT_TRUE(class_fits(p.kind, w));
        if (p.ranged) {
          EXPECT_EQ(w->get_range()->min, p.min);
          EXPECT_EQ(w->get_range()->max, p.max);
        }
        // Without a real value in the image, the comparison that follows would prove nothing about
        // the loaded program.
        ASSERT_NE(image.get_value(id, layer), Param::absent);
        EXPECT_EQ(shown(w), image.get_value(id, layer));
      }
    }
    // Sources, destinations and amounts of 24 cords.
    for (int n = 0; n < TS_Layer_Patchcords::cords; ++n) {
      const Cord_Widgets& c = voice->patchcords()->cord(n);
      // A cord takes three ids in a row, source, destination and amount, so cord index 5 starts 15
      // ids after the first.
      EXPECT_EQ(c.source->id, Param::layer_cord_first + 3 * n);
      EXPECT_STREQ(tooltip_of(c.source), "Modulation Source");
      EXPECT_STREQ(tooltip_of(c.destination), "Modulation Destination");
      EXPECT_STREQ(tooltip_of(c.amount),
                   "Modulation Amount (double click to toggle between 0 and current value)");
    }
    EXPECT_STREQ(voice->lfo(1).shape->tooltip(), "LFO Shape");
    EXPECT_STREQ(voice->lfo(2).shape->tooltip(), "LFO Shape");
    // The fixed total of 84 guards the comparison of the two sets: if a parameter were lost from
    // the catalogue and the editor alike, the sets would still be equal.
    EXPECT_EQ(expected.size(), 2u + 10u + 3u * TS_Layer_Patchcords::cords);
    // Equality works both ways, catching a catalogue entry without a control and a control without
    // a catalogue entry.
    EXPECT_EQ(found, expected);
  }
}

// A user change of a control: the new value shown, then its callback as the
// toolkit calls it.
void change(PWid* w, int value) {
  // The value goes in first because do_callback() is given none; the callback has to find it in
  // the control.
  w->set_value(value);
  dynamic_cast<Fl_Widget*>(w)->do_callback();
}

TEST_F(Voice_Editor_Test, AChangeSendsOneEditThatTheDeviceApplies) {
  // The values for cord menus are ids taken from these lists, not positions in the menu.
  const Id_Text_List& sources = cord_list(Cord_List::layer_source);
  const Id_Text_List& destinations = cord_list(Cord_List::layer_destination);
  struct Case {
    const char* what;
    int id;
    int layer;
    int values[2];  // the second when the program holds the first already
  } cases[] = {
      {"LFO 1 rate", Param::lfo1_rate, 0, {40, 41}},
      {"LFO 2 shape", Param::lfo2_shape, 1, {3, 4}},
      {"LFO 1 sync", Param::lfo1_sync, 2, {0, 1}},
      {"LFO 2 variation", Param::lfo2_variation, 3, {77, 78}},
      {"cord 6 source",
       Param::layer_cord_first + 3 * 5,
       3,
       {sources.entries[3].id, sources.entries[4].id}},
      {"cord 24 destination",
       Param::layer_cord_first + 1 + 3 * 23,
       0,
       {destinations.entries[10].id, destinations.entries[11].id}},
      {"cord 1 amount", Param::layer_cord_first + 2, 1, {50, -50}},
      {"instrument", Param::instrument, 2, {5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PWid* w = widget_table.at(c.id, c.layer);
    ASSERT_NE(w, nullptr);
    // The value sent must differ from the one already held, or the checks of device and image
    // would pass without any edit. For the LFO 1 rate, a program holding 40 gets 41 and any other
    // program gets 40.
    const int v = pxk->images().edit_buffer()->get_value(c.id, c.layer) == c.values[0]
                      ? c.values[1]
                      : c.values[0];
    const std::size_t before = received();
    change(w, v);
    // Time is simulated, so the edit gets its half second to reach the device without a real wait.
    rig->env.clock.advance(0.5);
    // Exactly one edit is expected: none means the control is not connected, two that a change is
    // sent twice.
    EXPECT_EQ(edits_of(c.id, before), 1);
    EXPECT_EQ(device_value(c.id, c.layer), v);
    EXPECT_EQ(pxk->images().edit_buffer()->get_value(c.id, c.layer), v);
  }
}

TEST_F(Voice_Editor_Test, ATempoSyncedLfoRateLeavesItsVariationInactive) {
  for (int layer = 0; layer < 4; ++layer)
    for (int lfo = 1; lfo <= 2; ++lfo) {
      const TS_Layer_Editor::Lfo_Row& row = editor->main().voice_editor(layer)->lfo(lfo);
      // The rule is that a rate of 0 or more is free running and leaves the variation usable,
      // while a negative one is a note value. active() is compared with 0 so that two bools are
      // compared.
      EXPECT_EQ(row.variation->active() != 0, row.rate->value() >= 0)
          << "layer " << layer << " LFO " << lfo;
    }
  const TS_Layer_Editor::Lfo_Row& row = editor->main().voice_editor(2)->lfo(2);
  const TS_Layer_Editor::Lfo_Row& other = editor->main().voice_editor(1)->lfo(2);
  // Both layers start from a free rate whatever the loaded program holds, so the changes seen
  // below come from this test alone.
  change(row.rate, 10);
  other.rate->set_value(10);
  ASSERT_TRUE(row.variation->active());
  // There is no callback here: showing a value must update the variation by itself, as when a
  // program is loaded.
  row.rate->set_value(-5);  // a program's note value
  EXPECT_FALSE(row.variation->active());
  EXPECT_TRUE(other.variation->active()) << "another layer's LFO stays";
  change(row.rate, 20);  // the user turns it back to a free rate
  EXPECT_TRUE(row.variation->active());
  // The negative value nearest to 0 checks the edge of the rule, this time through a user change.
  change(row.rate, -1);
  EXPECT_FALSE(row.variation->active());
}

TEST_F(Voice_Editor_Test, CopyButtonsOpenTheirCopyAndEditAllTurnsThemOff) {
  TS_Layer_Editor& voice = *editor->main().voice_editor(2);
  struct Case {
    Fl_Button* button;
    int kind;
    const char* tooltip;
  } cases[] = {
      {voice.envelope_copy(), Program_Copies::copy_envelopes, "Copy envelopes to voice..."},
      {voice.lfo_copy(), Program_Copies::copy_lfos, "Copy LFO's to voice..."},
      {voice.patchcord_copy(), Program_Copies::copy_patchcords, "Copy patchcords to voice..."},
  };
  Layer_Copy_Dialog& dialog = *editor->layer_copy_dialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tooltip);
    EXPECT_STREQ(c.button->label(), "COPY");
    EXPECT_STREQ(c.button->tooltip(), c.tooltip);
    // The three buttons share one dialog, so each press has to set the kind of copy and the source
    // layer anew.
    c.button->do_callback();
    EXPECT_TRUE(dialog.window()->shown());
    EXPECT_EQ(dialog.kind(), c.kind);
    EXPECT_EQ(dialog.source_layer(), 2);
    // The dialog is closed so that shown() in the next round proves that the next button opened
    // it.
    dialog.window()->hide();
  }

  editor->tab_actions().set_edit_all(true);
  rig->env.clock.advance(0.5);
  TS_Layer_Editor& first = *editor->main().voice_editor(0);
  for (Fl_Button* b : {first.envelope_copy(), first.lfo_copy(), first.patchcord_copy()})
    EXPECT_FALSE(b->active());
  EXPECT_TRUE(first.lfo(1).rate->active()) << "the first voice's other controls stay";
  // The other voices go off as whole editors. active_r() also takes the enclosing groups into
  // account, so an editor counts as off when one of its parents is.
  for (int layer = 1; layer < 4; ++layer)
    EXPECT_FALSE(editor->main().voice_editor(layer)->active_r());
  editor->tab_actions().set_edit_all(false);
  rig->env.clock.advance(0.5);
  for (Fl_Button* b : {first.envelope_copy(), first.lfo_copy(), first.patchcord_copy()})
    EXPECT_TRUE(b->active());
}

TEST_F(Voice_Editor_Test, InstrumentRomChoicesHoldTheSoundRomsAndTheListTheirInstruments) {
  for (int layer = 0; layer < 4; ++layer) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    TS_Layer_Editor& voice = *editor->main().voice_editor(layer);
    int sound_roms = 0;
    // Slot 0 is left out and an empty slot gives null, so only the ROMs really present are
    // counted.
    for (int slot = 1; slot < Device_Identity::rom_slots; ++slot)
      if (const ROM* rom = pxk->identity().rom(slot)) {
        ++sound_roms;
        EXPECT_GE(voice.instrument_rom()->index_of(rom->get_attribute(0)), 0);
      }
    ASSERT_GT(sound_roms, 0);
    // The toolkit's size() includes the terminating item: with three sound ROMs it returns 4.
    EXPECT_EQ(voice.instrument_rom()->size() - 1, sound_roms);  // the menu's end marker
    EXPECT_LT(voice.instrument_rom()->index_of(0), 0) << "the user bank has no instruments";
    const int rom = pxk->images().edit_buffer()->get_value(Param::instrument_rom, layer);
    EXPECT_EQ(voice.instrument_browser()->loaded_rom(), rom);
    // The list must have as many lines as the ROM has instruments. find_rom() is used unchecked,
    // so the program's ROM has to be a known one.
    EXPECT_EQ(voice.instrument_browser()->size(), find_rom(rom)->get_attribute(2));
  }
  editor->device_screen()->clear_name_lists();
  editor->device_screen()->clear_rom_choices();
  for (int layer = 0; layer < 4; ++layer) {
    EXPECT_EQ(editor->main().voice_editor(layer)->instrument_browser()->size(), 0);
    EXPECT_EQ(editor->main().voice_editor(layer)->instrument_rom()->get_rom(), -1);
  }
}

TEST_F(Voice_Editor_Test, TheProgramPatchcordsAreBoundAndSendTheirEdits) {
  // Widgets made before end() become children of the window, which deletes them when it goes out
  // of scope; cords therefore needs no delete. The 8 extra pixels leave a margin of 4 on each
  // side.
  Fl_Double_Window window(TS_Preset_Patchcords::width + 8, TS_Preset_Patchcords::height + 8);
  auto* cords = new TS_Preset_Patchcords(4, 4);
  window.end();
  window.show();
  // These controls were made after the synchronisation, so the image has to be shown again for
  // them to take the program's values.
  pxk->images().edit_buffer()->show();
  // The order is that of the ids within a cord, so k serves as index into kinds and parts and as
  // offset of the id.
  const Param_Kind kinds[3] = {Param_Kind::program_cord_source,
                               Param_Kind::program_cord_destination, Param_Kind::value_output};
  for (int n = 0; n < TS_Preset_Patchcords::cords; ++n) {
    const Cord_Widgets& c = cords->cord(n);
    PWid* parts[3] = {c.source, c.destination, c.amount};
    for (int k = 0; k < 3; ++k) {
      const int id = Param::program_cord_first + 3 * n + k;
      SCOPED_TRACE("id " + std::to_string(id));
      EXPECT_EQ(parts[k]->id, id);
      EXPECT_EQ(widget_table.at(id, 0), parts[k]);
      ASSERT_NE(find_param(id), nullptr);
      EXPECT_EQ(find_param(id)->kind, kinds[k]);
      EXPECT_TRUE(class_fits(kinds[k], parts[k]));
      // Program parameters are looked up under layer 0, in the image as in the widget table.
      EXPECT_EQ(shown(parts[k]), pxk->images().edit_buffer()->get_value(id, 0));
    }
  }
  const int id = Param::program_cord_first + 3 * 11 + 2;  // cord 12's amount
  // As in the layer test, the value is picked to differ from the loaded one, here 34 if the
  // program holds 33 already.
  const int v = pxk->images().edit_buffer()->get_value(id, 0) == 33 ? 34 : 33;
  const std::size_t before = received();
  change(cords->cord(11).amount, v);
  rig->env.clock.advance(0.5);
  EXPECT_EQ(edits_of(id, before), 1);
  EXPECT_EQ(device_value(id, 0), v);
}

TEST_F(Voice_Editor_Test, TheVoiceTabsAndTheProgramPatchcordsLookRight) {
  for (int tab = 1; tab <= 4; ++tab) {
    editor->main().select_tab(tab);
    EXPECT_TRUE(write_screenshot(editor->main_window(), "voice_" + std::to_string(tab)));
  }
  // The program editor places the program's cords; alone in a window here.
  Fl_Double_Window window(TS_Preset_Patchcords::width + 8, TS_Preset_Patchcords::height + 8,
                          "cords");
  auto* cords = new TS_Preset_Patchcords(4, 4);
  window.end();
  window.show();
  // The cords must be filled from the image before the picture is taken, or it would not show the
  // program.
  pxk->images().edit_buffer()->show();
  EXPECT_TRUE(write_screenshot(&window, "program_patchcords"));
  (void)cords;
}

}  // namespace
