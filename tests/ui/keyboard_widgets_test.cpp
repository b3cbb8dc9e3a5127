// The key states, the mini piano, the big piano with its range bars and the
// pitch wheel, driven with in-process events against the simulated
// synthesizer: what the device receives, what the keys show.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "Widget_Rig.h"
#include "midi/Channel_Messages.h"
#include "model/Multisetup_Dump.h"
#include "ui/Keyboard_Window.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Key_States.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Piano.h"
#include "ui/widgets/Pitch_Slider.h"

namespace {

// ---- Key states --------------------------------------------------------------------

struct State_Case {
  const char* name;
  std::vector<int> deltas;
  int state;
};

const State_Case state_cases[] = {
    {"device on, device off: up", {+1, -1}, -1},
    {"controller on, device off: stays latched", {+2, -1}, 2},
    {"device on, controller on: both", {+1, +2}, 3},
    {"both, controller note off: device's note stays", {+1, +2, -3}, 1},
    {"both, controller zero velocity: the same", {+1, +2, -2}, 1},
    {"controller on, off: up", {+2, -3}, -1},
    {"controller on, zero velocity: up", {+2, -2}, -1},
    {"device off then on within one poll: down", {+1, -1, +1}, 1},
    {"both, device off: latched", {+1, +2, -1}, 2},
    {"device on twice, then off: up", {+1, +1, -1}, -1},
    {"off of a key that is up: stays up", {-1}, 0},
};

TEST(Key_State_Arithmetic, Table) {
  for (const State_Case& c : state_cases) {
    Key_States keys;
    for (int d : c.deltas) keys.apply(60, d);
    EXPECT_EQ(keys.get(60), c.state) << c.name;
  }
  Key_States keys;
  EXPECT_FALSE(keys.apply(128, 1));
  EXPECT_FALSE(keys.apply(-1, 1));
}

// ---- Channel events the device received --------------------------------------------

using Event = std::tuple<int, int, int>;  // kind, data 1, data 2

std::vector<Event> events_in(const std::vector<Bytes>& messages) {
  std::vector<Event> out;
  for (const Bytes& m : messages)
    if (m.size() == 3 && m[0] >= 0x80 && m[0] < 0xF0) out.emplace_back(m[0] & 0xF0, m[1], m[2]);
  return out;
}

constexpr int on = 0x90, off = 0x80, bend = 0xE0, cc = 0xB0;

class Audition_Host : public Recording_Host {
 public:
  void audition_chosen(int n, int v) override {
    note = n;
    velocity = v;
  }
  int note = -5, velocity = -5;
};

class Keyboard_Widget_Test : public Widget_Test {
 protected:
  void SetUp() override {
    Widget_Test::SetUp();
    if (IsSkipped()) return;
    window->size(940, 260);
    set_widget_host(&audition);
  }
  void TearDown() override {
    set_widget_host(&host);
    Widget_Test::TearDown();
  }
  std::vector<Event> events() { return events_in(sent_messages()); }

  // Points on the mini piano at (10, 200, 187, 50): white keys are 12 wide
  // from x 13, the keys start at y 211 and the black keys end at y 232.
  static void on_white(MiniPiano* p, int white) {
    Fl::e_x = p->x() + 3 + 12 * white + 6;
    Fl::e_y = p->y() + 40;
  }
  // Points on the big piano.
  static void on_key(Piano* p, int key) {
    const bool black = black_key[key % 12];
    Fl::e_x = p->key_x(key) + (black ? 3 : 6);
    Fl::e_y = p->y() + 11 + (black ? 10 : 28);
  }
  static int value_x(Piano* p, int v) { return p->key_x(v) + (black_key[v % 12] ? 0 : 3) + 3; }
  static void on_handle(Piano* p, int row, int item) {
    int hx = 0, hy = 0;
    ASSERT_TRUE(p->handle_box(row, item, hx, hy));
    Fl::e_x = hx + 3;
    Fl::e_y = hy + 4;
  }

  Audition_Host audition;
};

// ---- MiniPiano ---------------------------------------------------------------------

TEST_F(Keyboard_Widget_Test, MiniPianoRightClickLatchesAndReleases) {
  auto* p = add(new MiniPiano(10, 200, 187, 50));
  on_white(p, 0);  // key 48 at octave 4
  push(p, FL_RIGHT_MOUSE);
  release(p, FL_RIGHT_MOUSE);
  EXPECT_EQ(p->state(48), Key_States::latched);
  push(p, FL_RIGHT_MOUSE);
  release(p, FL_RIGHT_MOUSE);
  EXPECT_EQ(events(), (std::vector<Event>{{on, 48, 100}, {off, 48, 0}}));
  EXPECT_LE(p->state(48), 0);
}

TEST_F(Keyboard_Widget_Test, MiniPianoGlideKeepsOneNoteSounding) {
  auto* p = add(new MiniPiano(10, 200, 187, 50));
  on_white(p, 0);
  push(p);
  for (int white : {1, 2}) {
    on_white(p, white);
    drag_to(p, Fl::e_x, Fl::e_y);
  }
  EXPECT_TRUE(p->gliding());
  // The pointer leaves the keys before the button is let go: the note off is
  // still for the key that sounds.
  drag_to(p, p->x() + 150, p->y() + 2);
  release(p);
  EXPECT_FALSE(p->gliding());
  const std::vector<Event> expected = {{on, 48, 100}, {on, 50, 100}, {off, 48, 0},
                                       {on, 52, 100}, {off, 50, 0},  {off, 52, 0}};
  const std::vector<Event> got = events();
  EXPECT_EQ(got, expected);
  EXPECT_EQ(p->played_key(), -1);
}

TEST_F(Keyboard_Widget_Test, MiniPianoOctaveStaysInBounds) {
  auto* p = add(new MiniPiano(10, 200, 187, 50));
  EXPECT_EQ(p->octave(), 4);
  for (int i = 0; i < 6; ++i) p->shift_octave(-1);
  EXPECT_EQ(p->octave(), 0);
  for (int i = 0; i < 12; ++i) wheel(p, -1);  // downwards
  EXPECT_EQ(p->octave(), MiniPiano::top_octave);
  wheel(p, 1);
  EXPECT_EQ(p->octave(), 7);
  // The arrows beside the octave name.
  Fl::e_x = p->x() + p->w() / 2 - 20;
  Fl::e_y = p->y() + 4;
  push(p);
  release(p);
  EXPECT_EQ(p->octave(), 6);
  Fl::e_x = p->x() + p->w() / 2 + 20;
  push(p);
  release(p);
  EXPECT_EQ(p->octave(), 7);
  // The top octave plays keys 96-120: the last key is whole and playable.
  p->shift_octave(1);
  on_white(p, 14);
  push(p);
  release(p);
  EXPECT_EQ(events(), (std::vector<Event>{{on, 120, 100}, {off, 120, 0}}));
  EXPECT_LE(p->x() + 3 + 15 * 12, p->x() + p->w() - 3);
}

TEST_F(Keyboard_Widget_Test, MiniPianoOctaveShiftLetsTheLitKeyGo) {
  auto* p = add(new MiniPiano(10, 200, 187, 50));
  at(p);  // the middle of the keys, where the wheel turns
  p->handle(FL_MOVE);
  int lit = -1;
  for (int key = 0; key < Key_States::keys; ++key)
    if (p->state(key) == Key_States::down) lit = key;
  ASSERT_GE(lit, 0) << "the key under the pointer lights";
  wheel(p, -1);
  wheel(p, 1);
  // Nothing plays it: back at its octave the key is not shown held.
  EXPECT_LE(p->state(lit), Key_States::up);
  EXPECT_TRUE(events().empty());
}

TEST_F(Keyboard_Widget_Test, MiniPianoVelocityDragAndTheBNote) {
  auto* p = add(new MiniPiano(10, 200, 187, 50));
  Fl::e_x = p->x() + 20;
  Fl::e_y = p->y() + 4;
  push(p);
  drag_to(p, Fl::e_x + 10, Fl::e_y);
  EXPECT_EQ(p->velocity(), 110);
  drag_to(p, Fl::e_x + 100, Fl::e_y);
  EXPECT_EQ(p->velocity(), 127);
  drag_to(p, Fl::e_x - 500, Fl::e_y);
  EXPECT_EQ(p->velocity(), 0);
  drag_to(p, Fl::e_x + 64, Fl::e_y);
  release(p);
  EXPECT_EQ(p->velocity(), 64);
  EXPECT_TRUE(events().empty());
  // Middle on a key: the b key's note and velocity; on the case: velocity.
  on_white(p, 2);
  push(p, FL_MIDDLE_MOUSE);
  release(p, FL_MIDDLE_MOUSE);
  EXPECT_EQ(audition.note, 52);
  EXPECT_EQ(audition.velocity, 64);
  Fl::e_x = p->x() + 20;
  Fl::e_y = p->y() + 4;
  push(p, FL_MIDDLE_MOUSE);
  EXPECT_EQ(audition.note, -1);
  EXPECT_TRUE(events().empty());
}

TEST_F(Keyboard_Widget_Test, MiniPianoShowsOnlyItsKeysButKeepsAll) {
  auto* p = add(new MiniPiano(10, 200, 187, 50));
  p->note_state(30, 1);  // not shown at octave 4
  p->note_state(60, 2);
  EXPECT_EQ(p->state(30), 1);
  EXPECT_EQ(p->state(60), 2);
  p->release_all();
  EXPECT_EQ(p->state(60), -1);
  // Painted up at the next drawing; a loaded machine may take its time.
  for (int i = 0; i < 100 && p->state(60) != 0; ++i) {
    Fl::flush();
    Fl::wait(0.02);
  }
  EXPECT_EQ(p->state(60), 0);
}

// ---- Piano -------------------------------------------------------------------------

class Piano_Test : public Keyboard_Widget_Test {
 protected:
  void SetUp() override {
    Keyboard_Widget_Test::SetUp();
    if (IsSkipped()) return;
    p = add(new Piano(5, 60, 921, 162));
  }
  Piano* p = nullptr;
};

TEST_F(Piano_Test, MiddleClickSetsTheSelectedLayersTranspose) {
  p->select_transpose_layer(1);
  on_key(p, 60);
  push(p, FL_MIDDLE_MOUSE);
  release(p, FL_MIDDLE_MOUSE);
  EXPECT_EQ(p->transpose(1), 12);
  EXPECT_EQ(p->transpose(0), 0);
  EXPECT_EQ(sent(), (Edits{{Param::layer_select, 1}, {Param::layer_transpose, 12}}));
  EXPECT_EQ(d().images().edit_buffer()->get_value(Param::layer_transpose, 1), 12);
  // Transposes that put middle C off the keyboard are drawn without a mark.
  p->set_transposes(100, -100, 0, 0);
  Fl::flush();
}

TEST_F(Piano_Test, HighFadeDragSendsTheWidth) {
  p->set_range(Piano::key_mode, 0, 20, 0, 80, 0);
  on_handle(p, 0, Piano::high_fade);
  push(p);
  drag_to(p, value_x(p, 79), Fl::e_y);
  drag_to(p, value_x(p, 78), Fl::e_y);
  release(p);
  Edits edits = sent();
  if (!edits.empty() && edits.front() == std::make_pair(Param::layer_select, 0))
    edits.erase(edits.begin());  // the device was on another layer
  EXPECT_EQ(edits, (Edits{{Param::key_high_fade, 1}, {Param::key_high_fade, 2}}));
  EXPECT_EQ(p->range(Piano::key_mode, 0), (Piano::Range{20, 0, 80, 2}));
  EXPECT_EQ(d().images().edit_buffer()->get_value(Param::key_high_fade, 0), 2);
}

// The transpose and the range bars edit through the controls' one callback,
// yet they are no control of their own: the value displays keep what the
// control touched last showed, and the device gets every edit.
TEST_F(Piano_Test, EditsLeaveTheValueDisplaysToTheLastControl) {
  host.display->set_value(33);
  p->set_range(Piano::key_mode, 0, 20, 0, 80, 0);
  on_key(p, 60);
  push(p, FL_MIDDLE_MOUSE);
  release(p, FL_MIDDLE_MOUSE);
  on_handle(p, 0, Piano::low);
  push(p);
  drag_to(p, value_x(p, 21), Fl::e_y);
  release(p);
  EXPECT_EQ(host.display->get_value(), 33);
  EXPECT_EQ(last_widget, nullptr);
  EXPECT_EQ(d().images().edit_buffer()->get_value(Param::layer_transpose, 0), 12);
  EXPECT_EQ(d().images().edit_buffer()->get_value(Param::key_low, 0), 21);
}

struct Drag_Case {
  const char* name;
  Piano::Range start;
  int item;
  int to;  // value under the pointer at the end
  Piano::Range end;
};

const Drag_Case drag_cases[] = {
    {"low carries its fade", {20, 10, 80, 5}, Piano::low, 40, {40, 10, 80, 5}},
    {"low stops at high; the fades are squeezed", {20, 10, 80, 5}, Piano::low, 100, {80, 0, 80, 0}},
    {"high carries its fade", {20, 10, 80, 5}, Piano::high, 60, {20, 10, 60, 5}},
    {"high pushes the fade-in back", {20, 30, 80, 5}, Piano::high, 40, {20, 20, 40, 5}},
    {"high stops at low", {20, 10, 80, 5}, Piano::high, 3, {20, 0, 20, 0}},
    {"fade-in stays below high", {20, 10, 80, 5}, Piano::low_fade, 120, {20, 60, 80, 5}},
    {"fade-out stays above low", {20, 10, 80, 5}, Piano::high_fade, 0, {20, 10, 80, 60}},
    {"low reaches key 0", {20, 10, 80, 5}, Piano::low, 0, {0, 10, 80, 5}},
    {"high reaches key 127", {20, 10, 80, 5}, Piano::high, 127, {20, 10, 127, 5}},
};

TEST_F(Piano_Test, DragRules) {
  const int ids[4] = {Param::key_low, Param::key_low_fade, Param::key_high, Param::key_high_fade};
  for (const Drag_Case& c : drag_cases) {
    const int start[4] = {c.start.low, c.start.low_fade, c.start.high, c.start.high_fade};
    for (int i = 0; i < 4; ++i) d().edit_parameter(ids[i], start[i], 2);
    p->set_range(Piano::key_mode, 2, start[0], start[1], start[2], start[3]);
    sent();
    on_handle(p, 2, c.item);
    push(p);
    // Through the values on the way, as a hand would move.
    const int from = c.item == Piano::low        ? c.start.low
                     : c.item == Piano::high     ? c.start.high
                     : c.item == Piano::low_fade ? c.start.low + c.start.low_fade
                                                 : c.start.high - c.start.high_fade;
    for (int v = from; v != c.to; v += c.to > from ? 1 : -1) drag_to(p, value_x(p, v), Fl::e_y);
    drag_to(p, value_x(p, c.to), Fl::e_y);
    release(p);
    EXPECT_EQ(p->range(Piano::key_mode, 2), c.end) << c.name;
    // The device has what the piano shows.
    const int want[4] = {c.end.low, c.end.low_fade, c.end.high, c.end.high_fade};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(d().images().edit_buffer()->get_value(ids[i], 2), want[i])
          << c.name << " item " << i;
  }
}

TEST_F(Piano_Test, ArpeggiatorAndLinkRowsEditWithoutLayer) {
  d().edit_parameter(Param::key_low, 10, 3);  // the device edits layer 3 now
  sent();
  p->set_range(Piano::key_mode, 4, 30, 0, 90, 0);
  p->set_range(Piano::key_mode, 6, 0, 0, 127, 0);
  on_handle(p, 4, Piano::low);
  push(p);
  drag_to(p, value_x(p, 31), Fl::e_y);
  release(p);
  on_handle(p, 6, Piano::high);
  push(p);
  drag_to(p, value_x(p, 126), Fl::e_y);
  release(p);
  EXPECT_EQ(sent(), (Edits{{Param::arp_key_low, 31}, {Param::link1_key_high, 126}}));
  // Rows 4-7 have no fade handles and show only in key mode.
  int hx, hy;
  EXPECT_FALSE(p->handle_box(4, Piano::low_fade, hx, hy));
  p->set_mode(Piano::velocity_mode);
  EXPECT_FALSE(p->handle_box(4, Piano::low, hx, hy));
  EXPECT_TRUE(p->handle_box(3, Piano::high_fade, hx, hy));
}

TEST_F(Piano_Test, VelocityModeEditsTheVelocityRange) {
  p->set_mode(Piano::velocity_mode);
  p->set_range(Piano::velocity_mode, 1, 0, 0, 127, 0);
  on_handle(p, 1, Piano::low);
  push(p);
  drag_to(p, value_x(p, 1), Fl::e_y);
  drag_to(p, value_x(p, 2), Fl::e_y);
  release(p);
  EXPECT_EQ(sent(),
            (Edits{{Param::layer_select, 1}, {Param::velocity_low, 1}, {Param::velocity_low, 2}}));
  // No keys to play in this mode.
  on_key(p, 60);
  push(p);
  release(p);
  EXPECT_TRUE(events().empty());
}

TEST_F(Piano_Test, RangesFromTheDeviceAreClamped) {
  p->set_range(Piano::key_mode, 0, 120, 20, 127, 0);  // fade-in past 127
  EXPECT_EQ(p->range(Piano::key_mode, 0), (Piano::Range{120, 0, 127, 0}));
  p->set_range(Piano::key_mode, 1, 0, 0, 10, 30);  // fade-out below 0
  EXPECT_EQ(p->range(Piano::key_mode, 1), (Piano::Range{0, 0, 10, 0}));
  p->set_range(Piano::velocity_mode, 4, 1, 2, 3, 4);  // no such row there
  p->set_range(Piano::key_mode, 9, 1, 2, 3, 4);
  p->set_range(Piano::key_mode, 0, -999, 300, 400, -5);
  EXPECT_EQ(p->range(Piano::key_mode, 0), (Piano::Range{0, 127, 127, 0}));
}

TEST_F(Piano_Test, PlaysGlidesAndLatches) {
  on_key(p, 60);
  push(p);
  on_key(p, 61);
  drag_to(p, Fl::e_x, Fl::e_y);
  // A note of the device on the held key does not change what the user holds.
  p->note_state(61, -1);
  EXPECT_EQ(p->state(61), 1);
  drag_to(p, Fl::e_x, p->y() + 100);  // off the keys
  release(p);
  on_key(p, 64);
  push(p, FL_RIGHT_MOUSE);
  release(p, FL_RIGHT_MOUSE);
  EXPECT_EQ(events(),
            (std::vector<Event>{
                {on, 60, 100}, {on, 61, 100}, {off, 60, 0}, {off, 61, 0}, {on, 64, 100}}));
  EXPECT_EQ(p->state(64), Key_States::latched);
  // The left button on a latched key: its note off first.
  push(p);
  release(p);
  EXPECT_EQ(events(), (std::vector<Event>{{off, 64, 0}, {on, 64, 100}, {off, 64, 0}}));
}

TEST_F(Piano_Test, EditAllShowsOnlyTheFirstLayer) {
  int hx, hy;
  p->set_edit_all(true);
  EXPECT_TRUE(p->handle_box(0, Piano::low, hx, hy));
  EXPECT_FALSE(p->handle_box(1, Piano::low, hx, hy));
  EXPECT_TRUE(p->handle_box(5, Piano::low, hx, hy));
  p->set_edit_all(false);
  EXPECT_TRUE(p->handle_box(1, Piano::low, hx, hy));
}

// ---- The window's controls ---------------------------------------------------------

class Keyboard_Window_Test : public Keyboard_Widget_Test {
 protected:
  void SetUp() override {
    Keyboard_Widget_Test::SetUp();
    if (IsSkipped()) return;
    kw_window = new Double_Window(930, 205, "Keyboard & Ranges");
    kw_window->end();
    kw = std::make_unique<Keyboard_Window>(kw_window);
    kw_window->show();
    Fl::check();
  }
  void TearDown() override {
    kw.reset();
    delete kw_window;
    Keyboard_Widget_Test::TearDown();
  }
  Double_Window* kw_window = nullptr;
  std::unique_ptr<Keyboard_Window> kw;
};

TEST_F(Keyboard_Window_Test, PitchSpringsBackUnlessGrabbedWithTheRightButton) {
  Pitch_Slider* pitch = kw->pitch();
  at(pitch, 128, 10);
  push(pitch);
  drag_to(pitch, pitch->x() + 250, pitch->y() + 10);
  release(pitch);
  std::vector<Event> got = events();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got.back(), (Event{bend, 0, 64}));  // 8192
  EXPECT_EQ(std::get<0>(got.front()), bend);
  EXPECT_GT(std::get<2>(got.front()), 64);
  EXPECT_EQ(pitch->value(), Pitch_Slider::centre);

  at(pitch, 128, 10);
  push(pitch, FL_RIGHT_MOUSE);
  drag_to(pitch, pitch->x() + 30, pitch->y() + 10, FL_RIGHT_MOUSE);
  const double held = pitch->value();
  events();
  release(pitch, FL_RIGHT_MOUSE);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(pitch->value(), held);
  EXPECT_LT(held, Pitch_Slider::centre);
}

TEST_F(Keyboard_Window_Test, ModFootswitchesAndCommands) {
  kw->mod()->value(77);
  kw->mod()->do_callback();
  EXPECT_EQ(events(), (std::vector<Event>{{cc, 1, 77}}));
  // The footswitches send the controllers the multisetup assigns to them.
  for (int n = 1; n <= 3; ++n) {
    const int controller = d().images().setup()->get_value(Param::footswitch_first + n - 1, 0);
    Fl_Button* b = kw->footswitch(n);
    b->value(1);
    b->do_callback();
    b->value(0);
    b->do_callback();
    EXPECT_EQ(events(), (std::vector<Event>{{cc, controller, 127}, {cc, controller, 0}}))
        << "footswitch " << n;
  }
  kw->all_sound_off()->do_callback();
  EXPECT_EQ(events(), (std::vector<Event>{{cc, 120, 0}}));
  kw->piano()->note_state(60, 1);
  kw->all_notes_off()->do_callback();
  EXPECT_EQ(events(), (std::vector<Event>{{cc, 123, 0}}));
  // Incoming controllers move the controls and send nothing.
  kw->show_pitch(100);
  kw->show_mod(5);
  kw->show_footswitch(2, true);
  EXPECT_EQ(kw->pitch()->value(), 100);
  EXPECT_EQ(kw->mod()->value(), 5);
  EXPECT_EQ(kw->footswitch(2)->value(), 1);
  EXPECT_TRUE(events().empty());
}

TEST_F(Keyboard_Window_Test, WheelCyclesModesAndTheButtonsFollow) {
  Piano* piano = kw->piano();
  wheel(piano, -1);  // down: next
  EXPECT_EQ(piano->mode(), Piano::velocity_mode);
  EXPECT_EQ(kw->mode_button(1)->value(), 1);
  EXPECT_EQ(kw->mode_button(0)->value(), 0);
  EXPECT_FALSE(kw->transpose_button(0)->active_r());
  wheel(piano, 1);
  wheel(piano, 1);  // up twice: K, then round to R
  EXPECT_EQ(piano->mode(), Piano::realtime_mode);
  EXPECT_EQ(kw->mode_button(2)->value(), 1);
  kw->mode_button(0)->value(1);
  kw->mode_button(2)->value(0);
  kw->mode_button(0)->do_callback();
  EXPECT_EQ(piano->mode(), Piano::key_mode);
  EXPECT_TRUE(kw->transpose_button(0)->active_r());
  kw->transpose_button(3)->do_callback();
  EXPECT_EQ(piano->transpose_layer(), 3);
  // Over the range bars the tooltip names the mode the wheel turned to.
  at(piano);
  piano->handle(FL_MOVE);
  ASSERT_NE(piano->tip(), nullptr);
  EXPECT_EQ(std::string(piano->tip()),
            "Mousewheel: cycle range type\n\n1/2/3/4: Layer keyrange & key crossfade\nP: Preset "
            "arp keyrange\nM: Master arp keyrange\n1/2: Link 1/2 keyrange");
  wheel(piano, -1);
  ASSERT_NE(piano->tip(), nullptr);
  EXPECT_EQ(std::string(piano->tip()),
            "Mousewheel: cycle range type\n\n1/2/3/4: Layer velocity range & velocity crossfade");
  // Over the keys' label strip: how to play, opened right below the strip
  // wherever the piano is.
  const float delay = Fl_Tooltip::delay(), hover = Fl_Tooltip::hoverdelay();
  const int enabled = Fl_Tooltip::enabled();
  Fl_Tooltip::enable();
  Fl_Tooltip::delay(0);
  Fl_Tooltip::hoverdelay(0);
  auto strip_tip_y = [piano]() {
    at(piano, 100, 4);
    piano->handle(FL_MOVE);
    // A loaded machine may take its time to show the tooltip.
    int tip_y = -1;
    for (int i = 0; i < 200 && tip_y < 0; ++i) {
      Fl::wait(0.01);
      for (Fl_Window* win = Fl::first_window(); win; win = Fl::next_window(win))
        if (win->tooltip_window() && win->visible()) {
          for (int j = 0; j < 5; ++j) Fl::wait(0.01);  // and has settled its place
          tip_y = win->y();
        }
    }
    piano->handle(FL_LEAVE);
    Fl_Tooltip::enter_area(piano, 0, 0, 0, 0, nullptr);
    return tip_y;
  };
  strip_tip_y();  // the toolkit's first tooltip window settles its place
  const int first = strip_tip_y();
  ASSERT_GE(first, 0) << "a tooltip shows";
  at(piano, 100, 4);
  piano->handle(FL_MOVE);
  ASSERT_NE(piano->tip(), nullptr);
  EXPECT_EQ(std::string(piano->tip()), "Left: play\nRight: latch\nDrag on 'case': set velocity");
  piano->handle(FL_LEAVE);
  Fl_Tooltip::enter_area(piano, 0, 0, 0, 0, nullptr);
  piano->position(piano->x(), piano->y() + 20);
  EXPECT_EQ(strip_tip_y(), first + 20);
  piano->position(piano->x(), piano->y() - 20);
  Fl_Tooltip::delay(delay);
  Fl_Tooltip::hoverdelay(hover);
  Fl_Tooltip::enable(enabled);
}

}  // namespace
