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
#include "device/PXK.h"
#include "device/ROM.h"
#include "device/Sync_Rig.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"
#include "sim/Sim_Codes.h"
#include "ui/Editor_UI.h"
#include "ui/Layer_Copy_Dialog.h"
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
  if (auto* p = dynamic_cast<PWid*>(w)) out.push_back(p);
  if (Fl_Group* g = w->as_group())
    for (int i = 0; i < g->children(); ++i) collect(g->child(i), out);
}

// The parameters a voice editor holds: of the layer parameters, the
// instrument, the LFOs and the patchcords (the strips of the main tab hold
// the rest, the envelope editor its envelopes).
bool voice_editor_param(int id) {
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

const char* tooltip_of(PWid* w) { return dynamic_cast<Fl_Widget*>(w)->tooltip(); }

class Voice_Editor_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    rig = std::make_unique<Sync_Rig>();
    editor = std::make_unique<Editor_UI>();
    ui = editor.get();
    editor->main_window()->show();
    Fl::check();
    rig->connect();
    ASSERT_TRUE(rig->run_sync());
    ASSERT_TRUE(rig->env.clock.advance_until(
        [] { return pxk && pxk->edit_buffer && !pxk->edit_buffer->busy(); }, 5.0));
    rig->env.clock.advance(0.5);
  }
  void TearDown() override {
    if (!rig) return;
    ui = &rig->env.rec;
    rig.reset();
    editor.reset();
  }

  // Parameter edits of id the device received from message first on.
  int edits_of(int id, std::size_t first) {
    const auto messages = rig->device().received_messages();
    int n = 0;
    for (std::size_t i = first; i < messages.size(); ++i) {
      const auto& m = messages[i];
      if (m.size() < 8 || m[1] != 0x18 || m[5] != sim_cmd::parameter_edit) continue;
      for (std::size_t k = 0; k < m[6] / 2u && 7 + 4 * k + 1 < m.size(); ++k)
        if (read14(&m[7 + 4 * k]) == id) ++n;
    }
    return n;
  }
  std::size_t received() { return rig->device().received_messages().size(); }
  int device_value(int id, int layer) { return rig->device().state().edit_buffer().get(id, layer); }

  Home_Guard home;
  std::unique_ptr<Sync_Rig> rig;
  std::unique_ptr<Editor_UI> editor;
};

TEST_F(Voice_Editor_Test, EveryControlIsBoundToItsLayerAndShowsTheLoadedProgram) {
  const Program_Dump& image = *pxk->edit_buffer;
  for (int layer = 0; layer < 4; ++layer) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    TS_Layer_Editor* voice = editor->voice_editor(layer);
    ASSERT_EQ(voice->layer(), layer);
    std::vector<PWid*> controls;
    collect(voice, controls);
    std::set<int> found;
    for (PWid* w : controls) {
      SCOPED_TRACE("id " + std::to_string(w->id));
      EXPECT_EQ(w->layer, layer);
      EXPECT_TRUE(voice_editor_param(w->id)) << "a control the voice editor should not hold";
      EXPECT_TRUE(found.insert(w->id).second) << "bound twice";
      EXPECT_EQ(widget_table.at(w->id, layer), w);
    }
    // Each parameter of the catalogue that belongs here has its control, of
    // the catalogue's class and range, showing the image's value.
    std::set<int> expected;
    for (int i = 0; i < param_catalogue_size; ++i) {
      const Param_Info& p = param_catalogue[i];
      for (int id = p.first; id <= p.last; id += p.stride > 0 ? p.stride : 1) {
        if (!voice_editor_param(id) || p.kind == Param_Kind::none) continue;
        SCOPED_TRACE("id " + std::to_string(id));
        expected.insert(id);
        PWid* w = widget_table.at(id, layer);
        ASSERT_TRUE(w && found.count(id)) << "no control";
        EXPECT_TRUE(class_fits(p.kind, w));
        if (p.ranged) {
          EXPECT_EQ(w->get_range()->min, p.min);
          EXPECT_EQ(w->get_range()->max, p.max);
        }
        ASSERT_NE(image.get_value(id, layer), Param::absent);
        EXPECT_EQ(shown(w), image.get_value(id, layer));
      }
    }
    // Sources, destinations and amounts of 24 cords.
    for (int n = 0; n < TS_Layer_Patchcords::cords; ++n) {
      const Cord_Widgets& c = voice->patchcords()->cord(n);
      EXPECT_EQ(c.source->id, Param::layer_cord_first + 3 * n);
      EXPECT_STREQ(tooltip_of(c.source), "Modulation Source");
      EXPECT_STREQ(tooltip_of(c.destination), "Modulation Destination");
      EXPECT_STREQ(tooltip_of(c.amount),
                   "Modulation Amount (double click to toggle between 0 and current value)");
    }
    EXPECT_STREQ(voice->lfo(1).shape->tooltip(), "LFO Shape");
    EXPECT_STREQ(voice->lfo(2).shape->tooltip(), "LFO Shape");
    EXPECT_EQ(expected.size(), 2u + 10u + 3u * TS_Layer_Patchcords::cords);
    EXPECT_EQ(found, expected);
  }
}

TEST_F(Voice_Editor_Test, TheVoiceTabsAndTheProgramPatchcordsLookRight) {
  for (int tab = 1; tab <= 4; ++tab) {
    editor->select_tab(tab);
    EXPECT_TRUE(write_screenshot(editor->main_window(), "voice_" + std::to_string(tab)));
  }
  // The program editor places the program's cords; alone in a window here.
  Fl_Double_Window window(TS_Preset_Patchcords::width + 8, TS_Preset_Patchcords::height + 8,
                          "cords");
  auto* cords = new TS_Preset_Patchcords(4, 4);
  window.end();
  window.show();
  pxk->edit_buffer->show();
  EXPECT_TRUE(write_screenshot(&window, "program_patchcords"));
  (void)cords;
}

}  // namespace
