#include "model/Widget_Table.h"

#include <gtest/gtest.h>

#include "model/Param.h"
#include "tests/model/Model_Fixture.h"

namespace {

// Controls without layer are found at layer 0; pseudo-parameters (the
// master volume knob, outputs that show no parameter) are never registered,
// so the models cannot push into them.
TEST_F(Model_Test, BindingRegistersRealParametersOnly) {
  Fake_Widget amount, master, unbound, pan;
  amount.set_id(Param::controller_a, Param::no_layer);
  master.set_id(Param::master_volume, 0);
  unbound.set_id(-1, Param::no_layer);
  pan.set_id(Param::layer_pan, 3);
  EXPECT_EQ(widget_table.at(Param::controller_a, 0), &amount);
  EXPECT_EQ(amount.layer, Param::no_layer);  // still sent without a layer
  EXPECT_EQ(widget_table.at(Param::master_volume, 0), nullptr);
  EXPECT_EQ(widget_table.at(Param::layer_pan, 3), &pan);
  for (int layer = 0; layer < Widget_Table::layers; ++layer)
    EXPECT_EQ(widget_table.at(Param::master_volume, layer), nullptr) << layer;
}

}  // namespace
