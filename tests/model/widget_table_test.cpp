#include "model/Widget_Table.h"

#include <gtest/gtest.h>

#include "app/Process.h"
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

// The table and the last touched control belong to the owner: another
// owner starts empty and leaves the first one's entries alone; without any
// owner nothing is bound or found, and a control can still go away.
TEST(Widget_Table_Owner, EachOwnerKeepsItsOwnControls) {
  Fake_Widget outside;
  outside.set_id(Param::layer_pan, 1);
  set_last_widget(&outside);
  EXPECT_EQ(widget_table.at(Param::layer_pan, 1), nullptr);
  EXPECT_EQ(last_widget, nullptr);

  Process first;
  Fake_Widget pan;
  pan.set_id(Param::layer_pan, 1);
  set_last_widget(&pan);
  {
    Process second;
    EXPECT_EQ(widget_table.at(Param::layer_pan, 1), nullptr);
    EXPECT_EQ(last_widget, nullptr);
    Fake_Widget other;
    other.set_id(Param::layer_pan, 1);
    EXPECT_EQ(widget_table.at(Param::layer_pan, 1), &other);
  }
  EXPECT_EQ(widget_table.at(Param::layer_pan, 1), &pan);
  EXPECT_EQ(last_widget, &pan);
  {
    Fake_Widget gone;
    gone.set_id(Param::controller_a, Param::no_layer);
    set_last_widget(&gone);
  }
  EXPECT_EQ(widget_table.at(Param::controller_a, 0), nullptr);
  EXPECT_EQ(last_widget, nullptr);
}

}  // namespace
