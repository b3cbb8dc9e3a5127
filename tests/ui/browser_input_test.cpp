// Mouse, keys and wheel on the name browsers and their ROM choices.

#include "Browser_Test_Env.h"
#include "model/Param.h"

namespace {

class Browser_Input : public Browser_Env {
 protected:
  void SetUp() override {
    Browser_Env::SetUp();
    if (IsSkipped()) return;
    p = make(Param::program_select, Param::channel_rom);
    p.choice->set_value(4);
    p.browser->callback(Fired::record, &fired);
    show();
  }
  Pair p{};
  Fired fired;
};

TEST_F(Browser_Input, HoldingAnArrowKeyLoadsOnlyWhereItIsLetGo) {
  p.browser->set_value(0);
  p.browser->take_focus();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(key(p.browser, FL_KEYBOARD, FL_Down), 1);
  EXPECT_EQ(fired.count, 0);
  EXPECT_EQ(p.browser->get_value(), 10);
  EXPECT_EQ(key(p.browser, FL_KEYUP, FL_Down), 1);
  EXPECT_EQ(fired.count, 1);
  EXPECT_EQ(fired.value, 10);
  // A release without a move before it loads nothing.
  key(p.browser, FL_KEYUP, FL_Down);
  EXPECT_EQ(fired.count, 1);

  // Up skips the lines the filter hides.
  p.browser->set_filter("prog 1");
  key(p.browser, FL_KEYBOARD, FL_Up);
  key(p.browser, FL_KEYUP, FL_Up);
  EXPECT_EQ(fired.count, 2);
  EXPECT_EQ(fired.value, 1);
}

TEST_F(Browser_Input, ClickSelectsAndLoadsDragDoesNotSelect) {
  click_line(p.browser, 20);
  EXPECT_EQ(p.browser->value(), 20);
  EXPECT_EQ(fired.count, 1);
  EXPECT_EQ(fired.value, 19);
  // Pressing and dragging down the list leaves the selection where it was.
  Fl::e_state = FL_BUTTON1;
  Fl::e_y += 40;
  EXPECT_EQ(p.browser->handle(FL_DRAG), 1);
  EXPECT_EQ(p.browser->value(), 20);
  EXPECT_EQ(fired.count, 1);
  // Without COPY or SAVE a double-click is a click.
  click_line(p.browser, 30, 1);
  EXPECT_EQ(fired.count, 2);
  EXPECT_EQ(fired.value, 29);
  // The wheel scrolls the list under the pointer and selects nothing.
  p.browser->topline(1);
  Fl::check();
  const int top = p.browser->position();
  Fl::e_x = p.browser->x() + 20;
  Fl::e_y = p.browser->y() + 20;
  Fl::e_dy = 3;
  p.browser->handle(FL_MOUSEWHEEL);
  Fl::check();
  EXPECT_GT(p.browser->position(), top);
  EXPECT_EQ(p.browser->value(), 30);
  EXPECT_EQ(fired.count, 2);
}

TEST_F(Browser_Input, RomChoiceEntriesAndWheel) {
  // Instruments and riffs live only in the sound ROMs; patterns of a sound
  // ROM become selectable once their names are there.
  Pair inst = make(Param::instrument, Param::instrument_rom);
  EXPECT_EQ(inst.choice->index_of(0), -1);
  EXPECT_EQ(inst.choice->index_of(4), 0);
  EXPECT_EQ(p.choice->index_of(0), 0);
  Pair arp = make(Param::arp_pattern, Param::arp_pattern_rom);
  Fired turned;
  arp.choice->callback(Fired::record, &turned);
  arp.choice->set_value(0);
  show();
  Fl::e_x = arp.choice->x() + 5;
  Fl::e_y = arp.choice->y() + 5;
  Fl::e_dy = 1;
  EXPECT_EQ(arp.choice->handle(FL_MOUSEWHEEL), 1);
  EXPECT_EQ(arp.choice->get_rom(), 0);  // both sound ROMs still hidden
  EXPECT_EQ(turned.count, 0);
  arp.choice->show_arp_rom(2);
  arp.choice->handle(FL_MOUSEWHEEL);
  EXPECT_EQ(arp.choice->get_rom(), 2);
  EXPECT_EQ(turned.count, 1);
  EXPECT_EQ(turned.value, 2);
  EXPECT_EQ(host.last(), "pattern edit 1027 off");
  EXPECT_EQ(arp.browser->loaded_rom(), 2);
  arp.choice->handle(FL_MOUSEWHEEL);  // wraps to the user bank
  EXPECT_EQ(arp.choice->get_rom(), 0);
  EXPECT_EQ(host.last(), "pattern edit 1027 on");
  Fl::e_dy = -1;
  arp.choice->handle(FL_MOUSEWHEEL);  // and back
  EXPECT_EQ(arp.choice->get_rom(), 2);

  arp.choice->clear_roms();
  EXPECT_EQ(arp.choice->get_rom(), -1);
  EXPECT_EQ(arp.choice->get_value(), Param::absent);
}

}  // namespace
