// The envelope editors of the voice tabs, in the real Editor_UI against the
// simulated synthesizer after a synchronisation: dragging breakpoints with
// its clamping and the pixels left over, the buttons and what they send,
// copying, the shapes, the zoom gesture, the wheel, the shared view across
// the four voices, undo of a dragged point, and a screenshot of each mode.

#include "ui/widgets/Envelope_Editor.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dialog_Test_UI.h"
#include "Screenshot.h"
#include "Synced_Editor_Test.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Undo_History.h"
#include "sim/Sim_Codes.h"
#include "ui/Editor_UI.h"
#include "ui/Editor_Widget_Host.h"
#include "ui/Main_Window.h"
#include "ui/Program_Screen.h"
#include "ui/Settings_Screen.h"
#include "ui/Shell_Hooks.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/widgets/Double_Window.h"

namespace {

namespace C = Envelope_Control;
using Env = Envelope_Editor;

int mode_id(int e) { return Param::volume_envelope + Param::envelope_stride * e; }
int rate_id(int e, int s) { return mode_id(e) + 1 + 2 * s; }
int level_id(int e, int s) { return rate_id(e, s) + 1; }

// Distinct breakpoints at zoom 4: A1 (10, 90), D1 (20, 50), R1 (30, 0),
// A2 (10, 80), D2 (20, 40), R2 (30, 10) lie 20 to 60 pixels apart.
constexpr int spread[12] = {10, 90, 20, 50, 30, 0, 10, 80, 20, 40, 30, 10};

class Envelope_Test : public Synced_Editor_Test {
 protected:
  void SetUp() override {
    Synced_Editor_Test::SetUp();
    if (!ready()) return;
    editor->main().select_tab(1);
    Fl::check();
  }

  // The voice tab of a layer (pressing the shown tab would go back).
  void show_voice(int layer) {
    if (editor->main().current_tab() != layer + 1) editor->main().select_tab(layer + 1);
    Fl::check();
  }
  Env* env(int layer = 0) { return editor->main().voice_editor(layer)->envelope_editor(); }

  // The envelope as the core would push it, written into the edit buffer
  // first so that what the device and the image hold agree with the screen.
  void load(int e, const int values[12], int mode, int repeat = 0, int layer = 0) {
    for (int i = 0; i < 12; ++i) pxk->edit_parameter(mode_id(e) + 1 + i, values[i], layer);
    pxk->edit_parameter(mode_id(e), mode, layer);
    if (e)
      pxk->edit_parameter(e == 1 ? Param::filter_envelope_repeat : Param::aux_envelope_repeat,
                          repeat, layer);
    flush();
    editor->program_screen()->set_envelope(layer, e, values, mode, e ? repeat : -1);
    mark = received();
  }
  void flush() { rig->env.clock.advance(0.05); }

  // Events as the toolkit delivers them.
  static void move(Env* w, int x, int y) {
    Fl::e_x = Fl::e_x_root = x;
    Fl::e_y = Fl::e_y_root = y;
    Fl::e_state = 0;
    w->handle(FL_MOVE);
  }
  static void push(Env* w, int button = FL_LEFT_MOUSE) {
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = FL_BUTTON(button);
    w->handle(FL_PUSH);
  }
  static void drag(Env* w, int x, int y, int button = FL_LEFT_MOUSE) {
    Fl::e_x = Fl::e_x_root = x;
    Fl::e_y = Fl::e_y_root = y;
    Fl::e_state = FL_BUTTON(button);
    w->handle(FL_DRAG);
  }
  static void release(Env* w, int button = FL_LEFT_MOUSE) {
    Fl::e_keysym = FL_Button + button;
    Fl::e_state = 0;
    w->handle(FL_RELEASE);
  }
  static void click(Env* w, int control) {
    const Envelope_Rect r = w->geometry().controls[control];
    move(w, r.x + r.w / 2, r.y + r.h / 2);
    push(w);
    release(w);
  }
  static void wheel(Env* w, int dy) {
    Fl::e_dx = 0;
    Fl::e_dy = dy;
    w->handle(FL_MOUSEWHEEL);
  }
  static void point(Env* w, int stage, int& x, int& y) { w->point_position(stage, x, y); }

  // Parameter edits of id the device received since the mark, their values.
  std::vector<int> edits_of(int id) {
    flush();
    std::vector<int> out;
    const auto messages = rig->device().received_messages();
    for (std::size_t i = mark; i < messages.size(); ++i) {
      const auto& m = messages[i];
      if (m.size() < 8 || m[1] != 0x18 || m[5] != sim_cmd::parameter_edit) continue;
      for (std::size_t k = 0; k < m[6] / 2u && 7 + 4 * k + 3 < m.size(); ++k)
        if (read14(&m[7 + 4 * k]) == id) out.push_back(read14(&m[9 + 4 * k]));
    }
    return out;
  }
  std::size_t received() {
    flush();
    return rig->device().received_messages().size();
  }
  int device_value(int id, int layer = 0) {
    flush();
    return rig->device().state().edit_buffer().get(id, layer);
  }

  std::size_t mark = 0;
};

// A drag of one breakpoint: the pixels moved, what it ends at, what the
// device received.
struct Drag_Case {
  const char* name;
  int e, stage;
  int rate, level;  // the stage before the drag
  int zoom;
  int dx, dy;  // right and down, in pixels
  int rate_after, level_after;
  int rate_sends, level_sends;
};
constexpr Drag_Case drag_cases[] = {
    {"volume level stops at 0", Env::volume, 0, 10, 5, 4, 0, 20, 10, 0, 0, 1},
    {"filter level stops at -100", Env::filter, 0, 10, -95, 4, 0, 20, 10, -100, 0, 1},
    {"rate stops at 127", Env::auxiliary, 0, 120, 50, 4, 40, 0, 127, 50, 1, 0},
    {"volume level at 0 moving down sends nothing", Env::volume, 0, 10, 0, 4, 0, 15, 10, 0, 0, 0},
    {"level follows the pixels up", Env::filter, 1, 20, 50, 4, 0, -7, 20, 57, 0, 1},
    {"3 pixels at zoom 4 change no rate", Env::volume, 0, 10, 50, 4, 3, 0, 10, 50, 0, 0},
    {"4 pixels at zoom 4 change it by 1", Env::volume, 0, 10, 50, 4, 4, 0, 11, 50, 1, 0},
    {"zoom 1 is a unit a pixel", Env::volume, 0, 10, 50, 1, 3, 0, 13, 50, 1, 0},
    {"moving left at zoom 2", Env::filter, 0, 10, 50, 2, -5, 0, 8, 50, 1, 0},
};

TEST_F(Envelope_Test, DraggingABreakpointClampsAndSendsOnlyChanges) {
  for (const Drag_Case& c : drag_cases) {
    SCOPED_TRACE(c.name);
    int values[12];
    for (int i = 0; i < 12; ++i) values[i] = spread[i];
    values[2 * c.stage] = c.rate;
    values[2 * c.stage + 1] = c.level;
    Env* w = env();
    w->set_view({c.e, c.zoom, false});
    load(c.e, values, Env::time_mode);
    int x, y;
    point(w, c.stage, x, y);
    move(w, x, y);
    ASSERT_EQ(w->selected_point(), c.stage);
    push(w);
    drag(w, x + c.dx, y + c.dy);
    release(w);
    EXPECT_EQ(w->envelope(c.e).stages[c.stage].rate, c.rate_after);
    EXPECT_EQ(w->envelope(c.e).stages[c.stage].level, c.level_after);
    EXPECT_EQ(edits_of(rate_id(c.e, c.stage)).size(), static_cast<std::size_t>(c.rate_sends));
    EXPECT_EQ(edits_of(level_id(c.e, c.stage)).size(), static_cast<std::size_t>(c.level_sends));
    EXPECT_EQ(device_value(rate_id(c.e, c.stage)), c.rate_after);
    EXPECT_EQ(device_value(level_id(c.e, c.stage)), c.level_after);
  }
}

TEST_F(Envelope_Test, PixelsLeftOverFromAStepCountTowardsTheNext) {
  Env* w = env();
  load(Env::volume, spread, Env::time_mode);
  int x, y;
  point(w, 3, x, y);  // A2, rate 10
  move(w, x, y);
  push(w);
  for (int dx : {3, 4, 7, 9, 10, 12}) drag(w, x + dx, y);
  release(w);
  // Units of 4 pixels from the press: 0, 1, 1, 2, 2, 3.
  EXPECT_EQ(edits_of(rate_id(Env::volume, 3)), (std::vector<int>{11, 12, 13}));
}

TEST_F(Envelope_Test, UndoRestoresBothValuesOfADraggedPoint) {
  Env* w = env();
  load(Env::volume, spread, Env::time_mode);
  int x, y;
  point(w, 1, x, y);  // D1 (20, 50)
  move(w, x, y);
  push(w);
  drag(w, x + 8, y - 6);
  release(w);
  ASSERT_EQ(device_value(rate_id(Env::volume, 1)), 22);
  ASSERT_EQ(device_value(level_id(Env::volume, 1)), 56);
  undo_edit(pxk->images().edit_buffer());
  flush();
  EXPECT_EQ(device_value(rate_id(Env::volume, 1)), 20);
  EXPECT_EQ(device_value(level_id(Env::volume, 1)), 50);
  // The editor was rebuilt from the image.
  rig->env.clock.advance(0.5);
  EXPECT_EQ(w->envelope(Env::volume).stages[1].rate, 20);
  EXPECT_EQ(w->envelope(Env::volume).stages[1].level, 50);
}

TEST_F(Envelope_Test, ModeButtonsSendOnlyANewMode) {
  Env* w = env();
  load(Env::volume, spread, Env::time_mode);
  click(w, C::time);
  EXPECT_TRUE(edits_of(mode_id(Env::volume)).empty());
  click(w, C::tempo);
  click(w, C::factory_repeat);
  click(w, C::factory_repeat);
  EXPECT_EQ(edits_of(mode_id(Env::volume)), (std::vector<int>{2, 0}));
  EXPECT_EQ(device_value(mode_id(Env::volume)), 0);
  // A press that leaves its button before the release does nothing.
  mark = received();
  const Envelope_Rect r = w->geometry().controls[C::time];
  move(w, r.x + 2, r.y + 2);
  push(w);
  EXPECT_TRUE(w->control_lit(C::time));
  drag(w, r.x + r.w + 10, r.y + 2);
  EXPECT_FALSE(w->control_lit(C::time));
  release(w);
  EXPECT_TRUE(edits_of(mode_id(Env::volume)).empty());
}

TEST_F(Envelope_Test, RepeatIsLitOnlyWhenOnAndTogglesItsOwnFlag) {
  Env* w = env();
  // Factory mode lights "Factory" on the volume envelope...
  load(Env::volume, spread, Env::factory_mode);
  EXPECT_STREQ(w->control_label(C::factory_repeat), "Factory");
  EXPECT_TRUE(w->control_lit(C::factory_repeat));
  // ... but the mode has nothing to do with "Repeat".
  w->set_view({Env::filter, 4, false});
  load(Env::filter, spread, 0, 0);
  EXPECT_STREQ(w->control_label(C::factory_repeat), "Repeat");
  EXPECT_FALSE(w->control_lit(C::factory_repeat));
  click(w, C::factory_repeat);
  EXPECT_TRUE(w->control_lit(C::factory_repeat));
  EXPECT_EQ(edits_of(Param::filter_envelope_repeat), std::vector<int>{1});
  w->set_view({Env::auxiliary, 4, false});
  load(Env::auxiliary, spread, Env::time_mode, 1);
  EXPECT_TRUE(w->control_lit(C::factory_repeat));
  click(w, C::factory_repeat);
  EXPECT_EQ(edits_of(Param::aux_envelope_repeat), std::vector<int>{0});
  EXPECT_TRUE(edits_of(mode_id(Env::auxiliary)).empty());
}

TEST_F(Envelope_Test, FactoryModeHidesTheVolumePointsOnly) {
  Env* w = env();
  load(Env::volume, spread, Env::factory_mode);
  int x, y;
  point(w, 0, x, y);
  move(w, x, y);
  EXPECT_EQ(w->selected_point(), -1);
  EXPECT_EQ(w->overlap_mask(), 0u);
  push(w);
  drag(w, x + 20, y - 20);
  release(w);
  EXPECT_TRUE(edits_of(rate_id(Env::volume, 0)).empty());
  EXPECT_TRUE(edits_of(level_id(Env::volume, 0)).empty());
  click(w, C::select_first + Env::filter);
  load(Env::filter, spread, Env::time_mode);
  point(w, 0, x, y);
  move(w, x, y);
  EXPECT_EQ(w->selected_point(), 0);
}

TEST_F(Envelope_Test, CopyingOntoTheVolumeEnvelopeDropsNegativeLevels) {
  Env* w = env();
  const int negative[12] = {5, -50, 6, -50, 7, -50, 8, -50, 9, -50, 10, -50};
  load(Env::volume, spread, Env::time_mode);
  w->set_view({Env::filter, 4, false});
  load(Env::filter, negative, Env::tempo_mode);
  click(w, C::copy_first + Env::volume);
  for (int s = 0; s < Env::stage_count; ++s) {
    EXPECT_EQ(device_value(rate_id(Env::volume, s)), 5 + s);
    EXPECT_EQ(device_value(level_id(Env::volume, s)), 0);
    EXPECT_EQ(w->envelope(Env::volume).stages[s].level, 0);
  }
  // Mode is not copied; the auxiliary envelope keeps the negative levels.
  EXPECT_TRUE(edits_of(mode_id(Env::volume)).empty());
  click(w, C::copy_first + Env::auxiliary);
  EXPECT_EQ(device_value(level_id(Env::auxiliary, 2)), -50);
  // The shown envelope's own copy button is not there.
  mark = received();
  click(w, C::copy_first + Env::filter);
  EXPECT_EQ(received(), mark);
}

TEST_F(Envelope_Test, ShapesSetAndSendTheShownEnvelope) {
  struct Shape_Case {
    int control;
    int values[12];
  };
  const Shape_Case shapes[] = {
      {C::shape_first, {0, 100, 32, 0, 32, 0, 0, 100, 0, 0, 0, 0}},
      {C::shape_first + 1, {0, 100, 0, 100, 3, 0, 0, 100, 127, 100, 0, 0}},
      {C::shape_first + 2, {23, 100, 0, 100, 58, 0, 0, 100, 80, 100, 0, 0}},
      {C::shape_first + 3, {0, 100, 64, 50, 48, 0, 0, 100, 0, 0, 0, 0}},
  };
  Env* w = env(2);
  show_voice(2);
  w->set_view({Env::auxiliary, 4, false});
  for (const Shape_Case& c : shapes) {
    SCOPED_TRACE(c.control);
    load(Env::auxiliary, spread, Env::time_mode, 0, 2);
    click(w, c.control);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(device_value(mode_id(Env::auxiliary) + 1 + i, 2), c.values[i]);
  }
}

TEST_F(Envelope_Test, TempoModeNamesNoteValues) {
  Env* w = env();
  int values[12];
  for (int i = 0; i < 12; ++i) values[i] = spread[i];
  values[2] = 55;  // D1
  values[8] = 56;  // D2
  load(Env::volume, values, Env::tempo_mode);
  EXPECT_EQ(w->value_line(1), "D1   1/4  50");
  EXPECT_EQ(w->value_line(4), "D2  56  40");
  load(Env::volume, values, Env::time_mode);
  EXPECT_EQ(w->value_line(1), "D1  55  50");
  // The block shows the values under the pointer.
  int x, y;
  point(w, 1, x, y);
  move(w, x, y);
  EXPECT_EQ(w->overlap_mask(), 1u << 1);
}

TEST_F(Envelope_Test, WheelCyclesEnvelopesOrOverlappingPoints) {
  Env* w = env();
  move(w, w->geometry().plot_clip.x + 300, w->geometry().plot_top + 5);
  std::vector<int> shown;
  for (int dy : {1, 1, 1, -1}) {
    wheel(w, dy);
    shown.push_back(w->view().shown);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 2}));
  // Three points on one spot: A1, D1 and A2 all at rate 0, level 100.
  const int stacked[12] = {0, 100, 0, 100, 30, 0, 0, 100, 20, 40, 30, 10};
  w->set_view({Env::volume, 4, false});
  load(Env::volume, stacked, Env::time_mode);
  int x, y;
  point(w, 0, x, y);
  move(w, x, y);
  EXPECT_EQ(w->overlap_mask(), 0b1011u);
  EXPECT_EQ(w->selected_point(), 0);
  std::vector<int> selected;
  for (int dy : {1, 1, 1, -1, -1, -1}) {
    wheel(w, dy);
    selected.push_back(w->selected_point());
  }
  EXPECT_EQ(selected, (std::vector<int>{1, 3, 3, 1, 0, 0}));
  EXPECT_EQ(w->view().shown, Env::volume);
}

TEST_F(Envelope_Test, ZoomGestureStepsAndStartsFromTheButtonThatBeganIt) {
  Env* w = env();
  load(Env::volume, spread, Env::time_mode);
  const Envelope_Geometry g = w->geometry();
  const int x = g.plot_clip.x + 350, y = g.plot_top + 10;  // no point here
  move(w, x, y);
  push(w);
  drag(w, x - 5, y);
  EXPECT_EQ(w->view().zoom, 4);
  drag(w, x - 6, y);
  EXPECT_EQ(w->view().zoom, 2);
  drag(w, x - 20, y);
  EXPECT_EQ(w->view().zoom, 2);
  drag(w, x - 31, y);
  EXPECT_EQ(w->view().zoom, 1);
  // At 1 the gesture starts again from here: 6 pixels right doubles.
  drag(w, x - 25, y);
  EXPECT_EQ(w->view().zoom, 2);
  release(w);
  // A right-button gesture measures from its own press, not from where the
  // left button was last pressed.
  move(w, x, y);
  push(w);
  release(w);
  move(w, x - 100, y);
  push(w, FL_RIGHT_MOUSE);
  drag(w, x - 94, y, FL_RIGHT_MOUSE);
  EXPECT_EQ(w->view().zoom, 4);
  release(w, FL_RIGHT_MOUSE);
  EXPECT_TRUE(edits_of(rate_id(Env::volume, 0)).empty());
}

TEST_F(Envelope_Test, SharedViewFollowsAcrossTheFourVoices) {
  Env* w = env(0);
  ASSERT_FALSE(editor->host().envelope_sync());
  click(w, C::select_first + Env::filter);
  EXPECT_EQ(env(1)->view().shown, Env::volume);
  click(w, C::sync);
  EXPECT_TRUE(editor->host().envelope_sync());
  EXPECT_TRUE(w->control_lit(C::sync));
  EXPECT_EQ(Shell_Hooks::envelope_shared_mode(), 1);
  for (int layer = 1; layer < 4; ++layer) EXPECT_EQ(env(layer)->view().shown, Env::filter);
  click(w, C::select_first + Env::auxiliary);
  click(w, C::superimpose);
  for (int layer = 1; layer < 4; ++layer) {
    SCOPED_TRACE(layer);
    EXPECT_EQ(env(layer)->view().shown, Env::auxiliary);
    EXPECT_TRUE(env(layer)->view().superimpose);
    EXPECT_TRUE(env(layer)->control_lit(C::sync));
  }
  // Nothing of the view reaches the device.
  EXPECT_TRUE(edits_of(mode_id(Env::filter)).empty());
  // The configuration switches it off again.
  editor->settings_screen()->set_envelope_shared_mode(0);
  EXPECT_EQ(Shell_Hooks::envelope_shared_mode(), 0);
  click(w, C::superimpose);
  EXPECT_TRUE(env(1)->view().superimpose);
}

TEST_F(Envelope_Test, HoverShowsTheTooltipOfWhatIsUnderThePointer) {
  Env* w = env();
  const Envelope_Geometry g = w->geometry();
  struct Tip_Case {
    int control;
    const char* starts;
  };
  const Tip_Case tips[] = {
      {C::factory_repeat, "Factory: Uses"}, {C::time, "Time: Defines"},
      {C::tempo, "Tempo: The envelope"},    {C::superimpose, "Superimpose:"},
      {C::sync, "Keep envelope selection"}, {C::select_first + 2, "Select volume-"},
      {C::copy_first + 1, "Copy current"},  {C::shape_first + 3, "Some common"},
  };
  for (const Tip_Case& t : tips) {
    const Envelope_Rect r = g.controls[t.control];
    move(w, r.x + 1, r.y + 1);
    EXPECT_EQ(w->hovered_control(), t.control);
    ASSERT_NE(w->current_tooltip(), nullptr);
    EXPECT_EQ(std::string(w->current_tooltip()).rfind(t.starts, 0), 0u) << t.control;
  }
  move(w, g.plot_clip.x + 350, g.plot_top + 10);
  EXPECT_EQ(w->hovered_control(), -1);
  EXPECT_EQ(std::string(w->current_tooltip()).rfind("Drag: zoom\n", 0), 0u);
}

// The tooltip window a hover opened, null when none shows.
// The tooltip window once the toolkit has shown it; a loaded machine may
// take its time, so this waits up to two seconds.
Fl_Window* shown_tooltip() {
  for (int i = 0; i < 200; ++i) {
    Fl::wait(0.01);
    for (Fl_Window* win = Fl::first_window(); win; win = Fl::next_window(win))
      if (win->tooltip_window() && win->visible()) {
        for (int j = 0; j < 5; ++j) Fl::wait(0.01);  // and has settled its place
        return win;
      }
  }
  return nullptr;
}

TEST_F(Envelope_Test, AButtonsTooltipOpensRightBelowTheButton) {
  Env* w = env();
  const float delay = Fl_Tooltip::delay(), hover = Fl_Tooltip::hoverdelay();
  const int enabled = Fl_Tooltip::enabled();
  Fl_Tooltip::enable();
  Fl_Tooltip::delay(0);
  Fl_Tooltip::hoverdelay(0);
  // The toolkit's first tooltip window settles its place.
  move(w, w->geometry().controls[C::tempo].x + 2, w->geometry().controls[C::tempo].y + 2);
  shown_tooltip();
  move(w, w->x() + 1, w->y() + 1);
  for (int control : {C::time, C::shape_first}) {
    SCOPED_TRACE(control);
    const Envelope_Rect r = w->geometry().controls[control];
    const int expected = w->top_window()->y() + r.y + r.h + 2;
    // A display shared with tests running side by side may place a tooltip
    // window late: a few tries, each from the pointer leaving the button.
    int seen = -1;
    for (int attempt = 0; attempt < 3 && seen != expected; ++attempt) {
      move(w, r.x + 2, r.y + 2);
      Fl_Window* tip = shown_tooltip();
      seen = tip ? tip->y() : -1;
      move(w, w->x() + 1, w->y() + 1);  // the border: no tooltip
      for (int i = 0; i < 5; ++i) Fl::wait(0.01);
    }
    EXPECT_EQ(seen, expected);
  }
  Fl_Tooltip::enter_area(w, 0, 0, 0, 0, nullptr);
  Fl_Tooltip::delay(delay);
  Fl_Tooltip::hoverdelay(hover);
  Fl_Tooltip::enable(enabled);
}

TEST_F(Envelope_Test, ScreenshotsOfEachMode) {
  const int filter_values[12] = {20, 80, 43, 30, 55, -60, 12, 100, 31, -20, 67, 0};
  const int aux_values[12] = {0, 60, 24, -40, 36, 0, 19, 100, 48, 20, 50, 0};
  for (int layer = 0; layer < 4; ++layer) {
    load(Env::volume, spread, layer == 0 ? Env::factory_mode : Env::time_mode, 0, layer);
    load(Env::filter, filter_values, Env::tempo_mode, 0, layer);
    load(Env::auxiliary, aux_values, Env::time_mode, 1, layer);
  }
  struct Shot {
    const char* name;
    int layer;
    Env::View view;
    int hover_stage;  // -1 none
  };
  const Shot shots[] = {
      {"envelope_factory", 0, {Env::volume, 4, true}, -1},
      {"envelope_time", 1, {Env::volume, 4, false}, 1},
      {"envelope_tempo", 2, {Env::filter, 2, false}, 1},
      {"envelope_repeat_superimposed", 3, {Env::auxiliary, 1, true}, -1},
  };
  for (const Shot& s : shots) {
    show_voice(s.layer);
    Env* w = env(s.layer);
    w->set_view(s.view);
    if (s.hover_stage >= 0) {
      int x, y;
      point(w, s.hover_stage, x, y);
      move(w, x, y);
    }
    Fl::check();
    EXPECT_TRUE(write_screenshot(editor->main_window(), s.name));
  }
}

}  // namespace
