// Multisetup and arpeggiator-pattern transfers with the simulated
// synthesizer: the multisetup held during synchronisation, loading and
// storing multisetups, pattern dumps in both of their roles.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Transfer_Rig.h"
#include "device/Sync_State.h"
#include "midi/Sync_Log.h"
#include "midi/Text_Buffer.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "sim/Sim_Pattern.h"
#include "support/Owner.h"

namespace {

using Edits = std::vector<std::pair<int, int>>;

std::string hex(const Bytes& m) { return sysex_hex(m.data(), m.size()); }

class Setup_Transfer_Test : public ::testing::Test {
 protected:
  PXK& d() { return t.device(); }
  // env must be declared before t, which is built from it and has to be destroyed first.
  Device_Env env;
  Transfer_Rig t{env};
};

TEST_F(Setup_Transfer_Test, AMultisetupDuringSynchronisationIsHeldThenAdopted) {
  ASSERT_FALSE(d().names().synced());
  request_setup_dump();
  env.clock.advance(0.2);
  // Before the end of synchronisation the dump goes to setup_init(), and setup() stays empty, so
  // the browser is not activated either.
  ASSERT_TRUE(d().images().setup_init());
  EXPECT_FALSE(d().images().setup());
  // Kept now because load_setup() empties setup_init(), and the adopted image is compared with
  // this length.
  const int length = d().images().setup_init()->length();
  EXPECT_NE(sync_log_buffer().text().find("\nThe device's current multisetup arrived (" +
                                          std::to_string(length) + " bytes)\n"),
            std::string::npos);
  EXPECT_FALSE(env.rec.called("set_setup_browser_active(1)"));

  // The end of synchronisation takes it over: shown, channel selected,
  // its program loaded.
  d().names().set_synced(true);
  d().load_setup();
  EXPECT_FALSE(d().images().setup_init());
  ASSERT_TRUE(d().images().setup() && d().images().setup_unedited());
  EXPECT_EQ(d().images().setup()->length(), length);
  EXPECT_TRUE(env.rec.called("select_setup_line(" +
                             std::to_string(d().channel().setup_number() + 1) + ")"));
  ASSERT_TRUE(t.wait_shown(1));
  // The channel comes from the multisetup itself. The selector and the channel state must both
  // agree with it.
  const int channel = d().images().setup()->get_value(Param::basic_channel, 0);
  EXPECT_TRUE(env.rec.called("set_basic_channel_selector(" + std::to_string(channel) + ")"));
  EXPECT_EQ(d().channel().basic_channel(), channel);

  // Received again once synchronised, the dump replaces both images.
  const Multisetup_Dump* before = d().images().setup();
  // Only the edited image is changed, so it differs from the unedited one. They can agree again
  // below only if the new dump replaced the edit.
  d().images().setup()->set_value(Param::channel_volume, 1, 0);
  request_setup_dump();
  env.clock.advance(0.3);
  EXPECT_NE(d().images().setup(), before);
  EXPECT_EQ(d().images().setup()->get_value(Param::channel_volume, 0),
            d().images().setup_unedited()->get_value(Param::channel_volume, 0));
}

// A dump whose MIDI block reaches the multisetup number is kept, and one
// sync-log line says so, although the device object makes two images of it.
TEST_F(Setup_Transfer_Test, AnOverlappingMultisetupDumpIsNotedOnce) {
  // Built by hand and passed straight to the device object, so the simulator has no part in it.
  // Byte 3 stays 0.
  Bytes dump(700, 0);
  dump[0] = 0xF0;
  dump[1] = 0x18;
  dump[2] = 0x0F;
  dump[4] = 0x55;
  dump[5] = 0x1C;
  const int counts[7] = {19, 27, 16, 24, 95, 16, 9};
  // The seven counts go to the even bytes 6 to 18, for example 95 to byte 14. The bytes between
  // them stay 0, which is enough because each count is below 128.
  for (int i = 0; i < 7; ++i) dump[6 + 2 * i] = static_cast<uint8_t>(counts[i]);
  dump.back() = 0xF7;
  // Both paths are taken: the image held before synchronisation and the pair of images made after
  // it. The log is cleared each round so that the first line cannot count as a second one.
  for (bool synced : {false, true}) {
    sync_log_clear();
    d().names().set_synced(synced);
    d().incoming_setup_dump(dump.data(), dump.size());
    const std::string log = sync_log_buffer().text();
    const auto first = log.find("overlap");
    ASSERT_NE(first, std::string::npos) << synced;
    EXPECT_EQ(log.find("overlap", first + 1), std::string::npos) << synced;
  }
}

TEST_F(Setup_Transfer_Test, ChoosingAMultisetupLineLoadsItOnTheDevice) {
  ASSERT_TRUE(t.load());
  // sent() hands over what went out since the last call. Calling it here drops the traffic of the
  // loading, so that the indexes below start at the selection.
  t.sent();
  d().setups().select(1);
  env.clock.advance(0.3);
  const std::vector<Bytes> sent = t.sent();
  // More messages may follow the four checked here, so this is a minimum. It also guards the
  // indexing.
  ASSERT_GE(sent.size(), 4u);
  // The order matters: command 2C loads multisetup 0, then the device id and the packet delay are
  // set, and only then does 1D ask for the dump.
  EXPECT_EQ(hex(sent[0]), "F0180F00552C00007F7FF7");
  EXPECT_TRUE(is_parameter(sent[1], 388));
  EXPECT_EQ(parameter_value(sent[1]), 0);  // the device id
  EXPECT_TRUE(is_parameter(sent[2], 405));
  EXPECT_EQ(parameter_value(sent[2]), cfg->get(Option::packet_delay));
  EXPECT_EQ(hex(sent[3]), "F0180F00551DF7");
  EXPECT_TRUE(env.rec.called("set_setup_browser_active(0)"));
  EXPECT_EQ(d().channel().setup_number(), 0);
  // The browser is switched off while the multisetup loads and must end up active again.
  EXPECT_EQ(env.rec.starting_with("set_setup_browser_active(").back(),
            "set_setup_browser_active(1)");
  EXPECT_EQ(Bytes(d().images().setup()->bytes(), d().images().setup()->bytes() + 20),
            Bytes(t.rig.sim.state().stored_setup(0).bytes().begin() + 0,
                  t.rig.sim.state().stored_setup(0).bytes().begin() + 20));
}

TEST_F(Setup_Transfer_Test, StoringAMultisetupCleansItsNameAndCopiesItOnTheDevice) {
  ASSERT_TRUE(t.load());
  t.sent();
  const int current = d().channel().setup_number();
  d().setups().store(current, "Mine");
  EXPECT_TRUE(env.rec.called("alert(Target must be different from currently\nselected setup.)"));
  // Gives a message sent by mistake the time to go out before sent() is examined.
  env.clock.advance(0.01);
  EXPECT_TRUE(t.sent().empty());

  // The target must differ from the current multisetup, or store() would stop at the alert above.
  const int target = current == 9 ? 10 : 9;
  // Another multisetup is there: the question names it, and its default
  // (Cancel) sends nothing and changes nothing.
  d().names().rename_setup(target, "Old Rig         ");
  // Answers are button indexes: 0 is Cancel and 1 is Overwrite.
  env.rec.answers = {0};
  d().setups().store(target, "Live\tSet");
  env.clock.advance(0.05);
  char question[64];
  // The question shows the name without its padding: "Old Rig" from a record of 16 characters.
  std::snprintf(question, sizeof question, "choice(Overwrite %02d: Old Rig?|Cancel|Overwrite|)",
                target);
  EXPECT_TRUE(env.rec.called(question));
  EXPECT_TRUE(t.sent().empty());
  EXPECT_EQ(d().channel().setup_number(), current);
  EXPECT_EQ(std::string(d().names().setup_name(target), 16), "Old Rig         ");

  env.rec.answers = {1};  // "Overwrite"
  d().setups().store(target, "Live\tSet");
  env.clock.advance(0.05);
  const std::vector<Bytes> sent = t.sent();
  Edits names;
  // Parameters 142 to 157 carry the name, one character each. Other parameters in the same traffic
  // are left out of the count.
  for (const auto& e : parameters_in(sent))
    if (e.first >= 142 && e.first <= 157) names.push_back(e);
  ASSERT_EQ(names.size(), 16u);
  // The tab has become a space, and the 8 characters are padded to 16.
  const std::string expected = "Live Set        ";
  for (int i = 0; i < 16; ++i) EXPECT_EQ(names[i], std::make_pair(142 + i, int(expected[i])));
  EXPECT_EQ(count_command(sent, Cmd::copy_setup), 1);
  EXPECT_TRUE(env.rec.called("set_setup_name_field(Live Set)"));
  char line[40];
  std::snprintf(line, sizeof line, "set_setup_line(%d,%02d: %s)", target + 1, target,
                expected.c_str());
  EXPECT_TRUE(env.rec.called(line));
  EXPECT_EQ(env.rec.starting_with("select_setup_line(").back(),
            "select_setup_line(" + std::to_string(target + 1) + ")");
  EXPECT_EQ(d().channel().setup_number(), target);
  // The image carries the multisetup number at byte 74, which has to follow the target along with
  // the channel state.
  EXPECT_EQ(d().images().setup()->bytes()[74], target);
  EXPECT_EQ(std::string(d().names().setup_name(target), 16), expected);
  // The simulator's own storage shows that the copy took place on the device, not just in the
  // editor's name list.
  EXPECT_EQ(t.rig.sim.state().stored_setup(target).name(), expected);
  std::snprintf(question, sizeof question, "status(Multisetup saved to %02d: Live Set.)", target);
  EXPECT_EQ(env.rec.starting_with("status(").back(), question);
}

TEST_F(Setup_Transfer_Test, AUserPatternIsFetchedOnceForTheEditor) {
  ASSERT_TRUE(t.load());
  t.sent();
  d().patterns().request(3);
  env.clock.advance(0.3);
  ASSERT_TRUE(d().images().arp_pattern());
  EXPECT_EQ(d().images().arp_pattern()->number(), 2);
  EXPECT_TRUE(env.rec.called("status(Arp pattern loaded.)"));
  const Edits edits = parameters_in(t.sent());
  ASSERT_FALSE(edits.empty());
  EXPECT_EQ(edits.back(), std::make_pair(769, 2));  // the device edits that pattern

  // The pattern is already held, so the second request opens the editor without any message to the
  // device.
  d().patterns().request(3);
  env.clock.advance(0.3);
  EXPECT_TRUE(t.sent().empty());
  EXPECT_TRUE(env.rec.called("show_pattern_editor()"));

  d().patterns().upload();
  env.clock.advance(0.01);
  const std::vector<Bytes> back = t.sent();
  ASSERT_EQ(back.size(), 1u);
  // The upload is the held image byte for byte, in a single message.
  EXPECT_EQ(back[0],
            Bytes(d().images().arp_pattern()->bytes(),
                  d().images().arp_pattern()->bytes() + d().images().arp_pattern()->length()));
}

TEST_F(Setup_Transfer_Test, PatternNamesDuringSynchronisationGoToTheirRom) {
  auto dump = [](int number, int rom, const std::string& name) {
    Sim_Pattern p;
    p.set_number(number);
    p.set_rom(rom);
    p.set_name(name);
    return Exact_Message(p.message(0));
  };
  // Set by hand because no synchronisation runs here. A change of the flag below can then come
  // only from the dumps.
  pxk->names().state().step_ok = true;

  const Exact_Message good = dump(0, 4, "Funky Strum ");
  d().incoming_arp_dump(good.data(), good.size());
  // ROM id 4 is found at index 1 of the installed ROMs; id and index are different numbers.
  EXPECT_EQ(std::string(d().identity().rom(1)->get_name(3, 0), 12), "Funky Strum ");
  EXPECT_EQ(pxk->names().state().received, 1);
  EXPECT_TRUE(pxk->names().state().step_ok);
  // During synchronisation a pattern dump only supplies a name, so the editor receives no pattern.
  EXPECT_FALSE(d().images().arp_pattern());
  EXPECT_NE(
      sync_log_buffer().text().find("Arp pattern 0 of ROM Composer: \"Funky Strum \" (285 bytes)"),
      std::string::npos);

  const Exact_Message foreign = dump(1, 9, "Other ROM   ");  // not installed
  d().incoming_arp_dump(foreign.data(), foreign.size());
  // A dump for a ROM that is not installed is passed over: it neither counts as received nor ends
  // the step.
  EXPECT_EQ(pxk->names().state().received, 1);
  EXPECT_TRUE(pxk->names().state().step_ok);

  // The name "(not used)" marks the end of a ROM's patterns. It is not counted, and it clears
  // step_ok.
  const Exact_Message end = dump(1, 4, "(not used)  ");
  d().incoming_arp_dump(end.data(), end.size());
  EXPECT_EQ(pxk->names().state().received, 1);
  EXPECT_FALSE(pxk->names().state().step_ok);
}

TEST_F(Setup_Transfer_Test, AHeldMultisetupGoesBackToTheDeviceWithTheDeviceObject) {
  request_setup_dump();
  env.clock.advance(0.2);
  ASSERT_TRUE(d().images().setup_init());
  // Copied now because the image does not outlast the device object ended below.
  const Bytes held(d().images().setup_init()->bytes(),
                   d().images().setup_init()->bytes() + d().images().setup_init()->length());
  // Drops the dump request, so that the one message counted below is the multisetup going back.
  t.sent();
  owner().end_device();
  env.clock.advance(0.05);
  const std::vector<Bytes> sent = t.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], held);
  EXPECT_TRUE(env.rec.called("status(Uploading user multisetup...)"));
}

}  // namespace
