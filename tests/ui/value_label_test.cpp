// The value beside a hovered control: the formatted display's text, kept
// up with the drag, the wheel, the keys and pushed values, gone when the
// pointer leaves; beside the control, never over it, never with the focus.

#include "ui/widgets/Value_Label.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>

#include <string>

#include "Widget_Rig.h"
#include "ui/widgets/Counter.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Slider.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/Value_Caption.h"
#include "ui/widgets/Value_Output.h"

namespace {

class Value_Label_Test : public Widget_Test {
 protected:
  Value_Label* label() { return Value_Label::of(window); }
  // The label's text while it shows control's value; "" when hidden.
  std::string shown_for(Fl_Widget* control) {
    Value_Label* l = label();
    if (!l || !l->visible() || l->control() != control) return "";
    return l->text();
  }
  // What the formatted value display shows now.
  std::string formatted_text() {
    char buffer[128];
    host.formatted->format(buffer);
    return buffer;
  }
  static void enter(Fl_Widget* w) {
    at(w);
    Fl::belowmouse(w);
    w->handle(FL_ENTER);
  }
  static void leave(Fl_Widget* w) {
    Fl::e_x = Fl::e_x_root = 0;
    Fl::e_y = Fl::e_y_root = 0;
    w->handle(FL_LEAVE);
  }
  static bool overlap(const Fl_Widget* a, const Fl_Widget* b) {
    return a->x() < b->x() + b->w() && b->x() < a->x() + a->w() && a->y() < b->y() + b->h() &&
           b->y() < a->y() + a->h();
  }
  void TearDown() override {
    host.look.knob_drag_mode = Fl_Knob::radial;
    Widget_Test::TearDown();
  }
};

// A knob of the coarse tuning (note names and semitones): every way of
// moving it moves the label, and the label says what the formatted display
// says after a user change.
TEST_F(Value_Label_Test, KnobHoverShowsTheFormattedValueAndFollowsIt) {
  auto* k = new Fl_Knob(100, 100, 40, 40, "Coarse");
  k->bounds(-36, 36);
  k->set_id(Param::coarse_tune, 1);
  add(k);
  k->set_value(0);
  EXPECT_EQ(label(), nullptr);  // nothing is made before a hover

  enter(k);
  ASSERT_NE(label(), nullptr);
  EXPECT_EQ(shown_for(k), "C  (  +0 semitones)");

  struct Step {
    const char* what;
    void (*act)(Fl_Knob*);
    const char* expected;
  };
  const Step steps[] = {
      {"wheel up 3", [](Fl_Knob* w) { wheel(w, 3); }, "D# (  +3 semitones)"},
      {"Down key", [](Fl_Knob* w) { key(w, FL_Down); }, "D  (  +2 semitones)"},
      {"drag 10 pixels right",
       [](Fl_Knob* w) {
         at(w, 20, 20);
         push(w);
         drag_to(w, w->x() + 30, w->y() + 20);
         release(w);
       },
       "C  ( +12 semitones)"},
      {"wheel down 13", [](Fl_Knob* w) { wheel(w, -13); }, "B  (  -1 semitones)"},
  };
  host.look.knob_drag_mode = Fl_Knob::horizontal;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(k);
    EXPECT_EQ(shown_for(k), s.expected);
    EXPECT_EQ(formatted_text(), s.expected);
  }

  // A value pushed by the program while the pointer rests on the knob.
  k->set_value(-24);
  EXPECT_EQ(shown_for(k), "C  ( -24 semitones)");

  leave(k);
  EXPECT_FALSE(label()->visible());
  EXPECT_EQ(label()->control(), nullptr);
  k->set_value(5);  // nothing shows it now
  EXPECT_FALSE(label()->visible());
}

// The label takes nothing: no focus, no click, and the knob keeps the
// keyboard that the hover gave it.
TEST_F(Value_Label_Test, NeverTakesTheFocusOrAnEvent) {
  auto* k = new Fl_Knob(100, 100, 40, 40, "Pan");
  k->bounds(-64, 63);
  k->set_id(Param::layer_pan, 0);
  add(k);
  k->set_value(-5);
  enter(k);
  Value_Label* l = label();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(shown_for(k), " 5 L");
  EXPECT_EQ(Fl::focus(), k);
  EXPECT_EQ(l->visible_focus(), 0);
  for (int event : {FL_PUSH, FL_RELEASE, FL_FOCUS, FL_KEYBOARD, FL_MOUSEWHEEL, FL_ENTER}) {
    at(l);
    EXPECT_EQ(l->handle(event), 0) << event;
  }
  EXPECT_FALSE(l->take_focus());
  EXPECT_EQ(Fl::focus(), k);
  // The window's last child, drawn over its siblings.
  EXPECT_EQ(window->child(window->children() - 1), l);

  // The pointer leaves the window: the toolkit takes the knob's hover away,
  // and the label goes with it.
  Fl::handle(FL_LEAVE, window);
  EXPECT_FALSE(l->visible());
  EXPECT_EQ(l->control(), nullptr);
}

// A knob and its label or caption can go in any order without a trace.
TEST_F(Value_Label_Test, ControlsGoAwayCleanly) {
  auto* group = new Fl_Group(50, 50, 300, 300);
  group->end();
  window->add(group);
  auto* k = new Fl_Knob(100, 100, 40, 40, "Pan");
  group->add(k);
  k->bounds(-64, 63);
  k->set_id(Param::layer_pan, 0);
  add(group);
  k->set_value(3);
  ASSERT_TRUE(Value_Caption::show_under(k, true));
  ASSERT_NE(k->value_caption(), nullptr);
  EXPECT_EQ(k->value_caption()->text(), " 3 R");
  enter(k);
  ASSERT_EQ(shown_for(k), " 3 R");
  // The knob first: its caption stays behind, empty and hidden.
  Value_Caption* caption = k->value_caption();
  leave(k);
  group->remove(k);
  delete k;
  EXPECT_FALSE(caption->visible());
  EXPECT_EQ(caption->knob(), nullptr);
  // A caption first: its knob forgets it.
  auto* again = new Fl_Knob(200, 100, 40, 40, "Pan");
  group->add(again);
  ASSERT_TRUE(Value_Caption::show_under(again, true));
  Value_Caption* second = again->value_caption();
  group->remove(second);
  delete second;
  EXPECT_EQ(again->value_caption(), nullptr);
  // The window with a label shown goes; the loop runs on without it.
  enter(again);
  ASSERT_NE(label(), nullptr);
  window->hide();
  EXPECT_FALSE(label()->visible());
  delete window;
  window = nullptr;
  Fl::check();
}

// Below the control when there is room, else above or beside it; never over
// the control, always inside the window.
TEST_F(Value_Label_Test, SitsBesideTheControlInsideTheWindow) {
  struct Case {
    const char* what;
    int x, y;
    bool below, above;
  } cases[] = {
      {"middle", 300, 200, true, false},
      {"bottom edge", 300, 500 - 42, false, true},
      {"right edge", 700 - 40, 200, true, false},
      {"left edge", 0, 200, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* k = new Fl_Knob(c.x, c.y, 40, 40);
    k->bounds(-96, 10);
    k->set_id(Param::link1_volume, 0);
    add(k);
    k->set_value(-12);
    enter(k);
    Value_Label* l = label();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(shown_for(k), "-12 dB");
    EXPECT_FALSE(overlap(l, k));
    EXPECT_GE(l->x(), 0);
    EXPECT_GE(l->y(), 0);
    EXPECT_LE(l->x() + l->w(), window->w());
    EXPECT_LE(l->y() + l->h(), window->h());
    if (c.below) {
      EXPECT_EQ(l->y(), k->y() + k->h());
    }
    if (c.above) {
      EXPECT_EQ(l->y() + l->h(), k->y());
    }
    // Tall enough for its text in the control's label size.
    EXPECT_GE(l->h(), k->labelsize());
    leave(k);
    window->remove(k);
    delete k;
  }
}

// The other kinds of control: each shows its value in its parameter's unit,
// follows the wheel, and goes away with the pointer or when it is hidden.
TEST_F(Value_Label_Test, SlidersSpinnersAndAmountsShowTheirValues) {
  auto* volume = new Slider(100, 60, 20, 150);
  volume->set_id(Param::layer_volume, 0);
  add(volume);
  volume->set_value(-12);
  auto* bpm = new Spinner(200, 60, 60, 22);
  bpm->Fl_Spinner::range(0, 300);
  bpm->set_id(Param::bpm, 0);
  add(bpm);
  bpm->set_value(0);
  auto* amount = new Value_Output(300, 60, 50, 22);
  amount->bounds(-100, 100);
  amount->set_id(Param::layer_cord_first + 2, 0);
  add(amount);
  amount->set_value(37);
  auto* counter = new Counter(400, 60, 100, 22);
  counter->bounds(0, 127);
  counter->set_id(Param::arp_velocity, 0);
  add(counter);
  counter->set_value(1);

  struct Case {
    Fl_Widget* control;
    const char* before;
    int notches;
    const char* after;
  } cases[] = {
      {volume, "-12 dB", 1, "-11 dB"},
      {bpm, "External MIDI Clock", 2, "2"},
      {amount, "+037", 1, "+038 (12 semitones) [Pat]"},
      {counter, "1", -1, "As played"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    enter(c.control);
    EXPECT_EQ(shown_for(c.control), c.before);
    wheel(c.control, c.notches);
    EXPECT_EQ(shown_for(c.control), c.after);
    leave(c.control);
    EXPECT_EQ(shown_for(c.control), "");
  }

  // Hidden under the pointer (another tab was chosen): the label goes too.
  enter(volume);
  ASSERT_EQ(shown_for(volume), "-11 dB");
  volume->hide();
  EXPECT_FALSE(label()->visible());
}

}  // namespace
