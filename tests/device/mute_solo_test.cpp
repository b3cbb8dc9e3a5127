// Mute and solo of the layers: what the device hears, what the edit buffer
// keeps and what the buttons show.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Transfer_Rig.h"
#include "model/Param.h"

namespace {

using Edits = std::vector<std::pair<int, int>>;

class Mute_Solo_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.load());
    for (int l = 0; l < 4; ++l) {
      volume[l] = program().get_value(Param::layer_volume, l);
      ASSERT_NE(volume[l], -96) << "the test needs audible layers";
    }
    t.sent();
    env.rec.calls.clear();
  }
  PXK& d() { return t.device(); }
  Program_Dump& program() { return *t.device().edit_buffer; }
  Edits sent() {
    env.clock.advance(0.01);
    return parameters_in(t.sent());
  }
  std::string state(int l) {
    return "show_mute_solo(" + std::to_string(l) + "," + (d().layer_muted(l) ? "1" : "0") + "," +
           (d().layer_soloed(l) ? "1" : "0") + ")";
  }

  Device_Env env;
  Transfer_Rig t{env};
  int volume[4] = {};
};

TEST_F(Mute_Solo_Test, MuteSilencesTheLayerOnTheDeviceOnlyAndUnmuteRestoresIt) {
  d().mute(1, true);
  EXPECT_EQ(sent(), (Edits{{898, 1}, {1410, -96}}));
  EXPECT_TRUE(d().layer_muted(1));
  EXPECT_EQ(program().get_value(Param::layer_volume, 1), volume[1]);
  EXPECT_TRUE(env.rec.called("show_mute_solo(1,1,0)"));
  d().mute(1, false);
  EXPECT_EQ(sent(), (Edits{{898, 1}, {1410, volume[1]}}));
  EXPECT_FALSE(d().layer_muted(1));
  EXPECT_TRUE(env.rec.called("show_mute_solo(1,0,0)"));
}

TEST_F(Mute_Solo_Test, SoloMutesTheOthersAndSoloOffBringsThemBack) {
  d().solo(2, true);
  EXPECT_EQ(sent(), (Edits{{898, 0}, {1410, -96}, {898, 1}, {1410, -96}, {898, 3}, {1410, -96}}));
  for (int l : {0, 1, 3}) EXPECT_TRUE(d().layer_muted(l)) << l;
  EXPECT_TRUE(d().layer_soloed(2));
  EXPECT_FALSE(d().layer_muted(2));
  d().solo(2, false);
  EXPECT_EQ(sent(), (Edits{{898, 0}, {1410, volume[0]}, {898, 1}, {1410, volume[1]}, {898, 3},
                           {1410, volume[3]}}));
  for (int l = 0; l < 4; ++l) {
    EXPECT_FALSE(d().layer_muted(l)) << l;
    EXPECT_FALSE(d().layer_soloed(l)) << l;
    EXPECT_EQ(env.rec.starting_with("show_mute_solo(" + std::to_string(l)).back(), state(l));
  }
}

TEST_F(Mute_Solo_Test, MutingASoloedLayerClearsItsSolo) {
  d().solo(0, true);
  d().mute(0, true);
  EXPECT_TRUE(d().layer_muted(0));
  EXPECT_FALSE(d().layer_soloed(0));
  EXPECT_EQ(env.rec.starting_with("show_mute_solo(0").back(), "show_mute_solo(0,1,0)");
}

TEST_F(Mute_Solo_Test, InEditAllModeTheDeviceIsToldAgainToEditAllLayers) {
  d().set_edit_all(true);
  sent();
  d().mute(3, true);
  EXPECT_EQ(sent(), (Edits{{898, 3}, {1410, -96}, {898, -1}}));
}

TEST_F(Mute_Solo_Test, WithoutAProgramNothingIsSentAndTheButtonGoesBack) {
  d().edit_buffer.reset();
  d().mute(1, true);
  d().solo(2, true);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(env.rec.called("show_mute_solo(1,0,0)"));
  EXPECT_TRUE(env.rec.called("show_mute_solo(2,0,0)"));
}

}  // namespace
