#include <gtest/gtest.h>

#include <string>

#include "model/Param.h"
#include "model/Undo_History.h"
#include "tests/model/Model_Fixture.h"

namespace {

class Undo_Test : public Model_Test {
 protected:
  void SetUp() override {
    Model_Test::SetUp();
    dump = &load();
  }
  // A user edit through the device object's path.
  void edit(int id, int value, int layer) { host.edit_parameter(id, value, layer); }
  Program_Dump* dump = nullptr;
};

TEST_F(Undo_Test, ADragIsOneEntryUndoneAndRedoneWhole) {
  Fake_Widget pan;
  pan.set_id(1411, 1);
  edit(1411, 0, 1);
  dump->history().clear();
  for (int v = 1; v <= 30; ++v) edit(1411, v, 1);
  ASSERT_EQ(dump->history().undo_list().size(), 1u);

  host.sent.clear();
  dump->undo();
  EXPECT_EQ(dump->get_value(1411, 1), 0);
  EXPECT_EQ(host.sent, (std::vector<std::pair<int, int>>{{1411, 0}}));
  // The control shows the restored value and becomes the value display's.
  EXPECT_EQ(pan.value, 0);
  EXPECT_EQ(last_widget, &pan);
  EXPECT_TRUE(rec.called("show_parameter_value(1411,1,0,-8192,8191)"));
  EXPECT_TRUE(rec.called("set_undo_active(0)"));
  EXPECT_TRUE(rec.called("set_redo_active(1)"));
  // Undo recorded nothing of its own.
  EXPECT_TRUE(dump->history().undo_list().empty());

  dump->redo();
  EXPECT_EQ(dump->get_value(1411, 1), 30);
  EXPECT_EQ(pan.value, 30);
  ASSERT_EQ(dump->history().undo_list().size(), 1u);
  EXPECT_EQ(dump->history().undo_list().front().value, 0);
  EXPECT_TRUE(dump->history().redo_list().empty());
  EXPECT_EQ(rec.calls.back(), "show_parameter_value(1411,1,30,-8192,8191)");
}

TEST_F(Undo_Test, AnotherParameterOrLayerInBetweenStartsANewEntry) {
  const int original = dump->get_value(1411, 1);
  edit(1411, 1, 1);
  edit(1411, 2, 2);
  edit(1411, 3, 1);
  EXPECT_EQ(dump->history().undo_list().size(), 3u);
  dump->undo();
  dump->undo();
  dump->undo();
  EXPECT_EQ(dump->get_value(1411, 1), original);
  EXPECT_EQ(dump->history().redo_list().size(), 3u);
}

TEST_F(Undo_Test, EnvelopeSegmentIsRestoredWholeLevelFirst) {
  const int rate0 = dump->get_value(1796, 2), level0 = dump->get_value(1797, 2);
  // Dragging a breakpoint moves rate and level together, many times.
  for (int step = 1; step <= 5; ++step) {
    edit(1796, 10 + step, 2);
    edit(1797, 20 + step, 2);
  }
  ASSERT_EQ(dump->history().undo_list().size(), 2u);
  host.sent.clear();
  dump->undo();
  EXPECT_EQ(dump->get_value(1796, 2), rate0);
  EXPECT_EQ(dump->get_value(1797, 2), level0);
  EXPECT_EQ(host.sent, (std::vector<std::pair<int, int>>{{1797, level0}, {1796, rate0}}));
  // The envelope editors are rebuilt rather than the value display.
  EXPECT_EQ(rec.starting_with("set_envelope(").size(), 12u);
  EXPECT_TRUE(rec.starting_with("show_parameter_value").empty());

  host.sent.clear();
  dump->redo();
  EXPECT_EQ(host.sent, (std::vector<std::pair<int, int>>{{1796, 15}, {1797, 25}}));
  EXPECT_TRUE(dump->history().redo_list().empty());
  // And it can be undone whole again.
  dump->undo();
  EXPECT_EQ(dump->get_value(1796, 2), rate0);
  EXPECT_EQ(dump->get_value(1797, 2), level0);
}

TEST_F(Undo_Test, EnvelopePairsByEnvelope) {
  struct {
    int id, first, second;
  } pairs[] = {{1794, 1794, 1795}, {1805, 1804, 1805}, {1807, 1807, 1808},
               {1818, 1817, 1818}, {1820, 1820, 1821}, {1831, 1830, 1831}};
  for (auto p : pairs) {
    int f = 0, s = 0;
    ASSERT_TRUE(Undo_History::envelope_pair(p.id, f, s)) << p.id;
    EXPECT_EQ(f, p.first);
    EXPECT_EQ(s, p.second);
  }
  int f = 0, s = 0;
  for (int single : {1793, 1806, 1819, 1832, 1833, 1834, 1411})
    EXPECT_FALSE(Undo_History::envelope_pair(single, f, s)) << single;
}

TEST_F(Undo_Test, ANewEditAfterUndoClearsRedo) {
  edit(1425, 3, 0);
  dump->undo();
  ASSERT_EQ(dump->history().redo_list().size(), 1u);
  rec.calls.clear();
  edit(1426, 4, 0);
  EXPECT_TRUE(dump->history().redo_list().empty());
  EXPECT_TRUE(rec.called("set_redo_active(0)"));
  EXPECT_TRUE(rec.called("set_undo_active(1)"));
  dump->redo();
  EXPECT_EQ(rec.calls.back(), "status(*** Nothing to redo.)");
}

TEST_F(Undo_Test, TheOldestEntryGoesWhenMoreThanTheLimitAreHeld) {
  const std::size_t limit = Undo_History::limit;
  dump->history().push_undo({915, -5, 0});  // the oldest
  for (std::size_t i = 1; i <= limit; ++i) dump->history().push_undo({916, int(i % 100), 0});
  ASSERT_EQ(dump->history().undo_list().size(), limit + 1);
  dump->undo();
  EXPECT_EQ(dump->history().undo_list().size(), limit - 1);
  EXPECT_EQ(dump->history().undo_list().back().id, 916);
  EXPECT_EQ(dump->get_value(916), int(limit % 100));
  // Redo keeps whatever it holds.
  for (int i = 0; i < 5; ++i) dump->undo();
  EXPECT_EQ(dump->history().redo_list().size(), 6u);
}

TEST_F(Undo_Test, EditAllUndoReplaysLayerZeroOnAllLayers) {
  host.edit_all = true;
  int old = dump->get_value(1411, 0);
  edit(1411, 50, 0);
  dump->undo();
  for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(dump->get_value(1411, layer), old);
}

TEST_F(Undo_Test, KeyRangeUndoRebuildsTheRangeDisplay) {
  // The layer ranges and transposes, and the arpeggiator's and links' key
  // ranges, which have no widget of their own.
  for (int id : {1413, 1429, 1039, 1040, 1286, 1287, 1295, 1296}) {
    edit(id, 30, id >= 1409 ? 0 : -2);
    rec.calls.clear();
    dump->undo();
    EXPECT_EQ(rec.starting_with("set_keyboard_range(").size(), 16u) << id;
    EXPECT_EQ(rec.starting_with("set_keyboard_transposes(").size(), 1u) << id;
    EXPECT_TRUE(rec.starting_with("show_parameter_value(").empty()) << id;
    EXPECT_NE(dump->get_value(id, id >= 1409 ? 0 : -2), 30) << id;
  }
}

TEST_F(Undo_Test, NothingToUndoOrRedoReportsIt) {
  dump->undo();
  EXPECT_EQ(rec.calls.back(), "status(*** Nothing to Undo.)");
  undo_edit(nullptr);
  EXPECT_EQ(rec.calls.back(), "status(*** Nothing to Undo.)");
  redo_edit(nullptr);
  EXPECT_EQ(rec.calls.back(), "status(*** Nothing to Redo.)");
  redo_edit(dump);
  EXPECT_EQ(rec.calls.back(), "status(*** Nothing to redo.)");
}

// Parameters shown by no control (key ranges of the arpeggiator and links,
// program effects while the effect controls follow the master effects):
// undo and redo restore the value and only the value displays hear of it.
TEST_F(Undo_Test, ParametersWithoutAControlAreUndoneAndRedone) {
  Fake_Widget master_fx;
  master_fx.set_id(Param::master_fx_a_decay, 0);  // the effect knob, bound to the master
  set_last_widget(&master_fx);
  // (The arpeggiator's and links' key ranges rebuild the range display
  // instead: KeyRangeUndoRebuildsTheRangeDisplay.)
  for (int id : {Param::fx_a_type, Param::fx_a_decay, Param::fx_b_send_4}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(widget_table.at(id, 0), nullptr);
    const int before = dump->get_value(id, 0);
    dump->history().clear();
    edit(id, before + 1, 0);
    dump->undo();
    EXPECT_EQ(dump->get_value(id, 0), before);
    dump->redo();
    EXPECT_EQ(dump->get_value(id, 0), before + 1);
    EXPECT_EQ(last_widget, &master_fx);
    EXPECT_EQ(rec.calls.back(), "show_parameter_value(" + std::to_string(id) + ",0," +
                                    std::to_string(before + 1) + "," + std::to_string(before + 1) +
                                    "," + std::to_string(before + 1) + ")");
  }
  EXPECT_EQ(master_fx.pushes, 0);
}

TEST_F(Undo_Test, AbsentParameterEntryChangesNothing) {
  dump->history().push_undo({967, -999, 0});
  auto before = std::vector<uint8_t>(dump->bytes(), dump->bytes() + dump->length());
  dump->undo();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), dump->bytes()));
  EXPECT_EQ(dump->history().redo_list().front().value, -999);
}

}  // namespace
