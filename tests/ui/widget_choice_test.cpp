// Lists, radio groups, switches and outputs: value <-> entry mappings, the
// wheel, patchcord menus, double-click toggles and "no value".

#include <FL/Fl_Radio_Button.H>

#include <cstring>

#include "Widget_Rig.h"
#include "model/Filter_Types.h"
#include "model/Patchcord_Lists.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Choice.h"
#include "ui/widgets/Counter.h"
#include "ui/widgets/Fixed_Button.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/Input.h"
#include "ui/widgets/PCS_Choice.h"
#include "ui/widgets/PPCD_Choice.h"
#include "ui/widgets/Value_Output.h"

namespace {

// The helpers build a control, fill it with its entries or buttons, bind it with set_id() and pass
// it to add(). The tests then compare three views of it: the parameter value, the menu position or
// pressed button, and the edits sent. Since sent() also empties the record, a test calls it to
// discard edits it does not want to see later.
class Choice_Test : public Widget_Test {
 protected:
  Choice* choice(int id, int layer, int items) {
    auto* c = new Choice(10, 100, 200, 25);
    for (int i = 0; i < items; ++i) c->add(("item " + std::to_string(i)).c_str());
    c->set_id(id, layer);
    return add(c);
  }
  Choice* filter_choice(int layer) {
    auto* c = new Choice(10, 150, 250, 25);
    // Submenu titles and end marks take up menu positions as well, so a position in this menu is
    // not an index into filter_types.
    for (const Filter_Type& f : filter_types) c->add(f.text, 0, nullptr, nullptr, 0);
    c->set_id(Param::filter_type, layer);
    return add(c);
  }
  Group* group(int id, int buttons) {
    auto* g = new Group(10, 200, 30 * buttons, 25);
    for (int i = 0; i < buttons; ++i) new Fl_Radio_Button(10 + 30 * i, 200, 30, 25);
    g->end();
    g->set_id(id, 0);
    return add(g);
  }
  // With nothing selected mvalue() is null, and an empty text is returned in its place so that
  // string comparisons stay valid.
  static const char* shown_text(Fl_Choice* c) { return c->mvalue() ? c->mvalue()->label() : ""; }
};

TEST_F(Choice_Test, RangesAndEntriesByParameter) {
  struct Case {
    int id;
    int min, max;
    int value, index, read_back;
  };
  // Most lists map a value to its distance from the minimum: the FX channel's -1 is position 0,
  // and 15 for the LFO shape is position 16. The tempo controllers have no entry for 0, so -3 to
  // -1 take positions 0 to 2 and 1 takes position 3. A 0 therefore lands on position 3 and reads
  // back as 1, and 31 sits at 33 instead of 34.
  const Case cases[] = {
      {Param::fx_channel, -1, 15, -1, 0, -1},
      {Param::lfo1_shape, -1, 15, 15, 16, 15},
      {Param::midi_mode, 0, 2, 2, 2, 2},
      {Param::tempo_ctrl_up, -3, 31, -3, 0, -3},
      {Param::tempo_ctrl_down, -3, 31, 0, 3, 1},
      {Param::tempo_ctrl_down, -3, 31, 1, 3, 1},
      {Param::tempo_ctrl_up, -3, 31, 31, 33, 31},
      {Param::master_fx_a_type, 1, 44, 1, 0, 1},
      {Param::master_fx_b_type, 1, 32, 32, 31, 32},
      {Param::fx_a_type, 0, 44, 0, 0, 0},
      {Param::fx_b_type, 0, 32, 32, 32, 32},
      {Param::assign_group, 0, 23, 23, 23, 23},
      {Param::velocity_curve, 0, 13, 99, -1, 0},  // not in the list: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id * 100 + c.value);
    Choice* ch = choice(c.id, 0, 40);
    // Starting from the first entry gives the unlisted value a known position that it has to leave
    // alone.
    ch->value(0);
    EXPECT_EQ(ch->get_range()->min, c.min);
    EXPECT_EQ(ch->get_range()->max, c.max);
    ch->set_value(c.value);
    EXPECT_EQ(ch->value(), c.index < 0 ? 0 : c.index);
    EXPECT_EQ(ch->get_value(), c.read_back);
  }
}

TEST_F(Choice_Test, FilterTypesWheelOverSubmenusAndTellTheLayer) {
  Choice* c = filter_choice(2);
  c->set_value(filter_off);
  EXPECT_STREQ(shown_text(c), "Off");
  EXPECT_STREQ(c->tooltip(), find_filter_type(filter_off)->description);
  // The first argument is the layer the control was bound to, the second is 1 while the filter is
  // off and 0 for any other type.
  EXPECT_TRUE(host.called("filter_off(2,1)"));
  // Down from "Off" skips the "Lowpass" title; up from the first entry wraps
  // to the last entry, past the end of the last submenu.
  wheel(c, -1);
  EXPECT_EQ(c->get_value(), filter_types[1].id);
  EXPECT_TRUE(host.called("filter_off(2,0)"));
  // The first notch returns from the second type to "Off", the second one wraps round to the end
  // of the list.
  wheel(c, 1);
  wheel(c, 1);
  EXPECT_EQ(c->get_value(), filter_types[filter_type_count - 1].id);
  EXPECT_EQ(sent().back(), std::make_pair(int(Param::filter_type), c->get_value()));
  // With five steps more than there are types, the wheel goes right round and past the wrap, and
  // must not stop on a submenu title or end mark on the way.
  for (int i = 0; i < filter_type_count + 5; ++i) {
    wheel(c, -1);
    ASSERT_TRUE(c->selectable(c->value())) << i;
  }
}

TEST_F(Choice_Test, PatchcordSourcesFollowTheProgramAndMarkUnknownValues) {
  auto* source = new PCS_Choice(10, 100, 250, 25);
  source->set_id(Param::layer_cord_first, 1);
  add(source);
  const int extra = d().images().edit_buffer()->extension();
  const Id_Text_List& all = cord_list(Cord_List::layer_source);
  source->set_value(all.entries[5].id);  // fills the menu first
  int entries = 0;
  // Only entries that can be chosen are counted; the last item is the menu's terminator and is
  // left out.
  for (int i = 0; i < source->size() - 1; ++i) entries += source->selectable(i);
  EXPECT_EQ(entries, 74 + extra);
  EXPECT_EQ(source->get_value(), all.entries[5].id);

  // A value outside the list gets an entry of its own, so it is displayed and read back unchanged
  // instead of turning into some listed source.
  source->set_value(123);
  EXPECT_STREQ(shown_text(source), "? 123");
  EXPECT_EQ(source->get_value(), 123);
  source->set_value(0);
  EXPECT_STREQ(shown_text(source), "Off");
  // The extra entry must go once a listed value is shown, or unknown values would pile up in the
  // menu. Items such as end marks may have no label, hence the test before strcmp().
  for (int i = 0; i < source->size() - 1; ++i)
    EXPECT_FALSE(source->menu()[i].label() && std::strcmp(source->menu()[i].label(), "? 123") == 0);

  // The Audity 2000 routes program cords to "Off" and the effect sends only.
  d().identity().set_member(2);
  auto* dest = new PPCD_Choice(10, 150, 250, 25);
  dest->set_id(Param::program_cord_first + 1, 0);
  add(dest);
  dest->set_value(0);
  entries = 0;
  for (int i = 0; i < dest->size() - 1; ++i) entries += dest->selectable(i);
  EXPECT_EQ(entries, 9);
}

TEST_F(Choice_Test, RadioGroupsRangesAndOffsets) {
  struct Case {
    int id, buttons;
    int min, max;
    int value, pressed;  // pressed -1: nothing changes
  };
  // The button pressed is the value minus the minimum: for a range of -1 to 3, the value 3 presses
  // button 4. The 7 for the submix lies outside 0 to 3 and must change nothing.
  const Case cases[] = {
      {Param::tempo_offset, 3, -1, 1, -1, 0}, {Param::tempo_offset, 3, -1, 1, 1, 2},
      {Param::channel_mix, 5, -1, 3, -1, 0},  {Param::channel_mix, 5, -1, 3, 3, 4},
      {Param::channel_arp, 4, -2, 1, -2, 0},  {Param::arp_pattern_speed, 5, -2, 2, 2, 4},
      {Param::layer_submix, 4, 0, 3, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id * 100 + c.value);
    Group* g = group(c.id, c.buttons);
    // This presses button 1 first, which no case expects, so every expected press is a real
    // change.
    g->set_value(c.min + 1);
    const int before = g->get_value();
    EXPECT_EQ(g->get_range()->min, c.min);
    EXPECT_EQ(g->get_range()->max, c.max);
    g->set_value(c.value);
    if (c.pressed < 0) {
      EXPECT_EQ(g->get_value(), before);
    } else {
      EXPECT_EQ(static_cast<Fl_Button*>(g->child(c.pressed))->value(), 1);
      EXPECT_EQ(g->get_value(), c.value);
    }
  }
  // A press on a button is an edit of the group's parameter.
  Group* offset = group(Param::tempo_offset, 3);
  // The group starts at 0 or 1, so pressing the first button, which stands for -1, is always a
  // change.
  offset->set_value(d().images().edit_buffer()->get_value(Param::tempo_offset, 0) == 1 ? 0 : 1);
  Fl_Widget* minus = offset->child(0);
  at(minus);
  push(minus);
  release(minus);
  EXPECT_EQ(sent().back(), std::make_pair(int(Param::tempo_offset), -1));
}

TEST_F(Choice_Test, InvertedSwitches) {
  for (int id : {Param::fx_bypass, Param::master_arp_sync, Param::arp_sync, Param::lfo1_sync,
                 Param::lfo2_sync, Param::channel_midi_enable}) {
    SCOPED_TRACE(id);
    auto* b = add(new Button(10, 250, 60, 25, "b"));
    b->type(FL_TOGGLE_BUTTON);
    b->set_id(id, 0);
    // An inverted switch is down when its parameter is 0. value() is the position of the button
    // while get_value() is the parameter, so after set_value(1) an inverted one is up and still
    // reads 1.
    const bool inverted = id != Param::channel_midi_enable;
    b->set_value(0);
    EXPECT_EQ(b->value(), inverted ? 1 : 0);
    b->set_value(1);
    EXPECT_EQ(b->value(), inverted ? 0 : 1);
    EXPECT_EQ(b->get_value(), 1);
  }
  EXPECT_TRUE(host.called("fx_bypass_shown(1)"));
  EXPECT_TRUE(host.called("fx_bypass_shown(0)"));
}

TEST_F(Choice_Test, CordAmountWheelWrapsAndDoubleClickToggles) {
  auto* amount = new Value_Output(10, 300, 60, 25);
  amount->bounds(-100, 100);
  amount->set_id(Param::layer_cord_first + 5, 0);
  add(amount);
  amount->set_value(100);
  // One notch beyond either end comes out at the other: 100 goes to -100, and a notch down returns
  // to 100.
  wheel(amount, 1);
  EXPECT_EQ(amount->get_value(), -100);
  wheel(amount, -1);
  EXPECT_EQ(amount->get_value(), 100);
  // The wheel's edits are dropped here so that the check below sees only those of the double
  // clicks.
  sent();

  at(amount);
  push(amount, FL_LEFT_MOUSE, 1);
  EXPECT_EQ(amount->get_value(), 0);
  push(amount, FL_LEFT_MOUSE, 1);
  EXPECT_EQ(amount->get_value(), 100);
  EXPECT_EQ(sent(), (Edits{{Param::layer_cord_first + 5, 0}, {Param::layer_cord_first + 5, 100}}));
  // Another program shown: the remembered amount is forgotten.
  push(amount, FL_LEFT_MOUSE, 1);
  // Even the value already displayed counts as a new program's: the double click after it must
  // leave 0 and not bring back the 100.
  amount->set_value(0);
  push(amount, FL_LEFT_MOUSE, 1);
  EXPECT_EQ(amount->get_value(), 0);
}

// A control given "no value" shows nothing rather than some value.
TEST_F(Choice_Test, NoValueShowsBlank) {
  char text[128];
  auto* amount = add(new Value_Output(10, 300, 60, 25));
  amount->set_id(Param::program_cord_first + 2, 0);
  amount->set_value(Param::absent);
  // A length of 0 means that no text was written, so the buffer is not read.
  EXPECT_EQ(amount->format(text), 0);
  auto* counter = add(new Counter(100, 300, 100, 25));
  counter->set_id(Param::arp_post_delay, 0);
  counter->set_value(Param::absent);
  EXPECT_EQ(counter->format(text), 0);
  Choice* c = choice(Param::solo_mode, 0, 9);
  // An entry is selected first, so that the blank afterwards is the work of the absent value and
  // not the initial state.
  c->set_value(3);
  c->set_value(Param::absent);
  EXPECT_EQ(c->mvalue(), nullptr);
  host.display->set_value(Param::absent);
  EXPECT_STREQ(host.display->input.value(), "");
}

TEST_F(Choice_Test, FilterFrequencyTextUsesTheLayersOwnFilterType) {
  Choice* layer0 = filter_choice(0);
  Choice* layer1 = filter_choice(1);
  // Both layers are given the same frequency of 255 below, so only their filter types can make the
  // texts differ.
  layer0->set_value(1);    // a low-pass: frequency in Hz
  layer1->set_value(127);  // off: the bare number
  char text[128];
  host.formatted->show(Param::filter_frequency, 0, 255);
  host.formatted->format(text);
  EXPECT_STREQ(text, "20000 Hz");
  host.formatted->show(Param::filter_frequency, 1, 255);
  host.formatted->format(text);
  EXPECT_STREQ(text, "255");
}

TEST_F(Choice_Test, TextFieldEnterSelectsUpToTheCursor) {
  auto* name = add(new Input(10, 350, 200, 25, nullptr, 12));
  name->value("Grand Piano");
  // With one argument position() moves cursor and mark to 5. Enter then moves just the mark to 0,
  // which selects "Grand" and leaves the cursor where it was.
  name->position(5);
  EXPECT_EQ(key(name, FL_Enter), 1);
  EXPECT_EQ(name->position(), 5);
  EXPECT_EQ(name->mark(), 0);
  EXPECT_EQ(name->maximum_size(), 12);

  auto* b = add(new Fixed_Button(300, 350, 60, 25, "hold"));
  at(b);
  push(b);
  // The pointer leaves the button while the mouse is held. An ordinary toolkit button would come
  // up again at this point; this one has to stay down until the release.
  drag_to(b, 0, 0);
  EXPECT_EQ(b->value(), 1);
  release(b);
}

}  // namespace
