/*
 * Checks the multisetup image: where its parameters sit, how values and name characters are
 * written, and which controls are fed when it is shown. The fixture builds raw bytes from a length
 * and a list of block counts, and the tests probe a Multisetup_Dump made from them. The show test
 * also binds fake widgets, which must be in the widget table before show() runs, and then reads
 * the push counts.
 */
#include <gtest/gtest.h>

#include "model/Param.h"
#include "tests/model/Model_Fixture.h"

namespace {

class Multisetup_Test : public Model_Test {
 protected:
  Multisetup_Dump make(int length, const std::vector<int>& k = typical_counts) {
    bytes = make_multisetup(length, k);
    return Multisetup_Dump(length, bytes.data());
  }
  std::vector<uint8_t> bytes;
};

TEST_F(Multisetup_Test, SlotsFollowTheHeaderCounts) {
  // k0 = 20, k1 = 27, k2 = 16, k3 = 24, k4 = 0, k6 = 12.
  Multisetup_Dump m = make(700);
  // A slot is two bytes and slot 0 starts at byte 36, so 385, the first id behind the k0 = 20
  // slots, sits at 36 + 2 * 20 = 76, and 513 at 36 + 2 * (20 + 27) = 130. The absent ids 261 to
  // 263 take no slot: 264 follows 260 directly. Between 386 at 78 and 391 at 82 one slot stays
  // free.
  struct {
    int id, channel, offset;
  } cases[] = {{257, 0, 36},
               {260, 0, 42},
               {264, 0, 44},
               {269, 0, 54},
               {271, 0, 58},
               {278, 0, 72},
               {385, 0, 76},
               {386, 0, 78},
               {391, 0, 82},
               {414, 0, 128},
               {513, 0, 130},
               {528, 0, 160},
               {641, 0, 162},
               {661, 0, 202},
               {139, 0, 204},
               {141, 0, 208},
               {142, 0, 20},
               {157, 0, 35},
               {388, 0, 74},
               // Channel c: k0 + k1 + k2 + k3 + k4 + 12c + id - 130.
               {130, 0, 36 + 2 * 87},
               {131, 4, 36 + 2 * (87 + 4 * 12 + 1)},
               {138, 15, 36 + 2 * (87 + 180 + 8)},
               // Not part of the image.
               {136, 0, 0},
               {261, 0, 0},
               {262, 0, 0},
               {263, 0, 0},
               {270, 0, 0},
               {387, 0, 0},
               {389, 0, 0},
               {390, 0, 0},
               {131, 16, 0},
               {131, -1, 0},
               {784, 0, 0},
               {899, 0, 0}};
  for (auto c : cases) {
    EXPECT_EQ(m.offset_of(c.id, c.channel), c.offset) << c.id << " channel " << c.channel;
    // Offset 0 means absent, and reading gives -999. Channels 16 and -1 count as absent, so they
    // do not read a neighbouring slot.
    if (c.offset == 0) {
      EXPECT_EQ(m.get_value(c.id, c.channel), -999) << c.id;
    }
  }
}

// The border lies between 689 and 690 bytes. Both images have the same counts, so the length alone
// decides whether 411 to 414 exist.
TEST_F(Multisetup_Test, LongFormHoldsFourMoreMidiSettings) {
  std::vector<int> k = {20, 27, 16, 24, 0, 0, 12};
  Multisetup_Dump short_one = make(689, k);
  Multisetup_Dump long_one = make(690, k);
  EXPECT_EQ(short_one.long_form(), 0);
  EXPECT_EQ(long_one.long_form(), 4);
  for (int id = 411; id <= 414; ++id) {
    EXPECT_EQ(short_one.get_value(id, 0), -999) << id;
    EXPECT_EQ(long_one.get_value(id, 0), 0) << id;
  }
  EXPECT_EQ(short_one.get_value(410, 0), 0);
  // A parameter's low byte must lie before the last two bytes of the image.
  Multisetup_Dump small = make(208, k);
  EXPECT_EQ(small.get_value(140, 0), -999);  // offset 206
  EXPECT_EQ(small.get_value(139, 0), 0);     // offset 204
}

TEST_F(Multisetup_Test, ValuesNamesAndTheSetupNumber) {
  Multisetup_Dump m = make(700);
  // The result is 1 for a change and 0 when the value is there already. -1 fills both 7-bit
  // groups, low one first at byte 206.
  EXPECT_EQ(m.set_value(140, -1, 0), 1);
  EXPECT_EQ(m.bytes()[206], 0x7F);
  EXPECT_EQ(m.bytes()[207], 0x7F);
  EXPECT_EQ(m.get_value(140, 0), -1);
  EXPECT_EQ(m.set_value(140, -1, 0), 0);
  EXPECT_EQ(m.set_value(131, 100, 4), 1);
  EXPECT_EQ(m.get_value(131, 4), 100);
  EXPECT_EQ(m.get_value(131, 3), 0);
  // Name characters are single bytes; the byte after stays.
  EXPECT_EQ(m.set_value(142, 'X', 0), 1);
  EXPECT_EQ(m.bytes()[20], 'X');
  EXPECT_EQ(m.bytes()[21], 0);
  EXPECT_EQ(m.get_value(142, 0), 'X');
  // The setup number is stored but reports no change.
  EXPECT_EQ(m.set_value(388, 9, 0), 0);
  EXPECT_EQ(m.bytes()[74], 9);
  EXPECT_EQ(m.get_value(388, 0), 9);
  Multisetup_Dump none(0, nullptr);
  EXPECT_EQ(none.get_value(257, 0), -999);
  EXPECT_EQ(none.set_value(257, 1, 0), 0);
}

TEST_F(Multisetup_Test, SmallFirstCountOverlapsTheNumberAndIsKept) {
  Multisetup_Dump fine = make(700);
  EXPECT_TRUE(host.log.empty());
  fine.note_overlap();
  EXPECT_FALSE(fine.overlaps_number());
  EXPECT_TRUE(host.log.empty());
  // With k0 = 19 the second block starts at 36 + 2 * 19 = 74, the fixed place of the setup number.
  Multisetup_Dump m = make(700, {19, 27, 16, 24, 0, 0, 12});
  EXPECT_TRUE(m.overlaps_number());
  m.note_overlap();
  ASSERT_EQ(host.log.size(), 1u);
  EXPECT_NE(host.log[0].find("overlap"), std::string::npos);
  // The slot formula decides: 385 shares byte 74 with the setup number.
  EXPECT_EQ(m.offset_of(385, 0), 74);
  m.set_value(385, 2, 0);
  EXPECT_EQ(m.get_value(385, 0), 2);
  EXPECT_EQ(m.get_value(388, 0), 2);
}

TEST_F(Multisetup_Test, CleanNameBlanksWhatCannotBeShown) {
  // Sixteen characters and the terminating zero. Shorter text is padded with blanks and longer
  // text is cut; the result is true where the tab was replaced and false where the text was only
  // cut.
  char out[17];
  EXPECT_TRUE(Multisetup_Dump::clean_name("Live\tSet", out));
  EXPECT_STREQ(out, "Live Set        ");
  EXPECT_FALSE(Multisetup_Dump::clean_name("A very long name indeed", out));
  EXPECT_STREQ(out, "A very long name");
}

class Multisetup_Show_Test : public Multisetup_Test {
 protected:
  void bind(int first, int last) {
    for (int id = first; id <= last; ++id) {
      widgets.push_back(std::make_unique<Fake_Widget>(&order));
      widgets.back()->set_id(id, 0);
    }
  }
  int pushes(int id) { return static_cast<Fake_Widget*>(widget_table.at(id, 0))->pushes; }
  // The widgets hold a pointer to this list. Members are destroyed in reverse order of
  // declaration, so it must stand before them.
  std::vector<std::pair<int, int>> order;
  std::vector<std::unique_ptr<Fake_Widget>> widgets;
};

TEST_F(Multisetup_Show_Test, PatternRomFirstAndMasterEffectsOnlyWhenTheyApply) {
  bind(130, 787);
  Multisetup_Dump m = make(700);
  m.set_value(385, 1, 0);
  m.set_value(140, -1, 0);
  m.set_value(656, 96, 0);
  m.show();
  EXPECT_EQ(host.midi_mode, 1);
  EXPECT_EQ(host.fx_channel, -1);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front().first, 660);
  EXPECT_EQ(pushes(660), 1);
  EXPECT_EQ(pushes(140), 0);  // only in multi mode
  EXPECT_EQ(pushes(141), 1);
  EXPECT_EQ(pushes(131), 0);  // channel controls are the channel selection's
  EXPECT_EQ(pushes(513), 0);
  EXPECT_EQ(pushes(787), 1);
  EXPECT_EQ(static_cast<Fake_Widget*>(widget_table.at(387, 0))->value, -999);
  EXPECT_TRUE(rec.called("set_keyboard_range(0,5,0,0,96,0)"));

  // Push counts add up over the calls of show(). 513 and 528 get their first push here because the
  // mode is 2 and 140 is still -1.
  m.set_value(385, 2, 0);
  m.show();
  EXPECT_EQ(pushes(140), 1);
  EXPECT_EQ(pushes(513), 1);
  EXPECT_EQ(pushes(528), 1);
  // With 140 at 2, this third show() leaves 513 out and its count stays at 1.
  m.set_value(140, 2, 0);
  m.show();
  EXPECT_EQ(pushes(513), 1);
}

}  // namespace
