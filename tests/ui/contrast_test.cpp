// The contrast measure, and the texts of the program that must stay readable
// in the default colours.

#include <gtest/gtest.h>
// After the test framework: the toolkit's X headers define names it uses.
#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "app/Config_Store.h"
#include "ui/Contrast.h"
#include "ui/Editor_Widget_Host.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Tab_Row.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/DND_Box.h"
#include "ui/widgets/Menu_Style.h"
#include "ui/widgets/Step_Type.h"

namespace {

TEST(Contrast_Measure, RatiosOfKnownPairs) {
  struct Case {
    Fl_Color a, b;
    double ratio;
  };
  const Case cases[] = {
      {FL_BLACK, FL_WHITE, 21.0},
      {FL_WHITE, FL_BLACK, 21.0},
      {fl_rgb_color(61, 124, 188), fl_rgb_color(61, 124, 188), 1.0},
      // Mid grey (119) on white is the classic pair just above 4.5.
      {fl_rgb_color(119, 119, 119), FL_WHITE, 4.48},
      {fl_rgb_color(118, 118, 118), FL_WHITE, 4.54},
      {fl_rgb_color(255, 0, 0), FL_WHITE, 4.0},
      {fl_rgb_color(0, 0, 255), FL_BLACK, 2.44},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Contrast::contrast_ratio(c.a, c.b), c.ratio, 0.01)
        << std::hex << c.a << " on " << c.b;
}

TEST(Contrast_Measure, ReadsTheColoursTheToolkitResolves) {
  // An index is measured as the toolkit holds it now, so a changed theme
  // colour changes the ratio.
  unsigned char r, g, b;
  Fl::get_color(FL_SELECTION_COLOR, r, g, b);
  Fl::set_color(FL_SELECTION_COLOR, 0, 0, 0);
  EXPECT_NEAR(Contrast::contrast_ratio(FL_SELECTION_COLOR, FL_WHITE), 21.0, 0.01);
  Fl::set_color(FL_SELECTION_COLOR, 255, 255, 255);
  EXPECT_NEAR(Contrast::contrast_ratio(FL_SELECTION_COLOR, FL_WHITE), 1.0, 0.01);
  Fl::set_color(FL_SELECTION_COLOR, r, g, b);
}

TEST(Contrast_Measure, ReadableOnKeepsPassingColoursAndMendsFailingOnes) {
  const Fl_Color grey = fl_rgb_color(140, 150, 145);
  const Fl_Color light = fl_rgb_color(243, 243, 227);
  const Fl_Color dark = fl_rgb_color(41, 48, 51);
  EXPECT_EQ(Contrast::readable_on(light, dark), light);
  for (double minimum : {3.0, 4.5, 6.0}) {
    const Fl_Color mended = Contrast::readable_on(light, grey, minimum);
    const double ratio = Contrast::contrast_ratio(mended, grey);
    EXPECT_GE(ratio, minimum);
    // The nearest colour that passes, not black or white outright.
    EXPECT_LT(ratio, minimum * 1.1) << minimum;
  }
  // Not even black stands 7:1 on this grey: the best there is.
  EXPECT_EQ(Contrast::readable_on(light, grey, 7.0), FL_BLACK);
}

}  // namespace

// ---- The texts of the real windows in the program's look and colours ----

namespace {

template <class T>
void collect(Fl_Widget* w, std::vector<T*>& out) {
  if (auto* t = dynamic_cast<T*>(w)) out.push_back(t);
  if (Fl_Group* g = w->as_group())
    for (int i = 0; i < g->children(); ++i) collect(g->child(i), out);
}
template <class T>
std::vector<T*> all_of(Fl_Widget* root) {
  std::vector<T*> out;
  collect(root, out);
  return out;
}

std::string describe(const Contrast::Text_Colours& t) {
  unsigned char r, g, b, br, bg, bb;
  Fl::get_color(t.text, r, g, b);
  Fl::get_color(t.back, br, bg, bb);
  char text[96];
  std::snprintf(text, sizeof text, "%.2f:1, (%d,%d,%d) on (%d,%d,%d)%s", t.ratio(), r, g, b, br, bg,
                bb, t.disabled ? ", disabled" : "");
  return text;
}

// How many pixels inside w are drawn in colour c, give or take the smoothing
// of the glyphs' edges: the window drawn into an image, as the screen would
// show it.
int pixels_of(Fl_Window* window, const Fl_Widget* w, Fl_Color c) {
  Fl::check();
  Fl_Image_Surface surface(window->w(), window->h());
  surface.set_current();
  surface.draw(window);
  Fl_RGB_Image* image = surface.image();
  Fl_Display_Device::display_device()->set_current();
  if (!image) return -1;
  unsigned char r, g, b;
  Fl::get_color(c, r, g, b);
  const int d = image->d();
  const auto* p = reinterpret_cast<const unsigned char*>(image->data()[0]);
  int count = 0;
  for (int y = std::max(0, w->y()); y < std::min(window->h(), w->y() + w->h()); ++y)
    for (int x = std::max(0, w->x()); x < std::min(window->w(), w->x() + w->w()); ++x) {
      const unsigned char* q = p + (static_cast<std::size_t>(y) * window->w() + x) * d;
      if (std::abs(q[0] - r) + std::abs(q[1] - g) + std::abs(q[2] - b) <= 24) ++count;
    }
  delete image;
  return count;
}

// Inside a menu's own event loop: the menu window as shown, then Escape.
struct Open_Menu_Shot {
  const char* name;
  bool written = false;
  unsigned char corner[3] = {};  // inside the frame, beside the first item
  static void take(void* data) {
    auto* shot = static_cast<Open_Menu_Shot*>(data);
    Fl_Window* menu = Fl::first_window();
    if (!menu) return;
    shot->written = write_screenshot(menu, shot->name);
    Fl::check();
    Fl_Image_Surface surface(menu->w(), menu->h());
    surface.set_current();
    surface.draw(menu);
    Fl_RGB_Image* image = surface.image();
    Fl_Display_Device::display_device()->set_current();
    if (image) {
      const auto* p = reinterpret_cast<const unsigned char*>(image->data()[0]);
      const std::size_t at =
          (static_cast<std::size_t>(3) * menu->w() + (menu->w() - 4)) * image->d();
      for (int c = 0; c < 3; ++c) shot->corner[c] = p[at + c];
      delete image;
    }
    Fl::e_keysym = FL_Escape;
    Fl::handle(FL_KEYBOARD, menu);
  }
};

class Contrast_Window_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
    // As the program starts: the glossy scheme and the default theme.
    Fl::scheme("gleam");
    cfg->apply(true);
    Fl::check();
  }
  void TearDown() override {
    Fl::scheme("none");
    Synced_Editor_Test::TearDown();
  }
  // One text that must be readable, named for the failure message.
  void expect_readable(const std::string& name, const Contrast::Text_Colours& t) {
    EXPECT_TRUE(t.readable()) << name << ": " << describe(t) << ", needs " << t.minimum();
    ++checked;
  }
  void expect_menu_readable(const std::string& name, Fl_Menu_* m) {
    // Pops up flat: a glossy box would put the first and last items on
    // its nearly white top and bottom.
    EXPECT_EQ(m->box(), Menu_Style::popup_box) << name;
    int first = -1;
    for (int i = 0; i < m->size(); ++i) {
      const Fl_Menu_Item& item = m->menu()[i];
      if (!item.label()) continue;
      if (first < 0) first = i;
      const std::string at = name + " item '" + item.label() + "'";
      expect_readable(at, Contrast::menu_item_colours(*m, item, false));
      expect_readable(at + " highlighted", Contrast::menu_item_colours(*m, item, true));
    }
    EXPECT_GE(first, 0) << name << " has items";
  }
  int checked = 0;
};

TEST_F(Contrast_Window_Test, DefaultThemeTextsStandOnTheirBackgrounds) {
  for (Fl_Color back : {FL_BACKGROUND_COLOR, FL_BACKGROUND2_COLOR, FL_SELECTION_COLOR}) {
    Contrast::Text_Colours t;
    t.text = FL_FOREGROUND_COLOR;
    t.back = back;
    expect_readable("foreground on colour " + std::to_string(back), t);
  }
}

TEST_F(Contrast_Window_Test, StepOperationButtonsAreReadableLitAndUnlit) {
  editor->show_window(editor->arp_editor_window());
  Fl::check();
  const std::vector<Step_Type*> steps = all_of<Step_Type>(editor->arp_editor_window());
  ASSERT_FALSE(steps.empty());
  for (std::size_t s = 0; s < steps.size(); ++s)
    for (int type = 0; type < Step_Type::types; ++type) {
      Fl_Button* b = steps[s]->button(type);
      const std::string name =
          std::string("step ") + std::to_string(s + 1) + " button '" + b->label() + "'";
      for (int lit : {0, 1}) {
        const int was = b->value();
        b->value(lit);
        EXPECT_FALSE(Contrast::shaded_fill(*b)) << name << (lit ? " lit" : "") << " is glossy";
        expect_readable(name + (lit ? " lit" : ""), Contrast::label_colours(*b));
        b->value(was);
      }
    }
  EXPECT_TRUE(write_screenshot(editor->arp_editor_window(), "contrast_pattern_editor"));
}

TEST_F(Contrast_Window_Test, EveryMenuPopsUpReadableFirstToLastItem) {
  expect_menu_readable("menu bar", editor->main().menu());
  for (Fl_Choice* c : all_of<Fl_Choice>(editor->main_window()))
    if (c->size() > 1)
      expect_menu_readable(std::string("choice '") + (c->label() ? c->label() : "") + "' at " +
                               std::to_string(c->x()) + "," + std::to_string(c->y()),
                           c);
  Open_Device_Dialog& open = *editor->open_device_dialog();
  for (const char* port : {"First port", "Second port", "Synth: MIDI 1"}) {
    open.add_output_port(port);
    open.add_input_port(port);
  }
  expect_menu_readable("output port menu", open.output_menu());
  expect_menu_readable("input port menu", open.input_menu());
  EXPECT_GT(checked, 100);

  // The port menu open, for a person to look at; its first item lies on the
  // menu's colour, not on a glossy highlight.
  open.show();
  Fl::check();
  Open_Menu_Shot shot{"contrast_port_menu_open"};
  Fl::add_timeout(0.0, Open_Menu_Shot::take, &shot);
  open.output_menu()->popup();
  EXPECT_TRUE(shot.written);
  unsigned char r, g, b;
  Fl::get_color(FL_BACKGROUND_COLOR, r, g, b);
  EXPECT_EQ((std::vector<int>{shot.corner[0], shot.corner[1], shot.corner[2]}),
            (std::vector<int>{r, g, b}));
  open.hide();
}

TEST_F(Contrast_Window_Test, DisabledListsLabelsAndItemsStayReadable) {
  // The multisetup list is disabled until the setups are read; a disabled
  // program list; the controller panel's "SET" before a change; Undo with
  // nothing to undo.
  Fl_Hold_Browser* setups = editor->main().setup_panel()->browser;
  setups->add("01 Setup One");
  setups->add("02 Setup Two");
  setups->value(1);
  setups->deactivate();
  expect_readable("disabled multisetup list", Contrast::text_colours(*setups));
  expect_readable("disabled multisetup list, selected line",
                  Contrast::selected_text_colours(*setups));
  int shown_lists = 0;
  for (Browser* b : all_of<Browser>(editor->main_window())) {
    b->deactivate();
    const Contrast::Text_Colours t = Contrast::text_colours(*b);
    expect_readable("disabled program list", t);
    // What the measure reports is what is drawn: the lines in that colour.
    if (b->visible_r() && b->size() > 0) {
      EXPECT_GT(pixels_of(editor->main_window(), b, t.text), 20) << "disabled program list";
      ++shown_lists;
    }
    b->activate();
  }
  EXPECT_GT(shown_lists, 0);
  int sets = 0;
  for (Fl_Button* b : all_of<Fl_Button>(editor->main_window()))
    if (b->label() && std::string(b->label()) == "SET" && !b->active()) {
      const Contrast::Text_Colours t = Contrast::label_colours(*b);
      expect_readable("disabled SET", t);
      EXPECT_GT(pixels_of(editor->main_window(), b, t.text), 5)
          << "disabled SET drawn " << describe(t);
      ++sets;
    }
  EXPECT_EQ(sets, 1);
  const Fl_Menu_Item* undo =
      editor->main().menu()->find_item(Main_Menu::path(Main_Menu::Item::undo));
  ASSERT_NE(undo, nullptr);
  ASSERT_FALSE(undo->active());
  expect_readable("menu item Undo",
                  Contrast::menu_item_colours(*editor->main().menu(), *undo, false));
  EXPECT_TRUE(write_screenshot(editor->main_window(), "contrast_main_window"));
}

TEST_F(Contrast_Window_Test, LabelsOnTintedFillsFollowTheTint) {
  Fl_Button* panels = editor->main().tab_row()->panels;
  for (bool bypassed : {false, true}) {
    editor->host().fx_bypass_shown(bypassed, FL_RED);
    expect_readable(std::string("P/FX tab") + (bypassed ? " bypassed" : ""),
                    Contrast::label_colours(*panels));
  }
  for (int i = 0; i < Preferences_Dialog::theme_colours; ++i) {
    Fl_Button* swatch = editor->preferences()->colour_button(i);
    if (swatch->label())
      expect_readable("colour swatch " + std::to_string(i), Contrast::label_colours(*swatch));
  }
  DND_Box* drop = editor->main().drop_box();
  drop->show();
  expect_readable("drop box", Contrast::label_colours(*drop));
  drop->hide();
}

}  // namespace
