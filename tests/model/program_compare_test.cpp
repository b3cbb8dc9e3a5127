// Comparing two programs and taking the other's values into the edit buffer.

#include "model/Program_Compare.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "tests/model/Model_Fixture.h"

namespace {

struct Edit {
  int id;
  int layer;
  int value;
};
using Rows = std::vector<std::pair<int, int>>;  // (id, layer) in list order

class Program_Compare_Test : public Model_Test {
 protected:
  // The second program: an image of length holding the edit buffer's values
  // wherever both forms have the parameter, then the edits.
  std::unique_ptr<Program_Dump> other_of(const Program_Dump& first, int length,
                                         const std::vector<Edit>& edits) {
    other_image = make_program(length);
    auto other = std::make_unique<Program_Dump>(length, other_image.data(), 255, false);
    other->set_busy(true);
    for (int i = 0; i < param_catalogue_size; ++i) {
      const Param_Info& p = param_catalogue[i];
      for (int id = p.first; id <= p.last; id += p.stride)
        for (int layer = 0; layer < 4; ++layer)
          if (first.present(id, layer)) other->set_value(id, first.get_value(id, layer), layer);
    }
    for (const Edit& e : edits) other->set_value(e.id, e.value, e.layer);
    other->set_busy(false);
    return other;
  }
  static Rows rows_of(const std::vector<Program_Difference>& list) {
    Rows out;
    for (const Program_Difference& d : list) out.emplace_back(d.id, d.layer);
    return out;
  }
  std::vector<uint8_t> other_image;
};

TEST_F(Program_Compare_Test, ListsExactlyTheParametersThatDiffer) {
  struct Case {
    const char* what;
    int first_length;
    int second_length;
    std::vector<Edit> edits;
    Rows expected;
  };
  const int std_len = Program_Dump::standard_length;
  const Case cases[] = {
      {"identical", std_len, std_len, {}, {}},
      {"one parameter", std_len, std_len, {{1411, 2, 10}}, {{1411, 2}}},
      {"one layer, every section, listed in section order",
       std_len,
       std_len,
       {{1923, 1, 50}, {1665, 1, 3}, {1537, 1, 2}, {1410, 1, -4}, {1794, 1, 9}},
       {{1410, 1}, {1537, 1}, {1665, 1}, {1794, 1}, {1923, 1}}},
      {"program before layers, layers in order",
       std_len,
       std_len,
       {{1411, 3, 1}, {1154, 0, 7}, {1411, 0, 1}, {915, 0, 100}},
       {{915, -1}, {1154, -1}, {1411, 0}, {1411, 3}}},
      {"another instrument ROM: the instrument names another sound",
       std_len,
       std_len,
       {{1439, 2, 3}},
       {{1409, 2}, {1439, 2}}},
      {"the name is no parameter of the sound", std_len, std_len, {{905, 0, 'X'}}, {}},
      {"short against extended form: what only one holds is left out",
       Program_Dump::short_form_length,
       Program_Dump::extended_length,
       {{1043, 0, 5}, {967, 0, 9}, {1164, 0, 1}},
       {{1164, -1}}},
      {"extended against standard form",
       Program_Dump::extended_length,
       std_len,
       {{1043, 0, 5}, {1990, 3, 4}},
       {{1043, -1}, {1990, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program_Dump& first = load(c.first_length);
    // The fixture's pattern bytes must not hold the edited values already.
    for (const Edit& e : c.edits) ASSERT_NE(first.get_value(e.id, e.layer), e.value);
    const auto second = other_of(first, c.second_length, c.edits);
    EXPECT_EQ(rows_of(compare_programs(first, *second)), c.expected);
    EXPECT_EQ(rows_of(compare_programs(*second, first)), c.expected);
  }
}

TEST_F(Program_Compare_Test, RowsCarryBothValuesAsTheValueDisplayWritesThemAndTheFullName) {
  Program_Dump& first = load();
  first.set_value(1411, 0, 2);
  first.set_value(1538, 200, 0);
  first.set_value(1537, 0, 0);
  auto second = other_of(first, Program_Dump::standard_length, {{1411, 2, -10}, {1537, 0, 1}});
  const auto list = compare_programs(first, *second);
  // Layer 0 comes before layer 2; the filter frequency is the same number in
  // both but its type differs, and it is no difference of its own.
  ASSERT_EQ(rows_of(list), (Rows{{1537, 0}, {1411, 2}}));
  EXPECT_EQ(list[0].name, "Filter type");
  EXPECT_EQ(list[0].section, Program_Section::filter);
  EXPECT_STREQ(section_name(list[0].section), "Filter");
  EXPECT_EQ(list[0].value, 0);
  EXPECT_EQ(list[0].other_value, 1);
  EXPECT_EQ(list[1].name, "Layer pan");
  EXPECT_EQ(list[1].section, Program_Section::voice);
  EXPECT_EQ(list[1].text, "Center");
  EXPECT_EQ(list[1].other_text, "10 L");
  EXPECT_EQ(list[1].value, 0);
  EXPECT_EQ(list[1].other_value, -10);
}

TEST_F(Program_Compare_Test, TakeSendsTheDifferingValuesAsOneUndoStep) {
  Program_Dump& edit = load();
  const std::vector<Edit> edits = {{1411, 1, 5}, {1537, 1, 2}, {1795, 1, 7}, {1155, 0, 9}};
  auto other = other_of(edit, Program_Dump::standard_length, edits);
  // An earlier edit of the same parameter stays a step of its own.
  const int pan_original = edit.get_value(1411, 1);
  host.edit_parameter(1411, 3, 1);
  const int pan_before = edit.get_value(1411, 1);
  const std::size_t steps_before = edit.history().undo_list().size();
  Fake_Widget pan;
  pan.set_id(1411, 1);

  // Taking one layer: exactly its rows are sent.
  std::vector<Program_Difference> layer1;
  for (const Program_Difference& d : compare_programs(edit, *other))
    if (d.layer == 1) layer1.push_back(d);
  ASSERT_EQ(layer1.size(), 3u);
  host.sent.clear();
  EXPECT_EQ(take_differences(edit, layer1), 3);
  EXPECT_EQ(host.sent, (std::vector<std::pair<int, int>>{{1411, 5}, {1537, 2}, {1795, 7}}));
  EXPECT_EQ(pan.value, 5);
  EXPECT_EQ(rows_of(compare_programs(edit, *other)), (Rows{{1155, -1}}));

  // Taking the last row leaves nothing to compare.
  host.sent.clear();
  EXPECT_EQ(take_differences(edit, compare_programs(edit, *other)), 1);
  EXPECT_EQ(host.sent, (std::vector<std::pair<int, int>>{{1155, 9}}));
  EXPECT_TRUE(compare_programs(edit, *other).empty());

  // One undo takes back the whole last take, the next the layer's, the next
  // the edit before them.
  edit.undo();
  EXPECT_EQ(rows_of(compare_programs(edit, *other)), (Rows{{1155, -1}}));
  edit.undo();
  EXPECT_EQ(edit.get_value(1411, 1), pan_before);
  EXPECT_EQ(pan.value, pan_before);
  EXPECT_EQ(edit.history().undo_list().size(), steps_before);
  EXPECT_EQ(compare_programs(edit, *other).size(), edits.size());
  // Redo brings the layer's take back whole; undoing it and the edit before
  // it returns to the program's own value.
  edit.redo();
  EXPECT_EQ(rows_of(compare_programs(edit, *other)), (Rows{{1155, -1}}));
  EXPECT_EQ(pan.value, 5);
  edit.undo();
  EXPECT_EQ(edit.get_value(1411, 1), pan_before);
  edit.undo();
  EXPECT_EQ(edit.get_value(1411, 1), pan_original);
}

TEST_F(Program_Compare_Test, TakeRefusesLayerValuesWhileAllLayersAreEdited) {
  Program_Dump& edit = load();
  auto other = other_of(edit, Program_Dump::standard_length, {{1411, 1, 5}});
  host.edit_all = true;
  host.sent.clear();
  EXPECT_EQ(take_differences(edit, compare_programs(edit, *other)), -1);
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(rec.starting_with("status(*** Switch off editing all layers").size(), 1u);
}

}  // namespace
