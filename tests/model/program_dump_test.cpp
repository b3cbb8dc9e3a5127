#include <gtest/gtest.h>

#include <algorithm>

#include "model/Param.h"
#include "model/Program_File.h"
#include "tests/model/Model_Fixture.h"

namespace {

class Program_Dump_Test : public Model_Test {};

struct Offset_Case {
  int length;
  int id;
  int layer;
  int offset;  // 0: absent
};

// Offsets worked out by hand from the slot table and the packet layout
// (P = 255: 244 payload bytes per packet, payload of packet n at 36 + 255n + 9).
const Offset_Case offset_cases[] = {
    // Standard form (1607 bytes).
    {1607, 899, 0, 45},     // first name character
    {1607, 914, 0, 60},     // last name character
    {1607, 915, 0, 61},     // slot 16 follows the name directly
    {1607, 966, 0, 163},    // last program patchcord amount
    {1607, 967, 0, 0},      // extension only in the long form
    {1607, 1025, 0, 165},   // slot 68
    {1607, 1043, 0, 201},   // slot 86
    {1607, 1153, 0, 203},   // slot 87
    {1607, 1300, 2, 273},   // slot 122: the layer argument is ignored
    {1607, 1409, 0, 275},   // layer 0 starts at slot 123, stream 230
    {1607, 1416, 0, 300},   // stream 244: first payload byte of packet 1
    {1607, 1409, 1, 613},   // slot 281, stream 546: byte 58 of packet 2's payload
    {1607, 1992, 3, 1603},  // the last slot: high byte 1604, checksum 1605, F7 1606
    {1607, 1409, 4, 0},     // there is no fifth layer
    {1607, 1000, 0, 0},     // ids between the blocks are not program parameters
    {1607, 898, 0, 0},
    {1607, 1993, 0, 0},
    // Short form (1605 bytes): no 1043, everything after it one slot lower.
    {1605, 1043, 0, 0},
    {1605, 1042, 0, 199},
    {1605, 1153, 0, 201},
    {1605, 1409, 0, 273},
    {1605, 1992, 3, 1601},
    // Long form (1615 bytes): 967-970 present, everything from 1025 four slots up.
    {1615, 967, 0, 165},
    {1615, 970, 0, 171},
    {1615, 1025, 0, 173},
    {1615, 1153, 0, 211},
    {1615, 1409, 0, 283},
    {1615, 1992, 3, 1611},
    // A truncated image: slots beyond it are absent.
    {1500, 1992, 3, 0},
    {1500, 1409, 0, 275},
};

TEST_F(Program_Dump_Test, ParametersSitWhereTheSlotTableAndPacketsPutThem) {
  for (const Offset_Case& c : offset_cases) {
    SCOPED_TRACE("length " + std::to_string(c.length) + " id " + std::to_string(c.id) + " layer " +
                 std::to_string(c.layer));
    Program_Dump& d = load(c.length);
    const int expected = c.offset;
    EXPECT_EQ(d.offset_of(c.id, c.layer), expected);
    if (expected == 0) {
      EXPECT_EQ(d.get_value(c.id, c.layer), -999);
      EXPECT_EQ(d.set_value(c.id, 3, c.layer), 0);
      continue;
    }
    // The value is read from exactly these bytes.
    if (c.id <= 914) {
      EXPECT_EQ(d.get_value(c.id, c.layer), image[expected]);
    } else {
      EXPECT_EQ(d.get_value(c.id, c.layer),
                Dump_Bytes::decode14(image[expected], image[expected + 1]));
      // And written there (the high byte is the next one, also across packets).
      EXPECT_EQ(d.set_value(c.id, 1000, c.layer), 1);
      EXPECT_EQ(d.bytes()[expected], 1000 % 128);
      EXPECT_EQ(d.bytes()[expected + 1], 1000 / 128);
      EXPECT_EQ(d.get_value(c.id, c.layer), 1000);
    }
  }
}

TEST_F(Program_Dump_Test, FormsFollowTheLength) {
  struct {
    int length, extension, short_form;
  } forms[] = {{1605, 0, 1}, {1606, 0, 0}, {1607, 0, 0}, {1608, 4, 0}, {1615, 4, 0}};
  for (auto f : forms) {
    Program_Dump& d = load(f.length);
    EXPECT_EQ(d.extension(), f.extension) << f.length;
    EXPECT_EQ(d.short_form(), f.short_form) << f.length;
  }
}

TEST_F(Program_Dump_Test, ValuesAreSigned14BitLowGroupFirst) {
  Program_Dump& d = load();
  const int off = d.offset_of(1411, 0);
  struct {
    int value;
    uint8_t low, high;
  } cases[] = {{-1, 0x7F, 0x7F}, {-8192, 0x00, 0x40}, {8191, 0x7F, 0x3F},
               {0, 0, 0},        {128, 0x00, 0x01},   {-100, 0x1C, 0x7F}};
  for (auto c : cases) {
    d.set_value(1411, c.value, 0);
    EXPECT_EQ(d.bytes()[off], c.low) << c.value;
    EXPECT_EQ(d.bytes()[off + 1], c.high) << c.value;
    EXPECT_EQ(d.get_value(1411, 0), c.value);
  }
}

TEST_F(Program_Dump_Test, EqualValueChangesNothingAndRecordsNothing) {
  Program_Dump& d = load();
  int old = d.get_value(1411, 1);
  EXPECT_EQ(d.set_value(1411, old, 1), 0);
  EXPECT_FALSE(d.is_modified());
  EXPECT_TRUE(d.history().undo_list().empty());

  EXPECT_EQ(d.set_value(1411, old + 1, 1), 1);
  EXPECT_TRUE(d.is_modified());
  ASSERT_EQ(d.history().undo_list().size(), 1u);
  EXPECT_EQ(d.history().undo_list().front().value, old);
  EXPECT_TRUE(rec.called("set_undo_active(1)"));
  // -999 is never a value.
  EXPECT_EQ(d.set_value(1411, -999, 1), 0);
  EXPECT_EQ(d.get_value(1411, 1), old + 1);
}

TEST_F(Program_Dump_Test, WithoutImageReadsAreAbsentAndWritesIgnored) {
  Program_Dump d(0, nullptr, 255, false);
  EXPECT_FALSE(d.has_image());
  EXPECT_EQ(d.get_value(915), -999);
  EXPECT_EQ(d.set_value(915, 1, 0), 0);
  EXPECT_EQ(d.offset_of(899, 0), 0);
  d.set_name_part("abc", 0, 0);
  d.update_checksums();
  EXPECT_TRUE(host.sent.empty());
  // A packet size that leaves no payload gives no parameters at all.
  auto b = make_program(1607);
  Program_Dump tiny(1607, b.data(), 11, false);
  EXPECT_EQ(tiny.get_value(1409, 0), -999);
  tiny.update_checksums();
}

TEST_F(Program_Dump_Test, EditAllLayersWritesFourLayersWithOneUndoEntry) {
  Program_Dump& d = load();
  host.edit_all = true;
  host.edit_parameter(1411, 33, 0);
  for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(d.get_value(1411, layer), 33);
  ASSERT_EQ(d.history().undo_list().size(), 1u);
  EXPECT_EQ(d.history().undo_list().front().layer, 0);
  EXPECT_EQ(std::count(host.sent.begin(), host.sent.end(), std::make_pair(1411, 33)), 1);
}

TEST_F(Program_Dump_Test, BusyWritesAreNotRecorded) {
  Program_Dump& d = load();
  d.set_busy(true);
  EXPECT_EQ(d.set_value(1425, 7, 2), 1);
  EXPECT_TRUE(d.history().undo_list().empty());
  EXPECT_TRUE(d.is_modified());
}

TEST_F(Program_Dump_Test, NamePartReplacesUnprintableCharactersAndSendsEveryCharacter) {
  Program_Dump& d = load();
  d.set_name_part("Wa\trm", 1, 3);
  EXPECT_EQ(std::string(d.name()), "Pad:Wa_rm       ");
  EXPECT_TRUE(rec.called("correct_name_input(1,Wa_rm,3)"));
  EXPECT_TRUE(rec.called("set_program_title(00.005.0 Pad:Wa_rm       )"));
  EXPECT_TRUE(d.is_modified());
  ASSERT_EQ(host.sent.size(), 12u);
  EXPECT_EQ(host.sent[0], std::make_pair(903, int('W')));
  EXPECT_EQ(host.sent[2], std::make_pair(905, int('_')));
  EXPECT_EQ(host.sent[11], std::make_pair(914, int(' ')));
  EXPECT_EQ(d.bytes()[45 + 6], '_');
  // Name characters are never recorded for undo.
  EXPECT_TRUE(d.history().undo_list().empty());

  // A non-ASCII character (two bytes in UTF-8) leaves "_" for each byte.
  rec.calls.clear();
  host.sent.clear();
  d.set_name_part("B\xC3\xA9", 0, 1);
  EXPECT_EQ(std::string(d.name(), 4), "B__:");
  EXPECT_TRUE(rec.called("correct_name_input(0,B__,1)"));
  EXPECT_EQ(host.sent.size(), 3u);
}

TEST_F(Program_Dump_Test, UnchangedNameSendsNothingAndLeavesTheImageUnmodified) {
  Program_Dump& d = load();
  d.set_name_part("Pad", 0, 3);
  EXPECT_FALSE(d.is_modified());
  EXPECT_TRUE(host.sent.empty());
  EXPECT_TRUE(rec.starting_with("correct_name_input").empty());
}

TEST_F(Program_Dump_Test, SetNumberRewritesTheHeader) {
  host.rom = 3;
  Program_Dump& d = load();
  EXPECT_EQ(d.rom_id(), 3);
  d.set_number(-1);
  EXPECT_EQ(d.number(), -1);
  EXPECT_EQ(d.rom_id(), 0);
  EXPECT_EQ(d.bytes()[7], 0x7F);
  EXPECT_EQ(d.bytes()[8], 0x7F);
  EXPECT_EQ(d.bytes()[33], 0);
  EXPECT_EQ(d.bytes()[34], 0);
  d.set_number(300);
  EXPECT_EQ(d.bytes()[7], 300 % 128);
  EXPECT_EQ(d.bytes()[8], 300 / 128);
}

TEST_F(Program_Dump_Test, ChecksumsCoverEveryPacketIncludingTheShortLastOne) {
  for (int length : {1605, 1607, 1615}) {
    Program_Dump& d = load(length);
    for (int id : {915, 1409, 1992}) d.set_value(id, 4000, id == 1992 ? 3 : 0);
    int p = 0;
    EXPECT_EQ(Program_File::check(d.bytes(), d.length(), p), Program_File::Verdict::bad_checksum);
    d.update_checksums();
    EXPECT_EQ(Program_File::check(d.bytes(), d.length(), p), Program_File::Verdict::ok) << length;
    EXPECT_EQ(p, 255);
  }
}

TEST_F(Program_Dump_Test, ConstructionTakesNumberAndNameAndRegistersUserNames) {
  host.program = 130;
  host.rom = 0;
  auto b = make_program(1607);
  Program_Dump user(1607, b.data(), 255, true);
  EXPECT_EQ(user.number(), 130);
  EXPECT_EQ(std::string(user.name()), "Pad:Warm Strings");
  ASSERT_EQ(host.registered.size(), 1u);
  EXPECT_EQ(host.registered[0], std::make_pair(130, std::string("Pad:Warm Strings")));

  host.rom = 2;
  Program_Dump rom_program(1607, b.data(), 255, true);
  host.rom = 0;
  host.program = -1;
  Program_Dump edit_buffer(1607, b.data(), 255, true);
  auto copy = user.clone();
  EXPECT_EQ(host.registered.size(), 1u);  // ROM programs, -1 and clones are not registered
  EXPECT_TRUE(std::equal(b.begin(), b.end(), copy->bytes()));
  EXPECT_EQ(copy->length(), 1607);
}

TEST_F(Program_Dump_Test, SetModifiedFalseEmptiesTheHistory) {
  Program_Dump& d = load();
  d.set_value(1411, 5, 0);
  d.undo();
  d.set_value(1412, 2, 0);
  d.set_modified(false);
  EXPECT_FALSE(d.is_modified());
  EXPECT_TRUE(d.history().undo_list().empty());
  EXPECT_TRUE(d.history().redo_list().empty());
  EXPECT_EQ(rec.calls.back(), "set_redo_active(0)");
}

// ---- show -------------------------------------------------------------------

class Program_Show_Test : public Model_Test {
 protected:
  // One control for every id the image may hold, on every layer.
  void bind_everything() {
    for (int id = 899; id <= 1992; ++id)
      for (int layer = 0; layer < (id >= 1409 ? 4 : 1); ++layer) {
        widgets.push_back(std::make_unique<Fake_Widget>(&order));
        widgets.back()->set_id(id, layer);
      }
  }
  int position(int id, int layer) const {
    auto it = std::find(order.begin(), order.end(), std::make_pair(id, layer));
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
  }
  Fake_Widget* widget(int id, int layer) {
    return static_cast<Fake_Widget*>(widget_table.at(id, layer));
  }
  std::vector<std::pair<int, int>> order;
  std::vector<std::unique_ptr<Fake_Widget>> widgets;
};

TEST_F(Program_Show_Test, RomSelectorsComeBeforeTheirChoosersAndEffectsLast) {
  Program_Dump& d = load();
  bind_everything();
  d.show();
  const std::pair<int, int> before[][2] = {
      {{1439, 0}, {1409, 0}}, {{1439, 3}, {1409, 0}}, {{929, 0}, {928, 0}},  {{1042, 0}, {1027, 0}},
      {{1299, 0}, {1281, 0}}, {{1300, 0}, {1290, 0}}, {{915, 0}, {1298, 0}}, {{1409, 0}, {1409, 1}},
      {{1409, 3}, {1410, 0}}, {{1992, 3}, {1153, 0}}, {{1153, 0}, {1168, 0}}};
  for (auto& p : before) {
    int a = position(p[0].first, p[0].second), b = position(p[1].first, p[1].second);
    ASSERT_GE(a, 0) << p[0].first;
    EXPECT_LT(a, b) << p[0].first << " before " << p[1].first;
  }
  // Each control is given its value once, the name inputs none.
  EXPECT_EQ(widget(1042, 0)->pushes, 1);
  EXPECT_EQ(widget(1439, 2)->pushes, 1);
  EXPECT_EQ(widget(903, 0)->pushes, 0);
  EXPECT_EQ(widget(1411, 2)->value, d.get_value(1411, 2));
  EXPECT_EQ(widget(967, 0)->value, -999);   // absent in this form
  EXPECT_EQ(widget(1000, 0)->value, -999);  // no such parameter
  // Title, inputs, and the editor takes input again at the end.
  EXPECT_TRUE(rec.called("set_program_title(00.005.0 Pad:Warm Strings)"));
  EXPECT_TRUE(rec.called("set_category_label(00.005.0)"));
  EXPECT_TRUE(rec.called("set_category_text(Pad)"));
  EXPECT_TRUE(rec.called("set_name_text(Warm Strings)"));
  ASSERT_GE(rec.calls.size(), 2u);
  EXPECT_EQ(rec.calls[rec.calls.size() - 2], "status(Edit buffer synchronized.)");
  EXPECT_EQ(rec.calls.back(), "block_main_input(0)");
}

TEST_F(Program_Show_Test, ShortFormSkipsTheRiffRom) {
  Program_Dump& d = load(1605);
  bind_everything();
  d.show();
  EXPECT_EQ(widget(929, 0)->pushes, 0);
  EXPECT_EQ(widget(1043, 0)->value, -999);
}

TEST_F(Program_Show_Test, MasterEffectsKeepTheEffectsControlsInMultiMode) {
  Program_Dump& d = load();
  bind_everything();
  auto s = make_multisetup(700, typical_counts);
  host.setup = std::make_unique<Multisetup_Dump>(700, s.data());
  host.setup->set_value(385, 2, 0);
  host.setup->set_value(140, -1, 0);
  d.show();
  EXPECT_EQ(widget(1153, 0)->pushes, 0);
  EXPECT_EQ(widget(1168, 0)->pushes, 0);
  host.setup->set_value(140, 3, 0);
  d.show();
  EXPECT_EQ(widget(1153, 0)->pushes, 1);
}

TEST_F(Program_Show_Test, KeyRangesAndEnvelopesGoToTheirDisplays) {
  Program_Dump& d = load();
  d.set_value(1413, 10, 2);
  d.set_value(1414, 5, 2);
  d.set_value(1415, 90, 2);
  d.set_value(1416, 7, 2);
  d.set_value(1429, -12, 1);
  for (int i = 0; i < 13; ++i) d.set_value(1806 + i, i == 0 ? 2 : i, 3);
  d.set_value(1833, 1, 3);
  d.show();
  EXPECT_TRUE(rec.called("set_keyboard_range(0,2,10,5,90,7)"));
  // Without a multisetup the master arpeggiator row shows the absent value 25.
  EXPECT_TRUE(rec.called("set_keyboard_range(0,5,25,0,25,0)"));
  auto t = rec.starting_with("set_keyboard_transposes(");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NE(t[0].find(",-12,"), std::string::npos);
  EXPECT_TRUE(rec.called("set_envelope(3,1,1 2 3 4 5 6 7 8 9 10 11 12,2,1)"));
  EXPECT_EQ(rec.starting_with("set_envelope(").size(), 12u);
  auto vol = rec.starting_with("set_envelope(0,0,");
  ASSERT_EQ(vol.size(), 1u);
  EXPECT_EQ(vol[0].substr(vol[0].rfind(',')), ",-1)");  // the volume envelope has no repeat
}

}  // namespace
