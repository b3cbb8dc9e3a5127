// Taking values of the program as loaded back into the edited program, with
// the simulated synthesizer hearing exactly the differing parameters.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Transfer_Rig.h"
#include "model/Param.h"
#include "model/Program_Compare.h"

namespace {

using Edits = std::vector<std::pair<int, int>>;

class Compare_Take_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.load());
    ASSERT_NE(loaded(), nullptr);
    // The user's edits: two of layer 1, one of layer 2, one of the program.
    for (const auto& e : user_edits) {
      const int layer = e.layer;
      original.push_back(edit().get_value(e.id, layer < 0 ? 0 : layer));
      ASSERT_NE(original.back(), e.value);
      t.device().edit_parameter(e.id, e.value, layer < 0 ? Param::no_layer : layer);
    }
    env.clock.advance(0.05);
    t.sent();
  }
  Program_Dump& edit() { return *t.device().images().edit_buffer(); }
  const Program_Dump* loaded() { return t.device().images().revert_copy(); }
  Edits take(const std::vector<Program_Difference>& rows) {
    take_differences(edit(), rows);
    env.clock.advance(0.05);
    return parameters_in(t.sent());
  }
  int sim_value(int id, int layer) { return t.rig.sim.state().edit_buffer().get(id, layer); }

  struct User_Edit {
    int id;
    int layer;
    int value;
  };
  const std::vector<User_Edit> user_edits = {
      {1411, 1, 21}, {1539, 1, 33}, {1411, 2, -7}, {1155, -1, 44}};
  std::vector<int> original;
  Device_Env env;
  Transfer_Rig t{env};
};

TEST_F(Compare_Take_Test, TakeARowAndALayerSendsExactlyTheirParametersAndUndoesAsOne) {
  auto rows = compare_programs(edit(), *loaded());
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].id, 1155);
  EXPECT_EQ(rows[0].layer, -1);

  // One row: the program parameter alone.
  EXPECT_EQ(take({rows[0]}), (Edits{{1155, original[3]}}));
  EXPECT_EQ(sim_value(1155, 0), original[3]);

  // Layer 1: the device is told the layer, then its two parameters.
  std::vector<Program_Difference> layer1;
  for (const Program_Difference& d : compare_programs(edit(), *loaded()))
    if (d.layer == 1) layer1.push_back(d);
  ASSERT_EQ(layer1.size(), 2u);
  EXPECT_EQ(take(layer1),
            (Edits{{Param::layer_select, 1}, {1411, original[0]}, {1539, original[1]}}));
  EXPECT_EQ(sim_value(1411, 1), original[0]);
  EXPECT_EQ(sim_value(1539, 1), original[1]);
  // Only layer 2's edit is left.
  rows = compare_programs(edit(), *loaded());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, 1411);
  EXPECT_EQ(rows[0].layer, 2);

  // One undo brings the layer's two values back, on the device too.
  edit().undo();
  env.clock.advance(0.05);
  EXPECT_EQ(parameters_in(t.sent()), (Edits{{1539, 33}, {1411, 21}}));
  EXPECT_EQ(sim_value(1411, 1), 21);
  EXPECT_EQ(sim_value(1539, 1), 33);
  EXPECT_EQ(compare_programs(edit(), *loaded()).size(), 3u);
}

}  // namespace
