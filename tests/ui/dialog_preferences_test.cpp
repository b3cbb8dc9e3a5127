// The "Preferences" window: every control writes its option at once (and
// only its option), the export directory only with "APPLY".

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Round_Button.H>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Dialog_Test_UI.h"
#include "app/Config_Store.h"
#include "device/Sync_Rig.h"
#include "midi/Midi_Link.h"
#include "support/Owner.h"
#include "support/Temp_Dir.h"
#include "ui/Preferences_Dialog.h"

namespace {

using Options = std::map<int, int>;

// Takes the raw value of every index below Option::count, so a write to an option that no case
// mentions shows up too. Needs a live cfg.
Options all_options() {
  Options o;
  for (int i = 0; i < Option::count; ++i) o[i] = cfg->get_raw(i);
  return o;
}

// The options that differ between two snapshots, with their new values.
Options changes(const Options& before, const Options& after) {
  // Both snapshots must hold the same keys, since at() throws on a missing one; all_options
  // guarantees that. If option 7 goes from 0 to 1 and the rest stay, the result is {7: 1}; equal
  // snapshots give an empty map.
  Options d;
  for (const auto& [i, v] : after)
    if (before.at(i) != v) d[i] = v;
  return d;
}

class Preferences_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "no display";
    owner().set_config_store(std::make_unique<Config_Store>(0));
    prefs = std::make_unique<Preferences_Dialog>();
    prefs->on_knob_drag_mode = [this](int m) { drag_mode = m; };
    prefs->on_knob_colours = [this](Fl_Color k, Fl_Color s) {
      knob = k;
      scale = s;
    };
    prefs->on_fast_sync = [this](bool on) { fast = on ? 1 : 0; };
    prefs->on_show_values = [this](bool on) { show_values = on ? 1 : 0; };
  }
  void TearDown() override {
    prefs.reset();
    owner().end_config_store();
  }
  // Toggles a check button as a click does.
  static void toggle(Fl_Check_Button* b) {
    b->value(!b->value());
    click(b);
  }

  Home_Guard home;
  Device_Env env;
  std::unique_ptr<Preferences_Dialog> prefs;
  int drag_mode = -1;
  Fl_Color knob = FL_BLACK, scale = FL_BLACK;
  int fast = -1;
  int show_values = -1;
};

// The configuration's value selects its choice; a value this version does
// not know (a newer one's) leaves the choice and the knobs as they were.
TEST_F(Preferences_Test, KnobJobShowsTheConfiguredMode) {
  const struct {
    int mode;
    int pressed;
    int told;
  } cases[] = {{3, 3, 3}, {0, 0, 0}, {7, 0, -1}, {-1, 0, -1}, {1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    drag_mode = -1;
    prefs->set_knob_drag_mode(c.mode);
    for (int i = 0; i < Preferences_Dialog::drag_modes; ++i)
      EXPECT_EQ(prefs->drag_mode_button(i)->value(), i == c.pressed ? 1 : 0) << i;
    EXPECT_EQ(drag_mode, c.told);
  }
  EXPECT_STREQ(prefs->drag_mode_button(3)->label(), "Both ways");
  // New configurations drag both ways.
  EXPECT_EQ(cfg->get_default(Option::knob_drag_mode), 3);

  // The values show under the knobs only when asked.
  prefs->set_show_values(true);
  EXPECT_EQ(prefs->check_button(Preferences_Dialog::show_values)->value(), 1);
  EXPECT_EQ(show_values, 1);
  prefs->set_show_values(false);
  EXPECT_EQ(prefs->check_button(Preferences_Dialog::show_values)->value(), 0);
  EXPECT_EQ(show_values, 0);
}

TEST_F(Preferences_Test, EveryControlWritesItsOptionAndNoOther) {
  using P = Preferences_Dialog;
  struct Case {
    const char* what;
    std::function<void()> act;
    Options expected;
  };
  P& p = *prefs;
  // As the configuration's apply sets them: "Exit" off, the other checks on.
  p.set_confirmations(cfg->get(Option::confirm_exit), cfg->get(Option::confirm_randomize),
                      cfg->get(Option::confirm_dismiss));
  ASSERT_EQ(p.check_button(P::confirm_exit)->value(), 0);
  const Case cases[] = {
      {"Exit", [&] { toggle(p.check_button(P::confirm_exit)); }, {{Option::confirm_exit, 1}}},
      {"Dismiss",
       [&] { toggle(p.check_button(P::confirm_dismiss)); },
       {{Option::confirm_dismiss, 0}}},
      {"Randomize",
       [&] { toggle(p.check_button(P::confirm_randomize)); },
       {{Option::confirm_randomize, 0}}},
      {"download",
       [&] { toggle(p.check_button(P::closed_loop_download)); },
       {{Option::closed_loop_download, 0}}},
      {"upload",
       [&] { toggle(p.check_button(P::closed_loop_upload)); },
       {{Option::closed_loop_upload, 0}}},
      {"Map",
       [&] { toggle(p.check_button(P::map_controller)); },
       {{Option::map_controller_channel, 0}}},
      {"Radially",
       [&] {
         p.drag_mode_button(0)->setonly();
         click(p.drag_mode_button(0));
       },
       {{Option::knob_drag_mode, 0}}},
      {"Both ways",
       [&] {
         p.drag_mode_button(3)->setonly();
         click(p.drag_mode_button(3));
       },
       {{Option::knob_drag_mode, 3}}},
      {"Channel All",
       [&] {
         p.channel_choice()->value(16);
         click(p.channel_choice());
       },
       {{Option::controller_channel, 16}}},
      {"knob colour 3", [&] { click(p.knob_colour_button(3)); }, {{Option::knob_colour, 3}}},
      {"scale colour 4",
       [&] { click(p.scale_colour_button(4)); },
       {{Option::knob_scale_colour, 4}}},
      {"second background",
       [&] {
         p.choose_colour = [](const char* title, uchar& r, uchar& g, uchar& b) {
           EXPECT_STREQ(title, "New color:");
           r = 1, g = 2, b = 3;
           return true;
         };
         click(p.colour_button(2));
       },
       {{Option::background2_red, 1},
        {Option::background2_red + 1, 2},
        {Option::background2_red + 2, 3}}},
      {"colour chooser cancelled",
       [&] {
         p.choose_colour = [](const char*, uchar& r, uchar&, uchar&) {
           r = 99;
           return false;
         };
         click(p.colour_button(0));
       },
       {}},
      {"Fast synchronization", [&] { toggle(p.check_button(P::fast_sync)); }, {}},
      {"Show values under knobs", [&] { toggle(p.check_button(P::show_values)); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Options before = all_options();
    c.act();
    EXPECT_EQ(changes(before, all_options()), c.expected);
  }
  // What the knobs were told on the way.
  EXPECT_EQ(drag_mode, 3);
  EXPECT_EQ(knob, FL_INACTIVE_COLOR);
  EXPECT_EQ(scale, FL_SELECTION_COLOR);
  EXPECT_EQ(fast, 1);
  // Beside the 40 options, as the port names are.
  EXPECT_EQ(show_values, 1);
  EXPECT_TRUE(cfg->side().get_bool(Side_Key::show_values, false));
  EXPECT_EQ(p.knob_colour_button(3)->value(), 1);
  EXPECT_EQ(p.knob_colour_button(2)->value(), 0);
  uchar r, g, b;
  Fl::get_color(FL_BACKGROUND2_COLOR, r, g, b);
  EXPECT_EQ(r + 256 * g + 65536 * b, 1 + 2 * 256 + 3 * 65536);

  // "DEFAULT" brings every colour option back.
  click(p.default_button());
  for (int i = Option::background_red; i <= Option::knob_scale_colour; ++i)
    EXPECT_EQ(cfg->get_raw(i), cfg->get_default(i)) << "option " << i;
}

TEST_F(Preferences_Test, ExportDirectoryTakesEffectOnlyWithApply) {
  Temp_Dir dirs;
  const std::string a = dirs.path() + "/a", b = dirs.path() + "/b";
  // Both folders have to exist, because the store refuses a directory that does not, as the last
  // part of this test shows.
  mkdir(a.c_str(), 0755);
  mkdir(b.c_str(), 0755);
  ASSERT_TRUE(cfg->set_export_directory(a.c_str()));
  prefs->set_export_directory(a);
  prefs->show();
  EXPECT_FALSE(prefs->apply_button()->active());

  // Typed, then the window closed without "APPLY": the old one stays.
  prefs->export_input()->value(b.c_str());
  // Setting the text runs no callback, so until this click the dialog does not know of the new
  // entry and "APPLY" stays inactive.
  click(prefs->export_input());
  EXPECT_TRUE(prefs->apply_button()->active());
  prefs->window()->do_callback();  // the window manager's close
  EXPECT_FALSE(prefs->window()->visible());
  EXPECT_EQ(std::string(cfg->export_directory()), a);
  // Closing also puts the input back to the folder in force, so unapplied text is not still there
  // when the window is opened again.
  EXPECT_EQ(std::string(prefs->export_input()->value()), a);
  EXPECT_FALSE(prefs->apply_button()->active());

  // Typed and applied.
  prefs->export_input()->value(b.c_str());
  click(prefs->export_input());
  click(prefs->apply_button());
  EXPECT_EQ(std::string(cfg->export_directory()), b);
  EXPECT_FALSE(prefs->apply_button()->active());

  // A folder that is not there: the store says so, the input shows the one in force.
  prefs->export_input()->value((dirs.path() + "/missing").c_str());
  click(prefs->export_input());
  click(prefs->apply_button());
  // The alert goes to the recorder of the environment instead of a modal box, so the test can go
  // on and check the text.
  EXPECT_TRUE(env.rec.called("alert(Directory must exist.)"));
  EXPECT_EQ(std::string(cfg->export_directory()), b);
  EXPECT_EQ(std::string(prefs->export_input()->value()), b);
}

// The controller port opens through the transport; choosing it again closes it.
TEST(Preferences_Controller, PortOpensAndClosesAndStoresOption2) {
  if (!have_display()) GTEST_SKIP() << "no display";
  Home_Guard home;
  Sync_Rig rig;
  owner().set_config_store(std::make_unique<Config_Store>(0));
  Preferences_Dialog prefs;
  for (const std::string& name : midi->input_names()) prefs.add_controller_port(name);
  const int keyboard = 1;  // the rig's second port pair
  pick(prefs.controller_menu(), keyboard);
  EXPECT_TRUE(midi->controller_open());
  EXPECT_EQ(cfg->get(Option::controller_port), keyboard);
  EXPECT_STREQ(prefs.controller_menu()->label(), "Keyboard");
  pick(prefs.controller_menu(), keyboard);
  EXPECT_FALSE(midi->controller_open());
  EXPECT_EQ(cfg->get(Option::controller_port), -1);
  EXPECT_STREQ(prefs.controller_menu()->label(), "Select... (optional)");
}

}  // namespace
