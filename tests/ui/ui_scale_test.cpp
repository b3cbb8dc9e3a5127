// The program's size: the pure rules (dpi, steps, screen fit, the X
// resource), a window scaled from its base and back, the main window at
// 200 % and its fonts after a resize by hand.

#include "ui/Ui_Scale.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Tooltip.H>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "app/Side_Settings.h"
#include "device/Transfer_Rig.h"
#include "support/Owner.h"
#include "ui/Editor_UI.h"
#include "ui/Exit_Actions.h"
#include "ui/Keyboard_Window.h"
#include "ui/Main_Window.h"
#include "ui/Notice_Screen.h"
#include "ui/Notice_Window.h"
#include "ui/Preferences_Dialog.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Main.h"
#include "ui/Tab_Row.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Envelope_Editor.h"
#include "ui/widgets/Envelope_Geometry.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Piano.h"
#include "ui/widgets/Value_Caption.h"

namespace {

TEST(Ui_Scale_Rules, DpiPicksTheNearestStep) {
  struct Case {
    double dpi;
    int percent;
  } cases[] = {{96, 100},  {0, 100},   {-5, 100},  {72, 100},  {110, 125}, {105, 100},
               {144, 150}, {168, 175}, {192, 200}, {216, 200}, {230, 250}, {240, 250},
               {288, 300}, {400, 300}, {1e9, 300}, {120, 125}, {156, 150}};
  for (const auto& c : cases) EXPECT_EQ(Ui_Scale::percent_for_dpi(c.dpi), c.percent) << c.dpi;
}

TEST(Ui_Scale_Rules, ThePickNeverOutgrowsTheScreen) {
  struct Case {
    int percent, screen_w, screen_h, fitted;
  } cases[] = {
      {200, 3840, 2160, 200},  // 1690 x 1240 fits
      {200, 1920, 1080, 150},  // 1240 high is too tall; 150 % is 930
      {300, 2560, 1440, 200},  // 1860 high does not fit, 1240 does
      {150, 800, 600, 100},    // nothing larger fits: 100 % all the same
      {100, 3840, 2160, 100},  // never larger than asked
  };
  for (const auto& c : cases)
    EXPECT_EQ(Ui_Scale::fitting_percent(c.percent, 845, 620, c.screen_w, c.screen_h), c.fitted)
        << c.percent << " on " << c.screen_w << "x" << c.screen_h;
}

TEST(Ui_Scale_Rules, ReadsXftDpiFromTheResourceString) {
  struct Case {
    const char* resources;
    double dpi;
  } cases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 120.5", 120.5},
      {"Xft.antialias:\t1\n", 0},
      {"", 0},
      {nullptr, 0},
      {"Xft.dpi:\tabc\n", 0},
      {"Xft.dpi:\t-96\n", 0},
      {"MyXft.dpi:\t192\n", 0},  // the key starts its line
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Ui_Scale::xft_dpi(c.resources), c.dpi)
        << (c.resources ? c.resources : "(none)");
}

// A small window of the kinds of widget the program uses.
struct Small_Window {
  Fl_Menu_Item items[3] = {{"One", 0, nullptr, nullptr, 0, 0, FL_HELVETICA, 11, 0},
                           {"Two", 0, nullptr, nullptr, 0, 0, FL_HELVETICA, 0, 0},
                           {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0}};
  std::unique_ptr<Fl_Double_Window> window;
  Fl_Box* box;
  Fl_Group* group;
  Fl_Button* button;
  Fl_Input* input;
  Fl_Choice* choice;
  Fl_Hold_Browser* list;

  Small_Window() {
    window = std::make_unique<Fl_Double_Window>(300, 200, "Small");
    box = new Fl_Box(10, 10, 100, 20, "Label");
    box->labelsize(10);
    group = new Fl_Group(10, 40, 200, 60);
    button = new Fl_Button(20, 50, 60, 25, "Press");
    button->labelsize(12);
    input = new Fl_Input(90, 50, 100, 25);
    input->textsize(13);
    group->end();
    choice = new Fl_Choice(10, 110, 120, 25);
    choice->textsize(9);
    choice->menu(items);
    list = new Fl_Hold_Browser(140, 110, 150, 80);
    list->textsize(11);
    window->end();
  }
};

TEST(Ui_Scale_Window, ScalesFromItsBaseAndComesBack) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Ui_Scale scale;
  Small_Window s;
  struct Expect {
    Fl_Widget* w;
    int x, y, w_, h;
  };
  const std::vector<Expect> base = {{s.box, 10, 10, 100, 20},     {s.group, 10, 40, 200, 60},
                                    {s.button, 20, 50, 60, 25},   {s.input, 90, 50, 100, 25},
                                    {s.choice, 10, 110, 120, 25}, {s.list, 140, 110, 150, 80}};
  // Twice, three times and back: each size is set from the base, never
  // from what the previous size left.
  for (double f : {2.0, 1.5, 3.0, 1.0, 2.0}) {
    scale.set_factor(f);
    scale.apply(s.window.get());
    const auto at = [f](int v) { return static_cast<int>(std::lround(v * f)); };
    EXPECT_EQ(s.window->w(), at(300)) << f;
    EXPECT_EQ(s.window->h(), at(200)) << f;
    for (const auto& e : base) {
      EXPECT_EQ(e.w->x(), at(e.x)) << f;
      EXPECT_EQ(e.w->y(), at(e.y)) << f;
      EXPECT_EQ(e.w->x() + e.w->w(), at(e.x + e.w_)) << f;
      EXPECT_EQ(e.w->y() + e.w->h(), at(e.y + e.h)) << f;
    }
    EXPECT_EQ(s.box->labelsize(), at(10)) << f;
    EXPECT_EQ(s.button->labelsize(), at(12)) << f;
    EXPECT_EQ(s.input->textsize(), at(13)) << f;
    EXPECT_EQ(s.choice->textsize(), at(9)) << f;
    EXPECT_EQ(s.list->textsize(), at(11)) << f;
    EXPECT_EQ(s.items[0].labelsize(), at(11)) << f;
    // An item without a size of its own follows the menu's text size.
    EXPECT_EQ(s.items[1].labelsize(), 0) << f;
    EXPECT_EQ(Fl_Tooltip::size(), at(14)) << f;
  }
  // The tooltip and scrollbar sizes are the toolkit's own: back as found
  // for the tests that follow in this process.
  scale.set_factor(1.0);
  scale.apply(s.window.get());
}

// The main window and its dialogs under the owner's scale.
class Scaled_Editor : public ::testing::Test {
 protected:
  Process process;
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    owner().set_scheduler(&clock);
    editor = std::make_unique<Editor_UI>();
    attach_screen(editor.get());
    editor->main_window()->show();
    Fl::check();
  }
  void TearDown() override {
    if (Ui_Scale* s = Ui_Scale::current()) s->set_factor(1.0);
    if (editor) editor->main_window()->hide();
    editor.reset();
    attach_screen(nullptr);
    owner().set_scheduler(nullptr);
  }
  Manual_Clock clock;
  std::unique_ptr<Editor_UI> editor;
};

TEST_F(Scaled_Editor, TwoHundredPercentDoublesTheMainWindow) {
  Fl_Double_Window* w = editor->main_window();
  struct Widget_Case {
    const char* name;
    Fl_Widget* widget;
    int x, y, w, h, label;
  };
  std::vector<Widget_Case> cases;
  for (auto [name, widget] : std::vector<std::pair<const char*, Fl_Widget*>>{
           {"tab row", editor->main().tab_row()},
           {"value box", editor->main().value_box()},
           {"undo", editor->main().undo_button()},
           {"main editor", editor->main().main_editor()}})
    cases.push_back(
        {name, widget, widget->x(), widget->y(), widget->w(), widget->h(), widget->labelsize()});
  ASSERT_NE(Ui_Scale::current(), nullptr);
  Ui_Scale::current()->set_percent(200);
  Fl::check();
  EXPECT_EQ(w->w(), 2 * 845);
  EXPECT_EQ(w->h(), 2 * 620);
  for (const auto& c : cases) {
    EXPECT_EQ(c.widget->x(), 2 * c.x) << c.name;
    EXPECT_EQ(c.widget->y(), 2 * c.y) << c.name;
    EXPECT_EQ(c.widget->w(), 2 * c.w) << c.name;
    EXPECT_EQ(c.widget->h(), 2 * c.h) << c.name;
    EXPECT_EQ(c.widget->labelsize(), 2 * c.label) << c.name;
  }
  EXPECT_EQ(Ui_Scale::font_size(editor->main().value_box(), 9), 18);
  EXPECT_TRUE(write_screenshot(w, "main_window_200"));

  // A dialog shown now comes up at the size chosen.
  Preferences_Dialog* prefs = editor->preferences();
  prefs->size_choice()->value(2);  // "150 %"
  prefs->size_choice()->do_callback();
  prefs->show();
  Fl::check();
  Fl_Window* pw = prefs->window();
  ASSERT_NE(pw, nullptr);
  EXPECT_DOUBLE_EQ(Ui_Scale::factor_of(pw), 1.5);
  EXPECT_TRUE(write_screenshot(pw, "preferences_150"));
  pw->hide();

  // Back to 100 %: everything where it was built.
  Ui_Scale::current()->set_percent(100);
  Fl::check();
  EXPECT_EQ(w->w(), 845);
  for (const auto& c : cases) {
    EXPECT_EQ(c.widget->x(), c.x) << c.name;
    EXPECT_EQ(c.widget->w(), c.w) << c.name;
    EXPECT_EQ(c.widget->labelsize(), c.label) << c.name;
  }
}

// The drawn widgets: the big keyboard's keys and range handles, and the
// envelope editor's buttons, at twice their size.
TEST_F(Scaled_Editor, DrawnWidgetsGrowWithTheirWindow) {
  Piano* piano = editor->keyboard()->piano();
  ASSERT_NE(piano, nullptr);
  const int octave = piano->key_x(72) - piano->key_x(60);
  int hx = 0, hy = 0;
  ASSERT_TRUE(piano->handle_box(0, 2, hx, hy));
  const int handle_x = hx - piano->x(), handle_y = hy - piano->y();
  Envelope_Editor* envelope = editor->main().voice_editor(0)->envelope_editor();
  ASSERT_NE(envelope, nullptr);
  const Envelope_Rect button = envelope->geometry().controls[Envelope_Control::time];

  Window_Placement::show_window(editor->keyboard_window());
  Fl::check();
  EXPECT_TRUE(write_screenshot(editor->keyboard_window(), "keyboard_window_100"));
  Ui_Scale::current()->set_percent(200);
  editor->main().select_tab(1);
  Fl::check();
  EXPECT_EQ(piano->key_x(72) - piano->key_x(60), 2 * octave);
  ASSERT_TRUE(piano->handle_box(0, 2, hx, hy));
  EXPECT_NEAR(hx - piano->x(), 2 * handle_x, 2);
  EXPECT_EQ(hy - piano->y(), 2 * handle_y);
  const Envelope_Rect big = envelope->geometry().controls[Envelope_Control::time];
  EXPECT_EQ(big.w, 2 * button.w);
  EXPECT_EQ(big.h, 2 * button.h);
  EXPECT_TRUE(write_screenshot(editor->keyboard_window(), "keyboard_window_200"));
  EXPECT_TRUE(write_screenshot(editor->main_window(), "voice_tab_200"));
  editor->keyboard_window()->hide();
  editor->main().select_tab(5);
  Window_Placement::show_window(editor->arp_editor_window());
  Fl::check();
  EXPECT_DOUBLE_EQ(Ui_Scale::factor_of(editor->arp_editor_window()), 2.0);
  EXPECT_TRUE(write_screenshot(editor->main_window(), "program_tab_200"));
  EXPECT_TRUE(write_screenshot(editor->arp_editor_window(), "arp_editor_200"));
  editor->arp_editor_window()->hide();
}

// A window that lays itself out for its text (the notice) is laid out at
// 100 % and then scaled: each new text gives it a new base, never a size
// scaled twice.
TEST_F(Scaled_Editor, AWindowLaidOutAgainIsScaledFromItsNewLayout) {
  Notice_Window& notice = *editor->notice_screen()->notice_window();
  notice.show("Short.", editor->main_window());
  Fl::check();
  const int base_w = notice.window()->w(), base_h = notice.window()->h();
  const int text_size = notice.text_box()->labelsize();
  notice.close();

  Ui_Scale::current()->set_percent(200);
  notice.show("Short.", editor->main_window());
  Fl::check();
  EXPECT_EQ(notice.window()->w(), 2 * base_w);
  EXPECT_EQ(notice.window()->h(), 2 * base_h);
  EXPECT_EQ(notice.text_box()->labelsize(), 2 * text_size);
  // A second text makes the box taller at 100 %; scaled once from there.
  notice.show("A second line\nand a third one.", editor->main_window());
  Fl::check();
  EXPECT_EQ(notice.text_box()->labelsize(), 2 * text_size);
  const int tall_h = notice.window()->h();
  EXPECT_GT(tall_h, 2 * base_h);
  EXPECT_EQ(tall_h % 2, 0);
  Ui_Scale::current()->set_percent(100);
  EXPECT_EQ(notice.window()->h(), tall_h / 2);
  EXPECT_EQ(notice.text_box()->labelsize(), text_size);
  notice.close();
}

// The values under the knobs are laid out by their own code after a resize:
// at 200 % each sits under its knob, not at twice a place already doubled.
TEST_F(Scaled_Editor, ValuesUnderKnobsStayUnderTheirKnobs) {
  editor->preferences()->set_show_values(true);
  Fl::check();
  Ui_Scale::current()->set_percent(200);
  Fl::check();
  std::vector<Fl_Knob*> knobs;
  std::vector<Fl_Group*> groups{editor->main_window()};
  while (!groups.empty()) {
    Fl_Group* g = groups.back();
    groups.pop_back();
    for (int i = 0; i < g->children(); ++i) {
      if (auto* k = dynamic_cast<Fl_Knob*>(g->child(i))) knobs.push_back(k);
      if (Fl_Group* c = g->child(i)->as_group()) groups.push_back(c);
    }
  }
  int captions = 0;
  for (Fl_Knob* k : knobs) {
    Value_Caption* c = k->value_caption();
    if (!c || !c->visible() || !k->visible_r()) continue;
    ++captions;
    EXPECT_GE(c->y(), k->y()) << k->label();
    EXPECT_LE(c->y(), k->y() + k->h() + 4 * k->labelsize()) << k->label();
    EXPECT_LT(c->x(), k->x() + k->w()) << k->label();
    EXPECT_GT(c->x() + c->w(), k->x()) << k->label();
  }
  EXPECT_GT(captions, 0);
  EXPECT_TRUE(write_screenshot(editor->main_window(), "main_window_values_200"));
  editor->preferences()->set_show_values(false);
}

TEST_F(Scaled_Editor, AHandResizeScalesTheFonts) {
  Fl_Double_Window* w = editor->main_window();
  Fl_Widget* undo = editor->main().undo_button();
  const int label = undo->labelsize();
  const int undo_w = undo->w();
  // Inside a group that does not stretch by itself: it grows all the same.
  Fl_Widget* tab = editor->main().tab_row()->tab[1];
  const int tab_x = tab->x(), tab_w = tab->w(), tab_h = tab->h();
  // By hand to 1.5 times as wide and as high.
  w->resize(w->x(), w->y(), 845 * 3 / 2, 620 * 3 / 2);
  Fl::check();
  EXPECT_EQ(undo->labelsize(), static_cast<int>(std::lround(label * 1.5)));
  EXPECT_EQ(undo->w(), undo_w * 3 / 2);
  EXPECT_NEAR(tab->x(), tab_x * 1.5, 1);
  EXPECT_NEAR(tab->w(), tab_w * 1.5, 1);
  EXPECT_NEAR(tab->h(), tab_h * 1.5, 1);
  EXPECT_TRUE(write_screenshot(w, "main_window_resized_150"));
  // The smaller stretch decides: wider only, the fonts stay.
  w->resize(w->x(), w->y(), 845 * 2, 620);
  Fl::check();
  EXPECT_EQ(undo->labelsize(), label);
  // Twice in both: twice the size.
  w->resize(w->x(), w->y(), 845 * 2, 620 * 2);
  Fl::check();
  EXPECT_EQ(undo->labelsize(), 2 * label);
  EXPECT_DOUBLE_EQ(Ui_Scale::factor_of(undo), 2.0);
}

// The size kept with the device: picked from the screen while none is
// remembered, chosen in the preferences, saved beside the window size at
// exit, and a "--scale" run that leaves both as they were.
int exits = 0;
void count_exit() { ++exits; }

class Device_Size_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(rig.load());
    editor = std::make_unique<Editor_UI>();
    attach_screen(editor.get());
    exits = 0;
    set_exit_seam(count_exit);
  }
  void TearDown() override {
    set_exit_seam(nullptr);
    if (Ui_Scale* s = Ui_Scale::current()) s->set_factor(1.0);
    attach_screen(&env.rec);
    editor.reset();
  }
  std::string side_file() {
    std::ifstream in(std::string(cfg->directory()) + "/" +
                     std::to_string(cfg->get(Option::device_id)) + ".side");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  Device_Env env;
  Transfer_Rig rig{env};
  std::unique_ptr<Editor_UI> editor;
};

TEST_F(Device_Size_Test, TheChosenSizeIsKeptWithTheDevice) {
  Ui_Scale* scale = Ui_Scale::current();
  ASSERT_NE(scale, nullptr);
  Double_Window* w = editor->main_window();
  ASSERT_FALSE(cfg->side().has(Side_Key::size_percent));
  cfg->apply(false);
  // Nothing remembered: the screen decides (the test display is 100 dpi).
  EXPECT_EQ(scale->remembered_percent(), 100);
  EXPECT_EQ(w->w(), 845);

  // "200 %" in the preferences: at once, and kept at exit with the size
  // the window had.
  Fl_Choice* choice = editor->preferences()->size_choice();
  choice->value(4);
  choice->do_callback();
  EXPECT_EQ(w->w(), 1690);
  EXPECT_EQ(w->h(), 1240);
  quit_without_questions();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(cfg->side().get_int(Side_Key::size_percent), 200);
  EXPECT_EQ(cfg->get(Option::window_width), 1690);
  ASSERT_TRUE(cfg->save());
  EXPECT_NE(side_file().find("size_percent=200\n"), std::string::npos) << side_file();

  // Read back for the device: the size and the window as they were left.
  scale->set_factor(1.0);
  Side_Settings again;
  ASSERT_TRUE(again.load(std::string(cfg->directory()) + "/" +
                         std::to_string(cfg->get(Option::device_id)) + ".side"));
  cfg->side() = again;
  cfg->apply(false);
  EXPECT_EQ(scale->percent(), 200);
  EXPECT_EQ(w->w(), 1690);
  EXPECT_EQ(w->h(), 1240);
  EXPECT_EQ(choice->value(), 4);
}

TEST_F(Device_Size_Test, ASizeFromTheCommandLineIsForThisRunOnly) {
  Ui_Scale* scale = Ui_Scale::current();
  ASSERT_NE(scale, nullptr);
  Double_Window* w = editor->main_window();
  cfg->side().set_int(Side_Key::size_percent, 150);
  cfg->set(Option::window_width, 1268);
  cfg->set(Option::window_height, 930);
  env.process.start_settings().scale_percent = 250;
  cfg->apply(false);
  EXPECT_EQ(scale->percent(), 250);
  // The window saved at 150 % comes up as large at 250 %.
  EXPECT_EQ(w->w(), 2113);
  EXPECT_EQ(w->h(), 1550);
  EXPECT_EQ(editor->preferences()->size_choice()->value(), 5);
  quit_without_questions();
  EXPECT_EQ(cfg->side().get_int(Side_Key::size_percent), 150);
  EXPECT_EQ(cfg->get(Option::window_width), 1268);
  EXPECT_EQ(cfg->get(Option::window_height), 930);
  env.process.start_settings().scale_percent = 0;
}

}  // namespace
