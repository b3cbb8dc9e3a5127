// Parameter edits through the device object: layer selection, edit-all
// mode, what is (not) sent, channel and program selection, refreshes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Transfer_Rig.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"

namespace {

using Edits = std::vector<std::pair<int, int>>;

// Channel messages among what the editor sent (status, data 1, data 2).
std::vector<Bytes> channel_messages(const std::vector<Bytes>& sent) {
  std::vector<Bytes> out;
  // Status bytes from 0x80 to 0xEF are channel messages, so SysEx (0xF0) and other system messages
  // drop out. The order of sending is kept, which the program selection test relies on when it
  // indexes the result.
  for (const Bytes& m : sent)
    if (!m.empty() && m[0] >= 0x80 && m[0] < 0xF0) out.push_back(m);
  return out;
}

// Each test starts from a loaded device and an empty record of sent messages, so the lists it
// compares hold only its own traffic.
class Edit_Parameter_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so program() is not reached without
    // an edit buffer to dereference.
    ASSERT_TRUE(t.load());
    // Taking the messages empties the record; without this the traffic of loading would show up in
    // the first comparison.
    t.sent();
  }
  PXK& d() { return t.device(); }
  Program_Dump& program() { return *t.device().images().edit_buffer(); }
  // An edit, then what went to the device.
  Edits edit(int id, int value, int layer) {
    d().edit_parameter(id, value, layer);
    // The manual clock has to move before the messages are read, since sending is driven by it.
    // Only parameter edits are returned, as pairs of id and value.
    env.clock.advance(0.01);
    return parameters_in(t.sent());
  }

  // Must stay above the rig: members are built in order of declaration and the rig's initializer
  // takes the environment.
  Device_Env env;
  Transfer_Rig t{env};
};

TEST_F(Edit_Parameter_Test, TheDeviceIsToldTheLayerOnlyWhenItChanges) {
  // The steps are one sequence, not separate cases: what each sends depends on the layer told
  // before. Parameter 898 carries the layer, so 1411 on layer 1 sends 898 first, 1412 on layer 1
  // goes alone, and 1411 on layer 2 sends 898 again.
  struct Step {
    int id;
    int layer;
    Edits expected;
  };
  const int v = 11;
  const Step steps[] = {
      {1411, 1, {{898, 1}, {1411, v}}}, {1412, 1, {{1412, v}}}, {1411, 2, {{898, 2}, {1411, v}}},
      {1537, 2, {{1537, v}}},           {915, -2, {{915, v}}},  // a control without layer
      {1411, 0, {{898, 0}, {1411, v}}},
  };
  for (const Step& s : steps) {
    // The trace number joins id and layer: 1411 on layer 1 reads 14111, and 915 with layer -2
    // reads 9148.
    SCOPED_TRACE(s.id * 10 + s.layer);
    // An edit to the value already held sends nothing, so the step would prove nothing. A negative
    // layer is looked up as layer 0.
    ASSERT_NE(program().get_value(s.id, s.layer < 0 ? 0 : s.layer), v);
    EXPECT_EQ(edit(s.id, v, s.layer), s.expected);
  }
  EXPECT_EQ(t.rig.sim.state().edit_buffer().get(1411, 2), v);
  EXPECT_EQ(t.rig.sim.state().edit_buffer().get(1412, 1), v);
}

TEST_F(Edit_Parameter_Test, AnUnchangedValueSendsNothingAndRecordsNothing) {
  const int old = program().get_value(1411, 1);
  EXPECT_EQ(edit(1411, old + 1, 1), (Edits{{898, 1}, {1411, old + 1}}));
  // Counted after the first edit, which may add an entry, so that only the repeated edit is
  // measured.
  const std::size_t entries = program().history().undo_list().size();
  EXPECT_EQ(edit(1411, old + 1, 1), Edits());
  EXPECT_EQ(program().history().undo_list().size(), entries);
  // The same for a multisetup value of the basic channel (after the device
  // was told the layer of its control).
  const int volume =
      d().images().setup()->get_value(Param::channel_volume, d().channel().basic_channel());
  // The last layer told was 1, so this control's layer 0 is announced although the unchanged
  // volume itself is held back.
  EXPECT_EQ(edit(Param::channel_volume, volume, 0), (Edits{{898, 0}}));
  EXPECT_EQ(edit(Param::channel_volume, volume, 0), Edits());
  // Picks 5, or 6 when 5 is already held, so the value differs whatever the multisetup contains.
  EXPECT_EQ(edit(Param::channel_volume, volume == 5 ? 6 : 5, 0),
            (Edits{{Param::channel_volume, volume == 5 ? 6 : 5}}));
}

TEST_F(Edit_Parameter_Test, EditAllWritesFourLayersWithOneEditAndOneUndoEntry) {
  d().set_edit_all(true);
  env.clock.advance(0.01);
  // Layer -1 addresses all the layers, which is why the edit below needs no layer message of its
  // own.
  EXPECT_EQ(parameters_in(t.sent()), (Edits{{269, 1}, {898, -1}}));
  EXPECT_TRUE(env.rec.called("status(Edit all layers enabled.)"));
  EXPECT_EQ(d().images().setup()->get_value(Param::edit_all_layers, 0), 1);

  int v = 0;
  while (v == program().get_value(1411, 0)) ++v;
  // Layer 2 is passed, but the edit goes to all four, and the undo entry below names layer 0.
  EXPECT_EQ(edit(1411, v, 2), (Edits{{1411, v}}));
  for (int layer = 0; layer < 4; ++layer) {
    EXPECT_EQ(program().get_value(1411, layer), v) << layer;
    EXPECT_EQ(t.rig.sim.state().edit_buffer().get(1411, layer), v) << layer;
  }
  const auto& undo = program().history().undo_list();
  ASSERT_EQ(undo.size(), 1u);
  EXPECT_EQ(undo.front().id, 1411);
  EXPECT_EQ(undo.front().layer, 0);

  d().set_edit_all(false);
  env.clock.advance(0.01);
  EXPECT_EQ(parameters_in(t.sent()), (Edits{{269, 0}, {898, 0}}));
  EXPECT_EQ(env.rec.calls.back(), "block_main_input(0)");  // shown again
  // The device was told layer 0 on the way out; layer 2 needs telling again.
  EXPECT_EQ(edit(1411, v + 1, 0), (Edits{{1411, v + 1}}));
  // Layer 0 already holds v + 1, but layer 2 still has v from the edit-all step, so this is a real
  // change there.
  EXPECT_EQ(edit(1411, v + 1, 2), (Edits{{898, 2}, {1411, v + 1}}));
  // After edit-all on and off from layer 2, layer 2 is told again too.
  d().set_edit_all(true);
  d().set_edit_all(false);
  env.clock.advance(0.01);
  t.sent();
  EXPECT_EQ(edit(1411, v + 2, 2), (Edits{{898, 2}, {1411, v + 2}}));
}

TEST_F(Edit_Parameter_Test, AMutedLayersNewVolumeIsKeptButNotSent) {
  // Marks layer 1 as muted without sending anything; the edit below must replace the 90, or
  // unmuting would bring back the old volume.
  d().mutes().hold_volume(1, 90);  // muted, 90 to restore
  const std::size_t undo = program().history().undo_list().size();
  const Edits sent = edit(Param::layer_volume, 33, 1);
  // The layer is still announced; only the volume message is withheld.
  EXPECT_EQ(sent, (Edits{{898, 1}}));
  EXPECT_EQ(d().mutes().held_volume(1), 33);
  // The program keeps the new volume (a store or an export must not lose
  // it), and the change can be undone.
  EXPECT_EQ(program().get_value(Param::layer_volume, 1), 33);
  EXPECT_EQ(program().history().undo_list().size(), undo + 1);
  // In edit-all mode a muted first layer's volume stays its own: the other
  // layers were not sent it either.
  d().set_edit_all(true);
  env.clock.advance(0.01);
  t.sent();
  // Holds the volume the program has now, so the held value and the program agree before the edit.
  d().mutes().hold_volume(0, program().get_value(Param::layer_volume, 0));
  const int other = program().get_value(Param::layer_volume, 2);
  // The new value is chosen to differ from layer 2's: 20, or 21 if layer 2 has 20. Otherwise the
  // last check could not tell an untouched layer from an overwritten one. Not even a layer message
  // goes out, as -1 was told when edit-all came on.
  EXPECT_TRUE(edit(Param::layer_volume, other == 20 ? 21 : 20, 0).empty());
  EXPECT_EQ(program().get_value(Param::layer_volume, 0), other == 20 ? 21 : 20);
  EXPECT_EQ(d().mutes().held_volume(0), other == 20 ? 21 : 20);
  EXPECT_EQ(program().get_value(Param::layer_volume, 2), other);
}

TEST_F(Edit_Parameter_Test, ChoosingAProgramSelectsItOnTheBasicChannelAndLoadsIt) {
  const int channel = d().channel().basic_channel();
  const int rom = d().channel().channel_rom();
  // A number above 127 needs both a bank and a program byte: 130 goes out as bank 1, program 2.
  // The choice of 131 avoids picking the program already selected.
  const int number = d().channel().channel_program() == 130 ? 131 : 130;
  d().edit_parameter(Param::program_select, number, 0);
  ASSERT_TRUE(t.wait_shown(2));
  const std::vector<Bytes> sent = t.sent();
  const std::vector<Bytes> events = channel_messages(sent);
  ASSERT_EQ(events.size(), 3u);
  // Controllers 0 and 32 are the two halves of MIDI bank select. They must precede the program
  // change, which takes effect in the bank selected at that moment.
  EXPECT_EQ(events[0], (Bytes{static_cast<uint8_t>(0xB0 | channel), 0, static_cast<uint8_t>(rom)}));
  EXPECT_EQ(events[1], (Bytes{static_cast<uint8_t>(0xB0 | channel), 32, 1}));
  EXPECT_EQ(events[2],
            (Bytes{static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(number % 128)}));
  EXPECT_EQ(count_command(sent, Cmd::program_dump_request), 1);
  // The number has to agree in the channel state, the multisetup, the simulator and the newly
  // loaded edit buffer.
  EXPECT_EQ(d().channel().channel_program(), number);
  EXPECT_EQ(d().images().setup()->get_value(Param::channel_program, channel), number);
  EXPECT_EQ(t.rig.sim.state().edit_number(), number);
  EXPECT_EQ(d().images().edit_buffer()->number(), number);

  // The same program again: nothing at all.
  d().edit_parameter(Param::program_select, number, 0);
  // Half a second gives a delayed request time to go out, so an empty record means that none was
  // scheduled within it.
  env.clock.advance(0.5);
  EXPECT_TRUE(t.sent().empty());
}

TEST_F(Edit_Parameter_Test, ChoosingAChannelShowsItsProgramAndLoadsIt) {
  const int channel = d().channel().basic_channel() == 3 ? 4 : 3;
  Fake_Widget volume;
  // The widget gets its id before the channel changes; the check at the end then shows that it was
  // refreshed with the new channel's volume.
  volume.set_id(Param::channel_volume, 0);
  d().edit_parameter(Param::channel_select, channel, Param::no_layer);
  ASSERT_TRUE(t.wait_shown(2));
  const std::vector<Bytes> sent = t.sent();
  const Edits edits = parameters_in(sent);
  // Guards the two indexes below. Further edits may follow them, so the exact count is left open.
  ASSERT_GE(edits.size(), 2u);
  EXPECT_EQ(edits[0], std::make_pair(129, channel));
  EXPECT_EQ(edits[1], std::make_pair(139, channel));
  EXPECT_EQ(count_command(sent, Cmd::program_dump_request), 1);
  EXPECT_EQ(d().channel().basic_channel(), channel);
  EXPECT_EQ(t.rig.link->basic_channel(), channel);
  const int program = d().images().setup()->get_value(Param::channel_program, channel);
  EXPECT_TRUE(env.rec.called("select_program(" + std::to_string(program) + ")"));
  EXPECT_EQ(volume.shown, d().images().setup()->get_value(Param::channel_volume, channel));
  EXPECT_TRUE(env.rec.called("release_target_mode()"));
}

TEST_F(Edit_Parameter_Test, MinusOneFromAChooserPutsTheHeldValueBack) {
  Fake_Widget browser;
  browser.set_id(Param::program_select, 0);
  Fake_Widget instrument;
  instrument.set_id(Param::instrument, 2);
  d().edit_parameter(Param::program_select, -1, Param::no_layer);  // the first widget of 897
  // Unlike the program chooser, this one belongs to a layer, so layer 2's instrument must come
  // back rather than layer 0's.
  d().edit_parameter(Param::instrument, -1, 2);
  env.clock.advance(0.5);
  EXPECT_EQ(browser.shown,
            d().images().setup()->get_value(Param::channel_program, d().channel().basic_channel()));
  EXPECT_EQ(instrument.shown, program().get_value(Param::instrument, 2));
  EXPECT_TRUE(t.sent().empty());
}

TEST_F(Edit_Parameter_Test, ControllerAssignmentsRebuildTheMapLaterRowWinning) {
  // Both assignments take the value 7. The control map keeps both, entries 1 and 13 each giving 7,
  // while the controller map has one entry for 7, which ends up as 13.
  edit(391, 7, 0);
  edit(399, 7, 0);
  EXPECT_EQ(d().channel().controller_map().at(7), 13);
  EXPECT_EQ(d().channel().control_map().at(1), 7);
  EXPECT_EQ(d().channel().control_map().at(13), 7);
}

TEST_F(Edit_Parameter_Test, TheMasterVolumeKnobSendsTheMasterVolume) {
  d().edit_parameter(Param::master_volume, 99, 0);
  env.clock.advance(0.01);
  const std::vector<Bytes> sent = t.sent();
  ASSERT_EQ(sent.size(), 1u);
  // The MIDI universal real time message for master volume has a 14-bit value, low seven bits
  // first; 99 fits in the low byte and leaves the high one 0.
  EXPECT_EQ(sent[0], (Bytes{0xF0, 0x7F, 0x00, 0x04, 0x01, 99, 0, 0xF7}));
  EXPECT_EQ(cfg->get(Option::master_volume), 99);
  EXPECT_EQ(t.rig.sim.state().master_volume(), 99);
}

TEST_F(Edit_Parameter_Test, NothingHappensBeforeSynchronisation) {
  // The program stays loaded, so the refusal comes from the missing synchronisation alone and not
  // from a missing edit buffer.
  d().names().set_synced(false);
  const int old = program().get_value(1411, 1);
  EXPECT_EQ(edit(1411, old + 1, 1), Edits());
  EXPECT_EQ(program().get_value(1411, 1), old);
}

}  // namespace
