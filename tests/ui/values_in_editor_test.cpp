// Values and names where the hand is, in the real editor windows: a hovered
// knob of a voice tab shows its value beside it, "Show values under knobs"
// writes every knob's value under its name where the layout has room, and
// every abbreviated label has its parameter's full name in its tooltip.

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "Synced_Editor_Test.h"
#include "app/Config_Store.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "ui/Main_Window.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Settings_Screen.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/Value_Caption.h"
#include "ui/widgets/Value_Label.h"

// After the test headers: it brings the X11 headers and their macros.
#include "Screenshot.h"

namespace {

void each_widget(Fl_Widget* w, const std::function<void(Fl_Widget*)>& f) {
  f(w);
  if (Fl_Group* g = w->as_group())
    for (int i = 0; i < g->children(); ++i) each_widget(g->child(i), f);
}

std::vector<Fl_Knob*> knobs_in(Fl_Widget* w) {
  std::vector<Fl_Knob*> out;
  each_widget(w, [&](Fl_Widget* c) {
    if (auto* k = dynamic_cast<Fl_Knob*>(c)) out.push_back(k);
  });
  return out;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool contains(const char* text, const std::string& part) {
  return text && lower(text).find(lower(part)) != std::string::npos;
}

class Values_In_Editor_Test : public Synced_Editor_Test {
 protected:
  Fl_Knob* knob_labelled(Fl_Widget* in, const char* label) {
    for (Fl_Knob* k : knobs_in(in))
      if (k->label() && std::string(k->label()) == label) return k;
    return nullptr;
  }
  int captions_shown(Fl_Widget* in) {
    int n = 0;
    for (Fl_Knob* k : knobs_in(in))
      if (k->value_caption() && k->value_caption()->visible()) ++n;
    return n;
  }
  void show_values(bool on) {
    Fl_Check_Button* check = editor->preferences()->check_button(Preferences_Dialog::show_values);
    check->value(on ? 1 : 0);
    check->do_callback();
    Fl::check();
  }
  void TearDown() override {
    if (editor) editor->settings_screen()->show_values_under_knobs(false);
    Synced_Editor_Test::TearDown();
  }
};

TEST_F(Values_In_Editor_Test, AbbreviatedLabelsNameTheirParameterInTheTooltip) {
  // Every bound control whose parameter has a full name carries it.
  int named = 0;
  each_widget(editor->main_window(), [&](Fl_Widget* w) {
    const PWid* p = dynamic_cast<const PWid*>(w);
    if (!p) return;
    const char* full = param_full_name(p->id);
    if (!full) return;
    ++named;
    EXPECT_TRUE(contains(w->tooltip(), full))
        << (w->label() ? w->label() : "") << " (" << p->id
        << "): " << (w->tooltip() ? w->tooltip() : "no tooltip");
  });
  EXPECT_GT(named, 0);

  // The labels a musician cannot guess, and what their tooltips said before
  // is still there.
  const struct {
    Fl_Widget* in;
    const char* label;
    const char* full;
    const char* kept;
  } cases[] = {
      {editor->main_window(), "S.Delay", "Sample start delay", "note values of the tempo"},
      {editor->main_window(), "G.Curve", "Glide curve", ""},
      {editor->main_window(), "C.Width", "Chorus width", ""},
      {editor->main_window(), "Bend R.", "Pitch bend range", "the master bend range"},
      {editor->main_window(), "Pre D", "pre-delay", ""},
      {editor->main_window(), "Freq.", "Filter frequency", ""},
      {editor->main_window(), "Q", "Filter resonance", ""},
      {editor->main_window(), "Transp.", "Master transpose", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Fl_Knob* k = knob_labelled(c.in, c.label);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(contains(k->tooltip(), c.full)) << k->tooltip();
    EXPECT_TRUE(contains(k->tooltip(), c.kept)) << k->tooltip();
  }
}

TEST_F(Values_In_Editor_Test, AHoveredVoiceKnobShowsItsValueBesideIt) {
  editor->main().select_tab(1);
  Fl::check();
  Fl_Knob* coarse = knob_labelled(editor->main().voice_editor(0), "Rate");
  ASSERT_NE(coarse, nullptr);
  ASSERT_TRUE(coarse->visible_r());
  Fl::e_x = Fl::e_x_root = coarse->x() + coarse->w() / 2;
  Fl::e_y = Fl::e_y_root = coarse->y() + coarse->h() / 2;
  Fl::belowmouse(coarse);
  coarse->handle(FL_ENTER);
  Value_Label* label = Value_Label::of(editor->main_window());
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->visible());
  const int v = static_cast<int>(coarse->value());
  EXPECT_EQ(label->text(), Formatted_Output::text_of(Param::lfo1_rate, 0, v));
  // Hz from the rate table, or a note value of the tempo.
  EXPECT_TRUE(label->text().find(v < 0 ? "/" : " Hz") != std::string::npos) << label->text();
  // The formatted display says the same once the knob is turned.
  Fl::e_dy = -1;
  coarse->handle(FL_MOUSEWHEEL);
  char shown[128];
  editor->main().formatted_display()->format(shown);
  EXPECT_EQ(label->text(), shown);
  EXPECT_TRUE(write_screenshot(editor->main_window(), "voice_hovered_knob"));
  Fl::belowmouse(nullptr);
  EXPECT_FALSE(label->visible());
}

TEST_F(Values_In_Editor_Test, ShowValuesUnderKnobsWhereThereIsRoom) {
  // Off unless asked.
  EXPECT_EQ(captions_shown(editor->main_window()), 0);
  show_values(true);
  EXPECT_TRUE(cfg->side().get_bool(Side_Key::show_values, false));

  // The voice tabs have room under every knob; each caption says what the
  // formatted display would.
  const std::vector<Fl_Knob*> voice = knobs_in(editor->main().voice_editor(0));
  ASSERT_FALSE(voice.empty());
  for (Fl_Knob* k : voice) {
    SCOPED_TRACE(k->label() ? k->label() : "");
    ASSERT_NE(k->value_caption(), nullptr);
    EXPECT_TRUE(k->value_caption()->visible());
    const PWid* p = dynamic_cast<const PWid*>(k);
    EXPECT_EQ(k->value_caption()->text(),
              Formatted_Output::text_of(p->id, p->layer, static_cast<int>(k->value())));
  }
  // A caption follows its knob.
  Fl_Knob* rate = knob_labelled(editor->main().voice_editor(0), "Rate");
  ASSERT_NE(rate, nullptr);
  rate->set_value(127);
  EXPECT_EQ(rate->value_caption()->text(), "18.14 Hz");
  editor->main().select_tab(1);
  EXPECT_TRUE(write_screenshot(editor->main_window(), "voice_values_shown"));

  // The main tab's voice strips are packed at this size: no caption there.
  TS_Main* main_tab = editor->main().main_editor();
  auto strip_captions = [&] {
    int n = 0;
    for (TS_Layer_Strip* s : main_tab->strip) n += captions_shown(s);
    return n;
  };
  EXPECT_EQ(strip_captions(), 0);

  // At half as large again there is room: a resized window measures again.
  Fl_Window* w = editor->main_window();
  const int width = w->w(), height = w->h();
  w->resize(w->x(), w->y(), width * 3 / 2, height * 3 / 2);
  editor->main().select_tab(0);
  EXPECT_GT(strip_captions(), 0);
  EXPECT_TRUE(write_screenshot(w, "main_values_shown_150"));
  // And back: the strips are packed again.
  w->resize(w->x(), w->y(), width, height);
  EXPECT_EQ(strip_captions(), 0);
  w->resize(w->x(), w->y(), width * 3 / 2, height * 3 / 2);
  EXPECT_GT(strip_captions(), 0);

  show_values(false);
  EXPECT_EQ(captions_shown(editor->main_window()), 0);
  EXPECT_FALSE(cfg->side().get_bool(Side_Key::show_values, true));
  w->resize(w->x(), w->y(), width, height);
}

}  // namespace
