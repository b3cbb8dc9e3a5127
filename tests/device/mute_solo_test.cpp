// Mute and solo of the layers: what the device hears, what the edit buffer
// keeps and what the buttons show.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Transfer_Rig.h"
#include "model/Param.h"
#include "support/Owner.h"

namespace {

using Edits = std::vector<std::pair<int, int>>;

// Each test starts from a loaded program whose four layer volumes are noted, with earlier messages
// and recorded screen calls dropped, so a test can compare the exact edits its own steps cause.
class Mute_Solo_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.load());
    // A layer already at -96, the value a mute sends, would make muting and restoring look the
    // same. The fatal assertion stops such a test before its body runs.
    for (int l = 0; l < 4; ++l) {
      volume[l] = program().get_value(Param::layer_volume, l);
      ASSERT_NE(volume[l], -96) << "the test needs audible layers";
    }
    t.sent();
    env.rec.calls.clear();
  }
  PXK& d() { return t.device(); }
  Program_Dump& program() { return *t.device().images().edit_buffer(); }
  // Steps the manual clock by 10 ms so that waiting edits go out, then takes them. Edits taken
  // here do not appear in the next call, so each expectation covers only the steps since the last
  // one.
  Edits sent() {
    env.clock.advance(0.01);
    return parameters_in(t.sent());
  }
  // Builds the screen call that matches the current flags: layer 2 soloed but not muted gives
  // "show_mute_solo(2,0,1)".
  std::string state(int l) {
    return "show_mute_solo(" + std::to_string(l) + "," + (d().mutes().muted(l) ? "1" : "0") + "," +
           (d().mutes().soloed(l) ? "1" : "0") + ")";
  }

  // Must stay above the rig, which is built from it and has to be destroyed first.
  Device_Env env;
  Transfer_Rig t{env};
  int volume[4] = {};
};

TEST_F(Mute_Solo_Test, MuteSilencesTheLayerOnTheDeviceOnlyAndUnmuteRestoresIt) {
  d().mute(1, true);
  EXPECT_EQ(sent(), (Edits{{898, 1}, {1410, -96}}));
  EXPECT_TRUE(d().mutes().muted(1));
  EXPECT_EQ(program().get_value(Param::layer_volume, 1), volume[1]);
  EXPECT_TRUE(env.rec.called("show_mute_solo(1,1,0)"));
  d().mute(1, false);
  EXPECT_EQ(sent(), (Edits{{898, 1}, {1410, volume[1]}}));
  EXPECT_FALSE(d().mutes().muted(1));
  EXPECT_TRUE(env.rec.called("show_mute_solo(1,0,0)"));
}

TEST_F(Mute_Solo_Test, SoloMutesTheOthersAndSoloOffBringsThemBack) {
  d().solo(2, true);
  EXPECT_EQ(sent(), (Edits{{898, 0}, {1410, -96}, {898, 1}, {1410, -96}, {898, 3}, {1410, -96}}));
  for (int l : {0, 1, 3}) EXPECT_TRUE(d().mutes().muted(l)) << l;
  EXPECT_TRUE(d().mutes().soloed(2));
  EXPECT_FALSE(d().mutes().muted(2));
  d().solo(2, false);
  EXPECT_EQ(
      sent(),
      (Edits{
          {898, 0}, {1410, volume[0]}, {898, 1}, {1410, volume[1]}, {898, 3}, {1410, volume[3]}}));
  for (int l = 0; l < 4; ++l) {
    EXPECT_FALSE(d().mutes().muted(l)) << l;
    EXPECT_FALSE(d().mutes().soloed(l)) << l;
    // Only the last call for a layer counts, as the button may have been updated several times on
    // the way.
    EXPECT_EQ(env.rec.starting_with("show_mute_solo(" + std::to_string(l)).back(), state(l));
  }
}

TEST_F(Mute_Solo_Test, MutingASoloedLayerClearsItsSolo) {
  d().solo(0, true);
  d().mute(0, true);
  EXPECT_TRUE(d().mutes().muted(0));
  EXPECT_FALSE(d().mutes().soloed(0));
  EXPECT_EQ(env.rec.starting_with("show_mute_solo(0").back(), "show_mute_solo(0,1,0)");
}

TEST_F(Mute_Solo_Test, InEditAllModeTheDeviceIsToldAgainToEditAllLayers) {
  d().set_edit_all(true);
  // Drops what switching the mode sent, so the next check sees the mute alone.
  sent();
  d().mute(3, true);
  EXPECT_EQ(sent(), (Edits{{898, 3}, {1410, -96}, {898, -1}}));
}

// A muted layer's -96 lives only on the device: before the device's edit
// buffer is replaced or read back, and when the device object goes, every
// muted layer gets its real volume back and every solo ends.
TEST_F(Mute_Solo_Test, MutedLayersAreRestoredBeforeTheProgramLeavesAndWhenTheDeviceGoes) {
  // Layer 2 is absent because it is the soloed one and was never muted.
  const Edits restored{{898, 0},          {1410, volume[0]}, {898, 1},
                       {1410, volume[1]}, {898, 3},          {1410, volume[3]}};
  // Another program chosen: the volumes go back before the program change.
  d().solo(2, true);
  sent();
  // Picks a number that differs from the current one: 130 becomes 131, anything else becomes 130.
  const int number = d().channel().channel_program() == 130 ? 131 : 130;
  d().edit_parameter(Param::program_select, number, 0);
  env.clock.advance(0.01);
  // The raw messages are kept because the list of edits alone would not show a program change sent
  // ahead of them.
  const std::vector<Bytes> messages = t.sent();
  const Edits edits = parameters_in(messages);
  ASSERT_GE(edits.size(), restored.size());
  EXPECT_EQ(Edits(edits.begin(), edits.begin() + 6), restored);
  ASSERT_FALSE(messages.empty());
  EXPECT_TRUE(is_parameter(messages.front(), Param::layer_select)) << "program change first";
  for (int l = 0; l < 4; ++l) {
    EXPECT_FALSE(d().mutes().muted(l)) << l;
    EXPECT_FALSE(d().mutes().soloed(l)) << l;
  }
  ASSERT_TRUE(t.wait_shown(1));  // the calls were cleared after the first
  // The new program has its own volumes, and the second half must expect those.
  for (int l = 0; l < 4; ++l) volume[l] = program().get_value(Param::layer_volume, l);

  // The device object destroyed with layers muted.
  d().mute(1, true);
  d().mute(3, true);
  sent();
  owner().end_device();
  env.clock.advance(0.01);
  const Edits at_exit = parameters_in(t.sent());
  const Edits expected{{898, 1}, {1410, volume[1]}, {898, 3}, {1410, volume[3]}};
  // Guards the iterator range below; further edits may follow the first four.
  ASSERT_GE(at_exit.size(), expected.size());
  EXPECT_EQ(Edits(at_exit.begin(), at_exit.begin() + 4), expected);
}

TEST_F(Mute_Solo_Test, WithoutAProgramNothingIsSentAndTheButtonGoesBack) {
  // From here on program() must not be called, since it dereferences the edit buffer.
  d().images().set_edit_buffer(nullptr);
  d().mute(1, true);
  d().solo(2, true);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(env.rec.called("show_mute_solo(1,0,0)"));
  EXPECT_TRUE(env.rec.called("show_mute_solo(2,0,0)"));
}

}  // namespace
