// The knob and the slider: wheel, keys, drag modes, revert, hover focus and
// the layer volume's cubic dB travel.

#include <FL/Fl_Input.H>

#include <cmath>

#include "Widget_Rig.h"
#include "app/Config_Store.h"
#include "model/Program_Dump.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Slider.h"

namespace {

class Knob_Test : public Widget_Test {
 protected:
  Fl_Knob* knob(int id, int layer, int lo, int hi) {
    auto* k = new Fl_Knob(100, 100, 60, 60);
    k->bounds(lo, hi);
    k->set_id(id, layer);
    return add(k);
  }
  // A point on the knob at an angle clockwise from straight down.
  static void point(Fl_Knob* k, double degrees, int* x, int* y) {
    const double r = 25, a = degrees * 3.14159265358979 / 180;
    *x = static_cast<int>(std::lround(k->x() + k->w() / 2 - r * std::sin(a)));
    *y = static_cast<int>(std::lround(k->y() + k->h() / 2 + r * std::cos(a)));
  }
  void TearDown() override {
    host.look.knob_drag_mode = Fl_Knob::radial;
    Widget_Test::TearDown();
  }
};

TEST_F(Knob_Test, WheelAndKeysStepClampAndSend) {
  const int pan = d().images().edit_buffer()->get_value(Param::layer_pan, 1);
  ASSERT_LT(pan, 60);
  Fl_Knob* k = knob(Param::layer_pan, 1, -64, 63);
  k->set_value(pan);
  struct Step {
    const char* what;
    int keysym, state, notches;  // keysym 0: wheel
    int expected;
    int taken;
  };
  const Step steps[] = {
      {"wheel up 3", 0, 0, 3, pan + 3, 1},
      {"wheel down 1", 0, 0, -1, pan + 2, 1},
      {"Up", FL_Up, 0, 0, pan + 3, 1},
      {"Down", FL_Down, 0, 0, pan + 2, 1},
      {"Shift+Right", FL_Right, FL_SHIFT, 0, 63, 1},
      {"wheel up at the top", 0, 0, 2, 63, 1},
      {"Shift+Left", FL_Left, FL_SHIFT, 0, -64, 1},
      {"Shift+Up", FL_Up, FL_SHIFT, 0, 0, 1},
      {"Left alone is focus navigation", FL_Left, 0, 0, 0, 0},
      {"Right alone is focus navigation", FL_Right, 0, 0, 0, 0},
  };
  int shown = pan;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const int taken = s.keysym ? key(k, s.keysym, s.state) : wheel(k, s.notches);
    EXPECT_EQ(taken, s.taken);
    EXPECT_EQ(k->get_value(), s.expected);
    const Edits edits = sent();
    if (s.expected != shown)
      EXPECT_EQ(edits.back(), std::make_pair(int(Param::layer_pan), s.expected));
    else
      EXPECT_TRUE(edits.empty());
    shown = s.expected;
  }
  EXPECT_EQ(t.rig.sim.state().edit_buffer().get(Param::layer_pan, 1), 0);
  EXPECT_EQ(last_widget, k);
  EXPECT_EQ(host.display->get_value(), 0);
}

TEST_F(Knob_Test, DragModesAndTheArc) {
  Fl_Knob* k = knob(Param::filter_frequency, 0, 0, 255);
  k->set_value(100);
  int x, y;
  // Radial: one arc for the marks and the pointer; before its start is the
  // minimum, past its end the maximum, and the pointer does not jump across
  // the gap at the bottom.
  struct Case {
    double degrees;
    int expected;
  } radial[] = {{35, 0}, {180, 128}, {325, 255}, {340, 255}, {20, 255}, {180, 128}, {30, 0}};
  // (20 degrees right after the maximum stays at the maximum; 30 after the
  // middle is before the start.)
  for (const Case& c : radial) {
    SCOPED_TRACE(c.degrees);
    point(k, c.degrees, &x, &y);
    at(k, x - k->x(), y - k->y());
    push(k);
    release(k);
    EXPECT_EQ(k->get_value(), c.expected);
  }
  EXPECT_EQ(k->angle_of(0), Fl_Knob::arc_start);
  EXPECT_EQ(k->angle_of(255), Fl_Knob::arc_end);

  // Horizontal and vertical: a unit per pixel from the value at the press;
  // a drag with the right button moves nothing.
  k->set_value(100);
  sent();
  host.look.knob_drag_mode = Fl_Knob::horizontal;
  at(k, 10, 10);
  push(k);
  drag_to(k, k->x() + 40, k->y() + 70);
  EXPECT_EQ(k->get_value(), 130);
  release(k);
  host.look.knob_drag_mode = Fl_Knob::vertical;
  at(k, 10, 50);
  push(k);
  drag_to(k, k->x() + 90, k->y() + 30);
  EXPECT_EQ(k->get_value(), 150);
  drag_to(k, k->x() + 90, k->y() + 10, FL_RIGHT_MOUSE);
  EXPECT_EQ(k->get_value(), 150);
  release(k);
  EXPECT_EQ(sent().back(), std::make_pair(int(Param::filter_frequency), 150));
}

// Both ways (the default of new configurations): up or right raises, down or
// left lowers, one unit a pixel from the value at the press; diagonally the
// axis that moved more decides, and the other takes its share back.
TEST_F(Knob_Test, BothWaysDragFollowsTheAxisThatMovedMore) {
  Fl_Knob* k = knob(Param::filter_frequency, 0, 0, 255);
  host.look.knob_drag_mode = Fl_Knob::both_ways;
  const struct Case {
    const char* what;
    int dx, dy;  // from the press, screen pixels (dy down)
    int expected;
  } cases[] = {
      {"up", 0, -30, 130},
      {"right", 25, 0, 125},
      {"down", 0, 40, 60},
      {"left", -15, 0, 85},
      {"up and a little left", -5, -20, 115},
      {"right and a little down", 30, 10, 120},
      {"left and a little up", -30, -10, 80},
      {"down and a little right", 6, 36, 70},
      {"beyond the top", 0, -400, 255},
      {"beyond the bottom", -300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    k->set_value(100);
    sent();
    at(k, 30, 30);
    push(k);
    drag_to(k, k->x() + 30 + c.dx, k->y() + 30 + c.dy);
    EXPECT_EQ(k->get_value(), c.expected);
    release(k);
    const Edits edits = sent();
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back(), std::make_pair(int(Param::filter_frequency), c.expected));
  }
  // A drag with the right button moves nothing in this mode either.
  k->set_value(100);
  at(k, 30, 30);
  push(k);
  drag_to(k, k->x() + 30, k->y(), FL_RIGHT_MOUSE);
  EXPECT_EQ(k->get_value(), 100);
  release(k);
}

// A bound knob draws the scale its parameter sets, a multisetup setting's too.
TEST_F(Knob_Test, ScaleFollowsTheBoundParameter) {
  const struct {
    int id, layer, lo, hi, ticks;
  } cases[] = {
      {Param::filter_frequency, 0, 0, 255, 24},
      {Param::master_transpose, 0, -24, 24, 4},
      {Param::layer_pan, 1, -64, 63, 12},
  };
  for (const auto& c : cases) EXPECT_EQ(knob(c.id, c.layer, c.lo, c.hi)->ticks(), c.ticks) << c.id;
}

TEST_F(Knob_Test, RightPressRevertsAndSends) {
  const int original = d().images().revert_copy()->get_value(Param::chorus, 2);
  Fl_Knob* k = knob(Param::chorus, 2, 0, 100);
  k->set_value(original);
  wheel(k, original < 50 ? 5 : -5);
  sent();
  ASSERT_NE(d().images().edit_buffer()->get_value(Param::chorus, 2), original);
  at(k);
  EXPECT_EQ(push(k, FL_RIGHT_MOUSE), 1);  // on the press itself
  EXPECT_EQ(k->get_value(), original);
  EXPECT_EQ(sent(), (Edits{{Param::chorus, original}}));
  EXPECT_EQ(release(k, FL_RIGHT_MOUSE), 1);
  EXPECT_TRUE(sent().empty());
}

// The master volume knob is no parameter: its edits go out as the
// universal master volume (never with a layer), revert to the option's
// default, and the models never push into it.
TEST_F(Knob_Test, MasterVolumeKnob) {
  Fl_Knob* k = knob(Param::master_volume, 0, 0, 127);
  EXPECT_EQ(widget_table.at(Param::master_volume, 0), nullptr);
  cfg->set(Option::master_volume, 40);
  k->set_value(40);
  wheel(k, 2);
  at(k);
  push(k, FL_RIGHT_MOUSE);
  const int standard = cfg->get_default(Option::master_volume);
  EXPECT_EQ(k->get_value(), standard);
  EXPECT_EQ(cfg->get(Option::master_volume), standard);
  int universal = 0;
  for (const Bytes& m : sent_messages()) {
    EXPECT_FALSE(is_parameter(m, Param::layer_select));
    if (m.size() == 8 && m[1] == 0x7F && m[3] == 0x04 && m[4] == 0x01) ++universal;
  }
  EXPECT_EQ(universal, 2);
}

// Hovering focuses a knob (which then feeds the value displays) unless a text
// field has the focus: typing a name must stay in the name.
TEST_F(Knob_Test, HoverFocusLeavesTextFieldsAlone) {
  auto* name = add(new Fl_Input(10, 300, 200, 25));
  Fl_Knob* k = knob(Param::fine_tune, 0, -64, 64);
  k->set_value(-63);
  name->take_focus();
  ASSERT_EQ(Fl::focus(), name);
  k->handle(FL_ENTER);
  EXPECT_EQ(Fl::focus(), name);
  EXPECT_EQ(last_widget, nullptr);

  Fl::focus(nullptr);
  k->handle(FL_ENTER);
  EXPECT_EQ(Fl::focus(), k);
  EXPECT_EQ(last_widget, k);
  EXPECT_EQ(host.display->get_value(), -63);
  EXPECT_EQ(host.display->minimum(), -64);
  EXPECT_EQ(host.display->maximum(), 64);
  EXPECT_EQ(host.formatted->id, Param::fine_tune);
  EXPECT_TRUE(sent().empty());
}

TEST_F(Knob_Test, TempoSyncedLfoRateTellsTheHost) {
  Fl_Knob* k = knob(Param::lfo2_rate, 3, -25, 127);
  k->set_value(-4);
  EXPECT_TRUE(host.called("lfo_rate_tempo_synced(3,2,1)"));
  k->set_value(10);
  EXPECT_TRUE(host.called("lfo_rate_tempo_synced(3,2,0)"));
}

class Volume_Test : public Widget_Test {
 protected:
  Slider* volume(int layer) {
    auto* s = new Slider(300, 100, 30, 200);
    s->set_id(Param::layer_volume, layer);
    return add(s);
  }
};

TEST_F(Volume_Test, CubeRootIsExactForWholeCubes) {
  for (int n : {0, 1, 2, 30, 83, 84, 96, 102, 106}) {
    const long long c = static_cast<long long>(n) * n * n;
    EXPECT_EQ(Slider::cube_root(c), n) << n;
    if (n > 0) {
      EXPECT_EQ(Slider::cube_root(c - 1), n - 1) << n;
    }
  }
}

// Each dB is reported once; keys, wheel and revert send even right after
// the model gave a value.
TEST_F(Volume_Test, SendsEachDbOnceAndEveryUserChange) {
  Slider* s = volume(1);
  s->set_value(-12);
  EXPECT_EQ(s->get_value(), -999);
  EXPECT_EQ(s->get_range()->min, -96);
  EXPECT_EQ(s->get_range()->max, 10);

  // A slow sweep: many positions, one edit per dB.
  const double from = std::pow(84.0, 3), to = std::pow(87.0, 3);
  for (double p = from; p < to + 500; p += 500) {
    s->value(p < to ? p : to);
    s->do_callback();
  }
  EXPECT_EQ(sent(), (Edits{{898, 1}, {1410, -11}, {1410, -10}, {1410, -9}}));

  struct Step {
    int keysym, state, notches;
    int expected;
  } steps[] = {{FL_Up, 0, 0, -8},
               {FL_Down, 0, 0, -9},
               {0, 0, 3, -6},
               {FL_Right, FL_SHIFT, 0, 10},
               {0, 0, 1, 10},
               {FL_Up, FL_SHIFT, 0, 0},
               {FL_Left, FL_SHIFT, 0, -96},
               {FL_Down, FL_SHIFT, 0, 0}};
  int shown = -9;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.expected);
    if (st.keysym)
      EXPECT_EQ(key(s, st.keysym, st.state), 1);
    else
      wheel(s, st.notches);
    EXPECT_EQ(s->shown_value(), st.expected);
    EXPECT_EQ(sent(), st.expected == shown ? Edits() : (Edits{{1410, st.expected}}));
    shown = st.expected;
  }
  EXPECT_EQ(key(s, FL_Left), 0);

  const int original = d().images().revert_copy()->get_value(Param::layer_volume, 1);
  ASSERT_NE(original, 0);
  s->set_value(0);  // as the model would show it
  EXPECT_EQ(right_click(s), 1);
  EXPECT_EQ(s->shown_value(), original);
  EXPECT_EQ(sent(), (Edits{{1410, original}}));
  EXPECT_EQ(t.rig.sim.state().edit_buffer().get(Param::layer_volume, 1), original);
}

}  // namespace
