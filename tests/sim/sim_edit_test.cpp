/*
 * Edits a simulated device through MIDI messages and reads the result back as dumps, comparing
 * bytes at fixed offsets. The tests send through Sim_Driver, most of them with ask or one, and
 * take the program from the edit buffer image and the multisetup from a dump wrapped in a
 * Setup_View. Order matters throughout: a selection such as layer, channel, pattern or step has to
 * be sent before the edit it steers, and an image is a snapshot that must be taken again after
 * each change. Copies, program changes, uploaded dumps, randomizing and split messages are checked
 * in the same way.
 */
#include <gtest/gtest.h>

#include "sim_messages.h"

namespace {

// Byte positions that differ between two images.
std::vector<std::size_t> changed(const Bytes& a, const Bytes& b) {
  // Only the common length is compared, so a difference in size goes unreported here; the program
  // edit test asserts both sizes itself.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) out.push_back(i);
  return out;
}

// After a header of 36 bytes come packets of 255 bytes, the last one shorter, each with its
// checksum in the last byte but one. In an image of 1607 bytes the first checksum is at 36 + 253 =
// 289. The last packet starts at 1566 and has 41 bytes, so its checksum is at 1605.
bool is_checksum_offset(std::size_t at, std::size_t length) {
  if (at < 36) return false;
  std::size_t in_packet = (at - 36) % 255;
  std::size_t packet_start = at - in_packet;
  std::size_t packet_length = std::min<std::size_t>(255, length - packet_start);
  return in_packet == packet_length - 2;
}

struct Edit_Case {
  int id;
  int layer;  // selected with 898 first; -1 = all layers
  int value;
  std::vector<int> offsets;  // low bytes that must change (high byte follows the slot rule)
};

class Program_Edit : public ::testing::TestWithParam<Edit_Case> {};

// A parameter edit changes the two bytes of its slot (per selected layer)
// and the checksums of the packets they are in, nothing else.
TEST_P(Program_Edit, ChangesExactlyTheSlotBytes) {
  const Edit_Case& c = GetParam();
  Sim_Driver sim;
  // The layer is selected before the first image is taken, so that only the effect of the edit
  // itself is compared.
  sim.ask(param(898, c.layer));
  Bytes before = sim.edit_buffer_image();
  sim.ask(param(c.id, c.value));
  Bytes after = sim.edit_buffer_image();
  ASSERT_EQ(before.size(), 1607u);
  ASSERT_EQ(after.size(), 1607u);
  std::vector<std::size_t> data;
  for (std::size_t at : changed(before, after))
    if (!is_checksum_offset(at, after.size())) data.push_back(at);
  for (int offset : c.offsets) {
    // A slot holds 14 bits, low byte first, with negative values wrapped at 16384. For -55 the
    // bytes are 73 and 127: 73 + 128 * 127 = 16329, which is above 8191, and 16329 - 16384 = -55.
    const int v = after[offset] + 128 * after[offset + 1];
    EXPECT_EQ(v > 8191 ? v - 16384 : v, c.value) << "offset " << offset;
  }
  // The converse check: a data byte that changed must belong to one of the expected slots. A slot
  // byte may well stay the same, for instance when old and new value share their high byte, so
  // unchanged bytes are no failure.
  for (std::size_t at : data) {
    bool expected = false;
    for (int offset : c.offsets)
      expected |=
          at == static_cast<std::size_t>(offset) || at == static_cast<std::size_t>(offset + 1);
    EXPECT_TRUE(expected) << "unexpected change at " << at;
  }
  // Every packet still checks.
  for (std::size_t start = 36; start < after.size(); start += 255) {
    // The end is clamped because the last packet is shorter than 255 bytes.
    Bytes p(after.begin() + start, after.begin() + std::min(after.size(), start + 255));
    EXPECT_EQ(p[p.size() - 2], packet_checksum(p));
  }
}

// Each layer takes 158 slots. Parameter ids have gaps while slots have none, so delta depends on
// the group of ids: 1411 - 1286 is slot 125, 1538 - 1383 is slot 155 and 1794 - 1626 is slot 168,
// all for layer 0.
int layer_offset(int layer, int id, int delta) { return program_offset(158 * layer + id - delta); }

INSTANTIATE_TEST_SUITE_P(
    Slots, Program_Edit,
    ::testing::Values(Edit_Case{915, 0, 77, {61}},                   // first program slot
                      Edit_Case{1409, 0, 301, {275}},                // layer 0 instrument
                      Edit_Case{1992, 3, -55, {1603}},               // last slot, last packet
                      Edit_Case{1153, 2, 17, {program_offset(87)}},  // layer ignored
                      Edit_Case{1411, 2, -33, {layer_offset(2, 1411, 1286)}},
                      Edit_Case{1538,
                                -1,
                                200,
                                {layer_offset(0, 1538, 1383), layer_offset(1, 1538, 1383),
                                 layer_offset(2, 1538, 1383), layer_offset(3, 1538, 1383)}},
                      Edit_Case{1794, 1, -1, {layer_offset(1, 1794, 1626)}}));

TEST(Sim_Edit, MultiParameterEditAppliesEveryPair) {
  Sim_Driver sim;
  // The pairs take effect in the order sent: 898 selects layer 1 first, so 1425 lands in slot 158
  // + 139 = 297 and 1426 in the next one. 923 belongs to no layer and goes to slot 24.
  sim.ask(params({{898, 1}, {1425, -12}, {1426, 40}, {923, 5}}));
  Bytes image = sim.edit_buffer_image();
  EXPECT_EQ(image_value(image, 158 + 1425 - 1286), -12);
  EXPECT_EQ(image_value(image, 158 + 1426 - 1286), 40);
  EXPECT_EQ(image_value(image, 923 - 899), 5);
}

TEST(Sim_Edit, NameCharactersAreSingleBytes) {
  Sim_Driver sim;
  // The 16 characters with ids 899 to 914 fill bytes 45 to 60, one byte each. Two-byte slots begin
  // right behind them, with 915 at 61.
  sim.ask(params({{899, 'Z'}, {900, 'y'}, {914, '!'}}));
  Bytes image = sim.edit_buffer_image();
  EXPECT_EQ(image[45], 'Z');
  EXPECT_EQ(image[46], 'y');
  EXPECT_EQ(image[60], '!');
}

// The multisetup as the editor reads it: counts k0 … k6 at bytes 6–19,
// slot s at 36 + 2s.
struct Setup_View {
  Bytes m;
  int k(int i) const { return u14(m, 6 + 2 * i); }
  // The channel blocks follow the groups counted by k0 to k4, and each is k6 slots long, starting
  // with id 130. k5 takes no part in the sum.
  int channel_offset(int channel, int id) const {
    return 36 + 2 * (k(0) + k(1) + k(2) + k(3) + k(4) + k(6) * channel + id - 130);
  }
  int value(int offset) const { return s14(m, offset); }
};

// Asks the device for its current multisetup. The view keeps its own bytes, so it does not follow
// later edits.
Setup_View setup_dump(Sim_Driver& sim) {
  Bytes m = sim.one(setup_request());
  EXPECT_TRUE(is_emu(m, 0x1C));
  return {m};
}

TEST(Sim_Setup, DumpIsLongFormWithTheEditorsLayout) {
  Sim_Driver sim;
  Setup_View s = setup_dump(sim);
  EXPECT_GE(s.m.size(), 690u);
  EXPECT_EQ(s.k(0), 20);
  EXPECT_EQ(s.k(1), 27);
  EXPECT_EQ(s.k(2), 16);
  // Byte 74 is slot 19, the last of the 20 slots in the first group.
  EXPECT_EQ(s.m[74], 0) << "multisetup number";
  // Everything a channel block holds lies before the checksum and F7.
  EXPECT_LT(s.channel_offset(15, 138) + 1, static_cast<int>(s.m.size()) - 2);
  // Ids 139 and 140 sit in the fourth group at id - 118. With the counts above, 139 is slot 20 +
  // 27 + 16 + 21 = 84, at byte 204.
  EXPECT_EQ(s.value(36 + 2 * (s.k(0) + s.k(1) + s.k(2) + 139 - 118)), 0) << "basic channel";
}

struct Setup_Edit_Case {
  int channel;  // selected with 129
  int id;
  int value;
};

class Setup_Edit : public ::testing::TestWithParam<Setup_Edit_Case> {};

TEST_P(Setup_Edit, ChangesTheChannelsSlotOnly) {
  const Setup_Edit_Case& c = GetParam();
  Sim_Driver sim;
  sim.ask(param(129, c.channel));
  Setup_View before = setup_dump(sim);
  sim.ask(param(c.id, c.value));
  Setup_View after = setup_dump(sim);
  const int at = after.channel_offset(c.channel, c.id);
  EXPECT_EQ(after.value(at), c.value);
  // Besides the two bytes of the slot only the checksum, the last byte but one, may differ.
  for (std::size_t i : changed(before.m, after.m))
    EXPECT_TRUE(i == static_cast<std::size_t>(at) || i == static_cast<std::size_t>(at + 1) ||
                i == after.m.size() - 2)
        << "unexpected change at " << i;
}

INSTANTIATE_TEST_SUITE_P(Channels, Setup_Edit,
                         ::testing::Values(Setup_Edit_Case{0, 131, 33}, Setup_Edit_Case{4, 131, 99},
                                           Setup_Edit_Case{15, 132, 5}, Setup_Edit_Case{7, 133, -1},
                                           Setup_Edit_Case{9, 134, -2}));

TEST(Sim_Setup, GlobalParametersLandInTheirSlots) {
  Sim_Driver sim;
  // The ids of the second group have a gap: 385 is its slot 0, but 391 is slot 3 and 411 is slot
  // 23, both id - 388. The expected places are built from the counts in the dump, not from fixed
  // offsets.
  sim.ask(params({{257, 140}, {385, 1}, {391, 74}, {411, 21}, {513, 9}, {641, 1}, {140, 5}}));
  Setup_View s = setup_dump(sim);
  const int k0 = s.k(0), k1 = s.k(1), k2 = s.k(2);
  EXPECT_EQ(s.value(36), 140);
  EXPECT_EQ(s.value(36 + 2 * k0), 1);
  EXPECT_EQ(s.value(36 + 2 * (k0 + 3)), 74);
  EXPECT_EQ(s.value(36 + 2 * (k0 + 23)), 21);
  EXPECT_EQ(s.value(36 + 2 * (k0 + k1)), 9);
  EXPECT_EQ(s.value(36 + 2 * (k0 + k1 + k2)), 1);
  EXPECT_EQ(s.value(36 + 2 * (k0 + k1 + k2 + 22)), 5);
}

TEST(Sim_Setup, SetupNameCharactersAndCopies) {
  Sim_Driver sim;
  const std::string name = "My Setup Name 01";
  std::vector<std::pair<int, int>> chars;
  // One id per character, 142 to 157, so the name has to be exactly 16 characters long.
  for (int i = 0; i < 16; ++i) chars.push_back({142 + i, name[i]});
  sim.ask(params(chars));
  // In a copy, -1 stands for the current multisetup, here as the source and further down as the
  // destination.
  sim.ask(copy_setup(-1, 9));  // store the current multisetup as number 9
  Bytes m = sim.one(name_request(4, 9, 0));
  ASSERT_EQ(m.size(), 28u);
  EXPECT_EQ(std::string(m.begin() + 11, m.begin() + 27), name);

  sim.ask(copy_setup(3, -1));  // load multisetup 3
  Setup_View s = setup_dump(sim);
  EXPECT_EQ(s.m[74], 3);
  Bytes n3 = sim.one(name_request(4, 3, 0));
  // In the dump the name lies in bytes 20 to 35, between the counts and the first slot; in a name
  // reply it starts at byte 11.
  EXPECT_EQ(std::string(s.m.begin() + 20, s.m.begin() + 36),
            std::string(n3.begin() + 11, n3.begin() + 27));
}

// The editor gives the device back the multisetup it found at the start of
// a synchronisation: the device takes it as its current multisetup, and the
// edit buffer follows its basic channel's program.
TEST(Sim_Setup, DumpSentToTheDeviceBecomesTheCurrentMultisetup) {
  Sim_Driver sim;
  Setup_View initial = setup_dump(sim);
  sim.ask(copy_setup(5, -1));
  sim.ask(params({{139, 2}, {131, 11}}));
  // Makes sure the current multisetup really differs by now, as the upload would otherwise prove
  // nothing.
  ASSERT_NE(setup_dump(sim).m, initial.m);

  Bytes upload = initial.m;
  upload[3] = 0;  // as the editor sends it, with its device id
  EXPECT_TRUE(sim.ask(upload).empty()) << "the device does not answer a dump";
  Setup_View now = setup_dump(sim);
  EXPECT_EQ(now.m, initial.m);

  // Follows the chain the device has to follow: the basic channel from slot 21 of the fourth
  // group, then that channel's ROM and program, whose name must be in the edit buffer.
  const int basic = initial.value(36 + 2 * (initial.k(0) + initial.k(1) + initial.k(2) + 21));
  const int rom = initial.value(initial.channel_offset(basic, 138));
  const int program = initial.value(initial.channel_offset(basic, 130));
  Bytes image = sim.edit_buffer_image();
  Bytes name = sim.one(name_request(1, program, rom));
  ASSERT_EQ(name.size(), 28u);
  EXPECT_EQ(std::string(image.begin() + 45, image.begin() + 61),
            std::string(name.begin() + 11, name.begin() + 27));

  // A dump of another layout would put values in the wrong slots: refused.
  Bytes other = initial.m;
  other[6] = 19;  // k0
  // Multisetup 5 is loaded again so that the current state differs from the refused dumps; had one
  // been taken, the last comparison would show it.
  sim.ask(copy_setup(5, -1));
  Bytes loaded = setup_dump(sim).m;
  sim.ask(other);
  // Four bytes go and F7 is put back, which leaves a dump three bytes short but properly ended.
  Bytes shorter(initial.m.begin(), initial.m.end() - 4);
  shorter.push_back(0xF7);
  sim.ask(shorter);
  EXPECT_EQ(setup_dump(sim).m, loaded);
}

TEST(Sim_Channel, ProgramChangeOnTheBasicChannelLoadsTheProgram) {
  Sim_Driver sim;
  // Channel 1 is the basic channel; ROM 4, program 130 = bank 1, program 2.
  sim.ask({0xB0, 0x00, 0x04, 0xB0, 0x20, 0x01, 0xC0, 0x02});
  Bytes image = sim.edit_buffer_image();
  EXPECT_EQ(u14(image, 33), 4);
  Bytes name = sim.one(name_request(1, 130, 4));
  EXPECT_EQ(std::string(image.begin() + 45, image.begin() + 61),
            std::string(name.begin() + 11, name.begin() + 27));
  Setup_View s = setup_dump(sim);
  // The channel keeps the whole number, 128 * 1 + 2 = 130, not bank and program apart.
  EXPECT_EQ(s.value(s.channel_offset(0, 130)), 130);
  EXPECT_EQ(s.value(s.channel_offset(0, 138)), 4);
}

TEST(Sim_Channel, ChangingTheBasicChannelLoadsThatChannelsProgram) {
  Sim_Driver sim;
  // Give channel 3 ROM 4 program 7, then make channel 3 the basic channel.
  sim.ask({0xB3, 0x00, 0x04, 0xB3, 0x20, 0x00, 0xC3, 0x07});
  // Taken after the program change on channel 3, so the difference checked at the end is due to
  // 139 alone.
  Bytes before = sim.edit_buffer_image();
  sim.ask(param(139, 3));
  Bytes after = sim.edit_buffer_image();
  Bytes name = sim.one(name_request(1, 7, 4));
  EXPECT_EQ(std::string(after.begin() + 45, after.begin() + 61),
            std::string(name.begin() + 11, name.begin() + 27));
  EXPECT_NE(before, after);
}

TEST(Sim_Copy, CopyProgramAndArpSettingsIntoTheUserBank) {
  Sim_Driver sim;
  sim.ask(copy3(0x20, 42, 10, 4));  // ROM 4 program 42 → user 10
  Bytes src = sim.one(name_request(1, 42, 4));
  Bytes dst = sim.one(name_request(1, 10, 0));
  // Bytes 11 to 26 are the 16 characters of the name.
  EXPECT_EQ(Bytes(src.begin() + 11, src.begin() + 27), Bytes(dst.begin() + 11, dst.begin() + 27));

  // Load user 11 and copy the arpeggiator settings of ROM 4 program 42 onto it.
  sim.ask({0xB0, 0x00, 0x00, 0xB0, 0x20, 0x00, 0xC0, 0x0B});
  sim.ask(copy3(0x22, 42, 11, 4));
  // Has to be read before the next program change, which replaces the edit buffer.
  Bytes edited = sim.edit_buffer_image();
  sim.ask({0xB0, 0x00, 0x04, 0xB0, 0x20, 0x00, 0xC0, 0x2A});
  Bytes source = sim.edit_buffer_image();
  // These 19 ids take slots 68 to 86, at id - 957.
  for (int id = 1025; id <= 1043; ++id)
    EXPECT_EQ(image_value(edited, id - 957), image_value(source, id - 957)) << id;
}

TEST(Sim_Copy, CopyArpPatternAndEditItsSteps) {
  Sim_Driver sim;
  sim.ask(copy3(0x2B, 5, 20, 4));
  Bytes from = sim.one(arp_request(5, 4));
  Bytes to = sim.one(arp_request(20, 0));
  ASSERT_EQ(from.size(), to.size());
  // Bytes 14 to 281 are 12 characters of name and 32 steps of 8 bytes. The number in front and the
  // ROM id at the end are left out, since they differ between source (5, ROM 4) and copy (20, ROM
  // 0).
  EXPECT_EQ(Bytes(from.begin() + 14, from.begin() + 282), Bytes(to.begin() + 14, to.begin() + 282));
  EXPECT_EQ(u14(to, 6), 20);
  EXPECT_EQ(u14(to, to.size() - 3), 0);

  // Step 4 becomes a rest with repeat 7, the name starts with "Q".
  sim.ask(params({{769, 20}, {770, 4}, {784, -50}, {787, 6}, {771, 'Q'}}));
  Bytes edited = sim.one(arp_request(20, 0));
  EXPECT_EQ(s14(edited, 26 + 8 * 4), -50);
  EXPECT_EQ(s14(edited, 26 + 8 * 4 + 6), 6);
  EXPECT_EQ(edited[14], 'Q');
}

// The pattern editor's reset sends a user pattern back as it was received:
// the device stores it again, undoing the step and name edits. ROM patterns
// cannot be written.
TEST(Sim_Copy, PatternDumpSentToTheDeviceRestoresTheUserPattern) {
  Sim_Driver sim;
  Bytes original = sim.one(arp_request(30, 0));
  ASSERT_TRUE(is_emu(original, 0x18));
  sim.ask(params({{769, 30}, {770, 0}, {784, -51}, {771, 'X'}}));
  ASSERT_NE(sim.one(arp_request(30, 0)), original);
  EXPECT_TRUE(sim.ask(original).empty());
  EXPECT_EQ(sim.one(arp_request(30, 0)), original);

  Bytes rom_pattern = sim.one(arp_request(3, 4));
  // The only change is the first character of the name, so a ROM pattern that took the dump would
  // read back differently.
  Bytes changed_rom = rom_pattern;
  changed_rom[14] = 'Z';
  sim.ask(changed_rom);
  EXPECT_EQ(sim.one(arp_request(3, 4)), rom_pattern);
}

TEST(Sim_Randomize, MakesANewValidProgramInTheEditBuffer) {
  Sim_Driver sim;
  Bytes before = sim.edit_buffer_image();
  // Two 14-bit seeds, each sent low byte first: 1234 goes out as 82 and 9, 99 as 99 and 0.
  sim.ask(emu_msg(0, 0x72, {0x7F, 0x7F, 0, 0, lo(1234), hi(1234), lo(99), hi(99)}));
  EXPECT_EQ(sim.edit_buffer_image(), before) << "the seeds alone change nothing";
  sim.ask(emu_msg(0, 0x71, {0x7F, 0x7F, 0, 0}));
  Bytes first = sim.edit_buffer_image();
  // The same request again, without new seeds, must go on in the random sequence and not repeat
  // the first program.
  sim.ask(emu_msg(0, 0x71, {0x7F, 0x7F, 0, 0}));
  Bytes second = sim.edit_buffer_image();
  EXPECT_NE(first, before);
  EXPECT_NE(first, second);
  ASSERT_EQ(first.size(), 1607u);
  for (std::size_t start = 36; start < first.size(); start += 255) {
    Bytes p(first.begin() + start, first.begin() + std::min(first.size(), start + 255));
    EXPECT_EQ(p[p.size() - 2], packet_checksum(p));
  }
  // Slot 124 is 1410 of layer 0. It stands as a sample for values that must stay in their own
  // range, far narrower than what 14 bits can hold.
  EXPECT_GE(image_value(first, 1410 - 1286), -96);
  EXPECT_LE(image_value(first, 1410 - 1286), 10);
}

TEST(Sim_Misc, UnknownCommandsAndForeignSysexAreIgnored) {
  Sim_Driver sim;
  EXPECT_TRUE(sim.ask(emu_msg(0, 0x55, {1, 2, 3})).empty());
  EXPECT_TRUE(sim.ask({0xF0, 0x41, 0x10, 0x42, 0x12, 0xF7}).empty());
  // No reply does not mean no effect: this is the universal master volume message, whose data
  // bytes 0x40 and 0x00, low byte first, make the 64 expected below.
  EXPECT_TRUE(sim.ask({0xF0, 0x7F, 0x00, 0x04, 0x01, 0x40, 0x00, 0xF7}).empty());
  EXPECT_EQ(sim.device.state().master_volume(), 64);
  // The three messages together count as one audition.
  sim.ask(emu_msg(0, 0x40, {0x10}));
  sim.ask(emu_msg(0, 0x40, {0x20, 0x04, 0x00, 0x01}));
  sim.ask(emu_msg(0, 0x40, {0x11}));
  EXPECT_EQ(sim.device.auditions(), 1);
}

TEST(Sim_Misc, MessagesSplitOverCallsWithRealTimeBytesInside) {
  Sim_Driver sim;
  Bytes m = inquiry(127);
  // MIDI allows real-time bytes such as F8 and FE anywhere, even inside a system exclusive
  // message. They must neither end the message nor get into it, and the half-received message has
  // to survive until the next call.
  sim.device.receive({m[0], m[1], 0xF8, m[2]}, 0.0);
  sim.device.receive({m[3], 0xFE, m[4], m[5]}, 0.0);
  EXPECT_EQ(sim.device.take(0.0).size(), 1u);
  ASSERT_EQ(sim.device.received_messages().size(), 1u);
  EXPECT_EQ(sim.device.received_messages()[0], m);
}

}  // namespace
