// The shared parameter callback: the value display, the "Dismiss changes?"
// question of the selectors, the target mode of the program panel, and
// right-click revert across the control classes.

#include <FL/Fl_Radio_Button.H>

#include "Widget_Rig.h"
#include "app/Config_Store.h"
#include "model/Multisetup_Dump.h"
#include "model/Program_Dump.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Counter.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/Slider.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/Value_Output.h"

namespace {

class Callback_Test : public Widget_Test {
 protected:
  Fl_Knob* knob(int id, int layer, int lo, int hi) {
    auto* k = new Fl_Knob(100, 100, 60, 60);
    k->bounds(lo, hi);
    k->set_id(id, layer);
    return add(k);
  }
  // Types text into the value display and presses Enter.
  void type(const char* text) {
    host.display->input.value(text);
    key(host.display, FL_Enter);
  }
  Group* channel_buttons() {
    auto* g = new Group(10, 400, 320, 20);
    for (int i = 0; i < 16; ++i) new Fl_Radio_Button(10 + 20 * i, 400, 20, 20);
    g->end();
    g->set_id(Param::channel_select, 0);
    return add(g);
  }
  // A program was edited and the preferences ask before edits are dropped.
  void make_unsaved_changes() {
    cfg->set(Option::confirm_dismiss, 1);
    const int v = d().images().edit_buffer()->get_value(Param::chorus, 0);
    d().edit_parameter(Param::chorus, v == 5 ? 6 : 5, 0);
    sent();
  }
};

TEST_F(Callback_Test, ValueDisplayEditsTheControlTouchedLast) {
  // Nothing touched yet: typing does nothing.
  type("33");
  EXPECT_TRUE(sent().empty());

  Fl_Knob* k = knob(Param::chorus, 2, 0, 100);
  k->set_value(50);
  wheel(k, 1);
  sent();
  ASSERT_EQ(last_widget, k);
  // Above the maximum: the maximum is sent and shown.
  type("250");
  EXPECT_EQ(host.display->get_value(), 100);
  EXPECT_EQ(k->get_value(), 100);
  EXPECT_EQ(sent(), (Edits{{Param::chorus, 100}}));
  EXPECT_EQ(host.formatted->id, Param::chorus);
  EXPECT_EQ(host.formatted->layer, 2);
  EXPECT_EQ(host.formatted->value(), 100);
  // Enter selected what was taken, so the next typing replaces it.
  EXPECT_EQ(host.display->input.mark(), 0);
  // Something that is no number is not taken.
  type("loud");
  EXPECT_STREQ(host.display->input.value(), "100");
  EXPECT_TRUE(sent().empty());

  // The control's own mapping decides what is sent: the tempo controller
  // list has no entry for 0, which shows (and is sent) as 1.
  auto* tempo = new Choice(200, 200, 150, 25);
  for (const char* item : {"Pitch Wheel", "Mono Pressure", "Off", "Ctrl 1", "Ctrl 2", "Ctrl 3"})
    tempo->add(item);
  tempo->set_id(Param::tempo_ctrl_up, Param::no_layer);
  add(tempo);
  tempo->set_value(-3);
  wheel(tempo, -3);  // three notches down: Ctrl 1
  EXPECT_EQ(sent(), (Edits{{Param::tempo_ctrl_up, 1}}));
  type("3");
  EXPECT_EQ(sent(), (Edits{{Param::tempo_ctrl_up, 3}}));
  type("0");
  EXPECT_EQ(host.display->get_value(), 1);
  EXPECT_EQ(sent(), (Edits{{Param::tempo_ctrl_up, 1}}));

  // The layer volume reports -999 after set_value; the display still sends.
  auto* volume = add(new Slider(400, 100, 30, 200));
  volume->set_id(Param::layer_volume, 0);
  volume->set_value(-20);
  volume->handle(FL_FOCUS);
  ASSERT_EQ(last_widget, volume);
  type("-3");
  EXPECT_EQ(sent(), (Edits{{898, 0}, {Param::layer_volume, -3}}));
  EXPECT_EQ(volume->shown_value(), -3);
}

// "&DR" down: typing is taken with Enter only; up: every keystroke is.
TEST_F(Callback_Test, ValueDisplayTakesChangesOnEnterOrAtOnce) {
  Fl_Knob* k = knob(Param::chorus, 0, 0, 100);
  k->set_value(10);
  wheel(k, 1);
  sent();
  auto type_digit = [this](const char* digit) {
    Fl::e_keysym = digit[0];
    Fl::e_state = 0;
    Fl::e_text = const_cast<char*>(digit);
    Fl::e_length = 1;
    host.display->handle(FL_KEYBOARD);
  };
  host.display->input.take_focus();
  host.display->take_on_release(true);
  host.display->input.value("");
  type_digit("4");
  type_digit("2");
  EXPECT_TRUE(sent().empty());
  key(host.display, FL_Enter);
  EXPECT_EQ(sent(), (Edits{{Param::chorus, 42}}));

  host.display->take_on_release(false);
  host.display->input.value("");
  type_digit("7");
  EXPECT_EQ(sent(), (Edits{{Param::chorus, 7}}));
}

TEST_F(Callback_Test, CancelledDismissPutsTheChannelBack) {
  Group* channels = channel_buttons();
  const int channel = d().channel().basic_channel();
  channels->set_value(channel);
  make_unsaved_changes();
  const int other = (channel + 1) % 16;

  env.rec.answers = {0};  // "Cancel"
  static_cast<Fl_Button*>(channels->child(other))->setonly();
  channels->do_callback();
  EXPECT_TRUE(env.rec.called("choice(Dismiss changes?|Cancel|Dismiss|Save)"));
  EXPECT_EQ(channels->get_value(), channel);
  EXPECT_EQ(d().channel().basic_channel(), channel);
  EXPECT_TRUE(host.called("after_dismiss_cancel(129)"));
  EXPECT_TRUE(sent().empty());

  // The value display selecting a channel asks the same (the channel
  // buttons were the control touched last).
  set_last_widget(channels);
  host.display->set_range(0, 15);
  env.rec.calls.clear();
  env.rec.answers = {0};
  type(std::to_string(other).c_str());
  EXPECT_TRUE(env.rec.called("choice(Dismiss changes?|Cancel|Dismiss|Save)"));
  EXPECT_EQ(channels->get_value(), channel);
  EXPECT_EQ(host.display->get_value(), channel);
  EXPECT_TRUE(sent().empty());

  // "Dismiss" goes on to select it.
  env.rec.answers = {1};
  type(std::to_string(other).c_str());
  EXPECT_EQ(d().channel().basic_channel(), other);
  EXPECT_EQ(channels->get_value(), other);
}

TEST_F(Callback_Test, ProgramChoiceInTargetModeOnlyShows) {
  // A counter stands in for the program browser.
  auto* program = new Counter(10, 300, 150, 25);
  program->bounds(0, 1023);
  program->set_id(Param::program_select, 0);
  add(program);
  program->set_value(
      d().images().setup()->get_value(Param::channel_program, d().channel().basic_channel()));
  make_unsaved_changes();
  host.target_mode = true;
  wheel(program, 1);
  EXPECT_EQ(host.display->get_value(), program->get_value());
  EXPECT_EQ(host.formatted->id, Param::program_select);
  EXPECT_FALSE(env.rec.called("choice(Dismiss changes?|Cancel|Dismiss|Save)"));
  const auto messages = sent_messages();
  for (const Bytes& m : messages) EXPECT_FALSE(m[0] >= 0xB0 && m[0] < 0xD0) << "program change";
}

// Right-click puts back the revert copy's value and sends it, for every
// class; the value display reverts the control it edits.
TEST_F(Callback_Test, RightClickRevertsEachClass) {
  struct Case {
    Fl_Widget* w;
    PWid* p;
    int id, layer, changed;
  };
  auto* counter = new Counter(10, 200, 120, 25);
  counter->bounds(0, 127);
  counter->set_id(Param::layer_transpose, 1);
  auto* spinner = new Spinner(150, 200, 80, 25);
  spinner->Fl_Spinner::range(-99, 99);
  spinner->set_id(Param::link1_transpose, 0);
  auto* output = new Value_Output(250, 200, 60, 25);
  output->bounds(-100, 100);
  output->set_id(Param::layer_cord_first + 2, 3);
  auto* button = new Button(320, 200, 60, 25, "Sync");
  button->type(FL_TOGGLE_BUTTON);
  button->set_id(Param::lfo1_sync, 2);
  auto* group = new Group(400, 200, 120, 25);
  for (int i = 0; i < 4; ++i) new Fl_Radio_Button(400 + 30 * i, 200, 30, 25);
  group->end();
  group->set_id(Param::layer_submix, 1);
  auto* slider = new Slider(550, 100, 30, 150);
  slider->bounds(127, 0);
  slider->set_id(Param::filter_q, 0);
  const Case cases[] = {
      {counter, counter, Param::layer_transpose, 1, 0},
      {spinner, spinner, Param::link1_transpose, 0, 0},
      {output, output, Param::layer_cord_first + 2, 3, 0},
      {button, button, Param::lfo1_sync, 2, 0},
      {group, group, Param::layer_submix, 1, 0},
      {slider, slider, Param::filter_q, 0, 0},
  };
  for (const Case& c : cases) {
    add(c.w);
    SCOPED_TRACE(c.id);
    const int original = d().images().revert_copy()->get_value(c.id, c.layer);
    const int edited = original == 1 ? 0 : 1;
    c.p->set_value(edited);
    d().edit_parameter(c.id, edited, c.layer);
    sent();
    EXPECT_EQ(right_click(c.w), 1);
    EXPECT_EQ(c.p->get_value(), original);
    EXPECT_EQ(d().images().edit_buffer()->get_value(c.id, c.layer), original);
    const Edits edits = sent();
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(edits.back(), std::make_pair(c.id, original));
  }

  // The value display reverts the parameter of the control touched last.
  wheel(counter, 5);
  sent();
  ASSERT_EQ(last_widget, counter);
  const int original = d().images().revert_copy()->get_value(Param::layer_transpose, 1);
  EXPECT_EQ(right_click(host.display), 1);
  EXPECT_EQ(counter->get_value(), original);
  EXPECT_EQ(host.display->get_value(), original);
  EXPECT_EQ(sent().back(), std::make_pair(int(Param::layer_transpose), original));

  // Without a revert copy nothing changes and the click is still taken.
  d().images().set_revert_copy(nullptr);
  wheel(counter, 1);
  sent();
  const int now = counter->get_value();
  EXPECT_EQ(right_click(counter), 1);
  EXPECT_EQ(counter->get_value(), now);
  EXPECT_TRUE(sent().empty());
}

}  // namespace
