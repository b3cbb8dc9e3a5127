// Layer copies, program and arpeggiator copies, storing the edit buffer,
// starting over and randomize, against the simulated synthesizer.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Transfer_Rig.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_File.h"

namespace {

using Edits = std::vector<std::pair<int, int>>;

// The parameter messages among what was sent, pairs per message, leaving
// out the layer selection.
std::vector<Edits> groups(const std::vector<Bytes>& sent) {
  // Each message keeps its own entry, so a test can check where the editor split a copy as well as
  // what it sent.
  std::vector<Edits> out;
  for (const Bytes& m : sent)
    if (is_emu(m, Cmd::parameter_edit) && !is_parameter(m, 898)) {
      // A pair takes four bytes, two for the id and two for the value. Seven bytes stand before
      // the pairs and F7 after them. Byte 6 counts values, two to a pair: 41 pairs give 82 there
      // and a message of 172 bytes.
      EXPECT_EQ(m.size(), 4u * (m[6] / 2) + 8u);
      out.push_back(parameters_in({m}));
    }
  return out;
}

// Works on a copy with those two bytes zeroed, so that an image uploaded to the simulator and the
// editor's own image compare equal whenever the rest agrees.
Bytes payload(const uint8_t* image, int length) {
  // Bytes 3 and 6 of every packet name the sender's device id and loop mode.
  Bytes out(image, image + length);
  for (int at = 0; at < length;) {
    // The first packet is 36 bytes long and later ones 255, so packets start at 0, 36, 291, 546
    // and so on. The writes below are not bounded by length: the last packet must have at least
    // seven bytes.
    const int next = at == 0 ? 36 : at + 255;
    out[at + 3] = out[at + 6] = 0;
    at = next;
  }
  return out;
}

class Copy_Store_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The load counts as the first showing of a program, which is why tests that cause another one
    // wait for wait_shown(2).
    ASSERT_TRUE(t.load());
    // Empties the simulator's record of the load's own traffic, so each test sees just the
    // messages it causes.
    t.sent();
  }
  PXK& d() { return t.device(); }
  // Looks the edit buffer up again on every call, so a test that brings in another program does
  // not work on a pointer taken earlier.
  Program_Dump& program() { return *t.device().images().edit_buffer(); }

  // Must stay declared before the rig: the rig is built on it, and the rig's destructor still uses
  // its process, so it has to be destroyed last.
  Device_Env env;
  Transfer_Rig t{env};
};

TEST_F(Copy_Store_Test, CopyingEnvelopesSendsFortyOneParametersThenOne) {
  // Make the target differ so that the copy shows.
  program().set_busy(true);
  // The values run through 0 to 6, starting with 1 for id 1793 and ending with 0 for 1834. The
  // record is not emptied afterwards, so the checks below also need these edits to have sent
  // nothing while the program was busy.
  for (int id = 1793; id <= 1834; ++id) program().set_value(id, id % 7, 2);
  program().set_busy(false);
  std::vector<int> layer0;
  for (int id = 1793; id <= 1834; ++id) layer0.push_back(program().get_value(id, 0));
  // Taken after the preparation, so the comparison at the end measures the copy alone: it must
  // leave the undo list as long as it was.
  const std::size_t undo_before = program().history().undo_list().size();

  d().copy(Program_Copies::copy_envelopes, 0, 2);
  env.clock.advance(0.05);
  const std::vector<Bytes> sent = t.sent();
  ASSERT_FALSE(sent.empty());
  // A parameter message carries an id and a value but no layer, so the target layer has to be
  // selected before the first value goes out.
  EXPECT_TRUE(is_parameter(sent.front(), 898));
  EXPECT_EQ(parameter_value(sent.front()), 2);
  const std::vector<Edits> g = groups(sent);
  // The range holds 42 ids and a message takes at most 41 of them. They go from the highest down:
  // 1834 to 1794 in the first message, 1793 alone in the second.
  ASSERT_EQ(g.size(), 2u);
  ASSERT_EQ(g[0].size(), 41u);
  EXPECT_EQ(g[0].front().first, 1834);
  EXPECT_EQ(g[0].back().first, 1794);
  ASSERT_EQ(g[1].size(), 1u);
  EXPECT_EQ(g[1][0].first, 1793);

  for (int id = 1793; id <= 1834; ++id) {
    EXPECT_EQ(program().get_value(id, 2), layer0[id - 1793]) << id;
    // The source layer must come through unchanged; the next line checks that the simulator ended
    // up with the same values as the editor.
    EXPECT_EQ(program().get_value(id, 0), layer0[id - 1793]) << id;
    EXPECT_EQ(t.rig.sim.state().edit_buffer().get(id, 2), layer0[id - 1793]) << id;
  }
  EXPECT_EQ(program().history().undo_list().size(), undo_before);
  EXPECT_EQ(env.rec.starting_with("status(").back(), "status(Copied envelope parameters.)");
}

TEST_F(Copy_Store_Test, EachLayerCopySendsItsRangeInGroupsOfFortyOne) {
  struct Case {
    int code;
    std::vector<std::size_t> sizes;
    const char* status;
  };
  // Every group but the last is full at 41 pairs: 158 parameters for the voice copy go as 41, 41,
  // 41 and 35, and 72 for the patchcords as 41 and 31.
  const Case cases[] = {
      {Program_Copies::copy_voice, {41, 41, 41, 35}, "status(Copied layer parameters.)"},
      {Program_Copies::copy_voice_common, {31}, "status(Copied layer parameters.)"},
      {Program_Copies::copy_filter, {3}, "status(Copied filter parameters.)"},
      {Program_Copies::copy_lfos, {10}, "status(Copied LFO parameters.)"},
      {Program_Copies::copy_patchcords, {41, 31}, "status(Copied patchcord parameters.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    d().copy(c.code, 1, 3);
    env.clock.advance(0.05);
    std::vector<std::size_t> sizes;
    // Taking the record here also empties it, so the next case starts without this one's messages.
    for (const Edits& e : groups(t.sent())) sizes.push_back(e.size());
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(env.rec.starting_with("status(").back(), c.status);
  }
  // Runs over the whole id range instead of each copy's own, after all five copies have gone from
  // layer 1 to layer 3 of the same program.
  for (int id = 1409; id <= 1992; ++id)
    EXPECT_EQ(program().get_value(id, 3), program().get_value(id, 1)) << id;
}

TEST_F(Copy_Store_Test, StoringToFiveUploadsThereAndShowsProgramFiveOfTheUserBank) {
  // The arguments are id, value and layer, whereas the getters take id and layer. The edit gives
  // the save something to clear: without it the later checks for an unmodified program and an
  // empty undo list would prove nothing.
  program().set_value(1410, 3, 0);
  ASSERT_TRUE(program().is_modified());
  ASSERT_FALSE(program().history().undo_list().empty());

  env.rec.answers = {1};  // "Overwrite" what is at 5
  d().copy(Program_Copies::save_program, 0, 5);
  // The clock is manual, so the packets and their answers move on only while it is advanced.
  env.clock.advance(0.5);
  EXPECT_EQ(t.rig.sim.last_upload_target(), 5);
  // The device is told the edit buffer again after the upload.
  const std::vector<Bytes> sent = t.sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_TRUE(is_parameter(sent.back(), 138) && parameter_value(sent.back()) == 0);
  const Sim_Program stored = t.rig.sim.state().program(0, 5);
  ASSERT_FALSE(stored.empty());
  // Compared through payload because the device id and loop mode bytes belong to whoever sent the
  // image, not to the program.
  EXPECT_EQ(payload(stored.bytes().data(), stored.length()),
            payload(program().bytes(), program().length()));
  EXPECT_EQ(stored.get(1410, 0), 3);

  // After the save the edited program takes on its new location and counts as unmodified, with no
  // undo steps leading back past the save.
  EXPECT_EQ(program().number(), 5);
  EXPECT_EQ(program().rom_id(), 0);
  EXPECT_FALSE(program().is_modified());
  EXPECT_TRUE(program().history().undo_list().empty());
  // The copy to revert to must follow the save too, or starting over would bring back the program
  // from before it.
  EXPECT_EQ(Bytes(d().images().revert_copy()->bytes(),
                  d().images().revert_copy()->bytes() + d().images().revert_copy()->length()),
            Bytes(program().bytes(), program().bytes() + program().length()));
  EXPECT_TRUE(env.rec.called(std::string("set_program_title(00.005.0 ") + program().name() + ")"));
  std::string name(program().name(), 16);
  // Cuts the padding, as the status line shows the name without it. For a name of blanks alone the
  // search gives npos, and adding 1 wraps to 0, so the whole string goes.
  name.erase(name.find_last_not_of(' ') + 1);
  EXPECT_TRUE(env.rec.called("status(Program saved to 005 " + name + ".)"));
  EXPECT_EQ(env.rec.starting_with("highlight_program(").back(), "highlight_program(0,5)");
  // The editor's own name table has to learn the new name as well. The name is read as 16
  // characters by length, so this does not depend on a terminator.
  EXPECT_EQ(std::string(d().identity().rom(0)->get_name(1, 5), 16),
            std::string(program().name(), 16));
}

TEST_F(Copy_Store_Test, CopyingAProgramKeepsTheUserNameTableInStep) {
  // The source is the stored program as loaded, so its number and ROM come from the revert copy
  // and are read before the copy runs.
  const int number = d().images().revert_copy()->number();
  const int rom = d().images().revert_copy()->rom_id();
  env.rec.answers = {1};  // "Overwrite" the program at 9
  d().copy(Program_Copies::copy_program_code, 0, 9);
  env.clock.advance(0.05);
  const std::vector<Bytes> sent = t.sent();
  // One command makes the device copy within its own memory. No program data passes through the
  // editor, which therefore has to update its name table itself.
  ASSERT_EQ(count_command(sent, Cmd::copy_program), 1);
  EXPECT_EQ(t.rig.sim.state().program(0, 9).name(), t.rig.sim.state().program(rom, number).name());
  EXPECT_EQ(std::string(d().identity().rom(0)->get_name(1, 9), 16),
            t.rig.sim.state().program(rom, number).name());
  std::string name = t.rig.sim.state().program(rom, number).name();
  name.erase(name.find_last_not_of(' ') + 1);
  EXPECT_TRUE(env.rec.called("status(Copied program to 009 " + name + ".)"));
}

// Overwriting a user location that holds another program asks once, with
// Cancel first (the default); Cancel writes nothing to the device. The
// program's own location is no other program's.
TEST_F(Copy_Store_Test, OverwritingAnotherProgramAsksFirstAndCancelWritesNothing) {
  const int own = program().number();
  ASSERT_EQ(program().rom_id(), 0);
  // Has to differ from the program's own location, where no question is asked: 9 normally, 10 when
  // the program itself is at 9.
  const int other = own == 9 ? 10 : 9;
  // Sets the name in the editor's table only, which is where the question takes it from. The
  // trailing blank fills the 16 characters and is missing from the question, as in "Overwrite 009
  // Str:Fast Hit 10?".
  d().identity().rom(0)->set_name(1, other, "Str:Fast Hit 10 ");
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", other);
  const std::string question = std::string("Overwrite ") + digits + " Str:Fast Hit 10?";
  struct Case {
    int code;
    int target;
    bool asks;
  };
  const Case cases[] = {
      {Program_Copies::save_program, other, true},
      {Program_Copies::copy_program_code, other, true},
      {Program_Copies::save_program, own, false},
      {Program_Copies::copy_program_code, own, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " to " + std::to_string(c.target));
    // An empty question means that the store goes ahead without asking.
    EXPECT_EQ(d().copies().overwrite_question(c.code, c.target), c.asks ? question : "");
  }
  const Bytes before = t.rig.sim.state().program(0, other).bytes();
  // The count is needed beside the bytes: an upload that happened to write identical data would
  // leave the bytes equal but raise the count.
  const int uploads = t.rig.sim.uploads_stored();
  for (int code : {int(Program_Copies::save_program), int(Program_Copies::copy_program_code)}) {
    SCOPED_TRACE(code);
    // Cleared for each code, so the comparison below proves that this one call asked exactly one
    // question.
    env.rec.calls.clear();
    env.rec.answers = {};  // the default answer
    EXPECT_FALSE(d().store_to(code, other, "Abc", "Other Name"));
    // Gives an upload that was wrongly started time to show up in the record.
    env.clock.advance(0.5);
    EXPECT_EQ(env.rec.starting_with("choice("),
              std::vector<std::string>{"choice(" + question + "|Cancel|Overwrite|)"});
    EXPECT_TRUE(t.sent().empty());
  }
  EXPECT_EQ(t.rig.sim.uploads_stored(), uploads);
  EXPECT_EQ(t.rig.sim.state().program(0, other).bytes(), before);
  // The new name was passed along with the refused store, so the edited program must still have
  // its old first characters and not "Abc ".
  EXPECT_EQ(std::string(program().name(), 4), std::string(d().images().revert_copy()->name(), 4));
  EXPECT_EQ(std::string(d().identity().rom(0)->get_name(1, other), 16), "Str:Fast Hit 10 ");
}

// The name typed in the save dialog is the name the device stores.
TEST_F(Copy_Store_Test, SavingUnderATypedNameStoresThatName) {
  const int target = program().number() == 7 ? 8 : 7;
  // The fourth character of the name stands between the two typed parts and is kept from the
  // program as it was.
  const char separator = program().name()[3];
  env.rec.answers = {1};  // "Overwrite"
  ASSERT_TRUE(d().store_to(Program_Copies::save_program, target, "Str", "Fast Hit 10"));
  env.clock.advance(0.5);
  // Three characters, the separator and twelve more make up the full 16, the last one being
  // padding.
  const std::string expected = std::string("Str") + separator + "Fast Hit 10 ";
  EXPECT_EQ(t.rig.sim.state().program(0, target).name(), expected);
  EXPECT_EQ(std::string(program().name(), 16), expected);
  EXPECT_EQ(std::string(d().identity().rom(0)->get_name(1, target), 16), expected);
  EXPECT_TRUE(env.rec.called("set_name_text(Fast Hit 10)"));
  char where[16];
  std::snprintf(where, sizeof where, "%03d ", target);
  EXPECT_EQ(env.rec.starting_with("status(").back(),
            "status(Program saved to " + std::string(where) + "Str" + separator + "Fast Hit 10.)");
}

// A program from a file has no location: the header names where it came
// from and the list marks no line; stored, it shows the number it was
// stored under. The quick save asks where it goes.
TEST_F(Copy_Store_Test, AnImportedProgramShowsWhereItCameFromUntilStored) {
  // Done before the bytes are taken, so that the image handed to the import carries checksums
  // matching its contents.
  program().update_checksums();
  const Bytes file(program().bytes(), program().bytes() + program().length());
  std::string name(program().name(), 16);
  ASSERT_TRUE(Program_File::import_bytes(file.data(), file.size(), "File"));
  ASSERT_TRUE(t.wait_shown(2));
  EXPECT_EQ(env.rec.starting_with("set_program_title(").back(),
            "set_program_title(File: " + name + ")");
  EXPECT_EQ(env.rec.starting_with("set_category_label(").back(), "set_category_label(File:)");
  EXPECT_EQ(env.rec.starting_with("highlight_program(").back(), "highlight_program(0,-1)");
  // A program number of -1 printed with three digits and a dot, as in a title, would read "-01.";
  // no call to the screen may contain it.
  for (const std::string& c : env.rec.calls) EXPECT_EQ(c.find("-01."), std::string::npos) << c;

  // Nothing of it is stored to copy from.
  t.sent();
  // This kind of copy happens inside the device from a stored program, so it is refused for an
  // imported one, while saving uploads the edit buffer and works.
  EXPECT_FALSE(d().store_to(Program_Copies::copy_program_code, 12));
  EXPECT_TRUE(env.rec.called("status(*** This program is not stored on the device: use Save.)"));
  env.rec.calls.clear();
  d().copies().quick_save();
  env.clock.advance(0.5);
  EXPECT_TRUE(env.rec.called("show_copy_dialog(45)"));
  EXPECT_EQ(count_command(t.sent(), Cmd::program_dump), 0);

  env.rec.answers = {1};
  ASSERT_TRUE(d().store_to(Program_Copies::save_program, 12));
  env.clock.advance(0.5);
  EXPECT_EQ(env.rec.starting_with("set_program_title(").back(),
            "set_program_title(00.012.0 " + name + ")");
  EXPECT_EQ(env.rec.starting_with("highlight_program(").back(), "highlight_program(0,12)");
  EXPECT_TRUE(d().images().revert_copy()->is_device_program());
}

TEST_F(Copy_Store_Test, ArpSettingsGoOnlyOntoAUserProgram) {
  // A user program takes them, and is read back.
  ASSERT_EQ(d().images().revert_copy()->rom_id(), 0);
  const int loaded = d().images().revert_copy()->number();
  d().copy(Program_Copies::copy_arp_settings_code, 10, 0, 4);
  // The second showing proves the read-back: the device changed its stored program, so the editor
  // has to load it again to show the new settings.
  ASSERT_TRUE(t.wait_shown(2));
  std::vector<Bytes> sent = t.sent();
  ASSERT_EQ(count_command(sent, Cmd::copy_arp_settings), 1);
  for (const Bytes& m : sent)
    if (is_emu(m, Cmd::copy_arp_settings)) {
      EXPECT_EQ(read14(&m[6]), 10);
      // The middle field must name the program that is loaded, whose number the editor fills in;
      // the 10 and the 4 are passed through from the call.
      EXPECT_EQ(read14(&m[8]), loaded);
      EXPECT_EQ(read14(&m[10]), 4);
    }
  EXPECT_EQ(count_command(sent, Cmd::program_dump_request), 1);
  EXPECT_TRUE(env.rec.called("status(Copied arp paramaters.)"));

  // A program of the sound ROM does not.
  d().edit_parameter(Param::channel_rom, 4, 0);
  ASSERT_TRUE(t.wait_shown(3));
  ASSERT_EQ(d().images().revert_copy()->rom_id(), 4);
  // Drops the traffic of loading the ROM program, whose dump request would otherwise be counted
  // against the refused copy below.
  t.sent();
  d().copy(Program_Copies::copy_arp_settings_code, 10, 0, 4);
  env.clock.advance(0.5);
  sent = t.sent();
  EXPECT_EQ(count_command(sent, Cmd::copy_arp_settings), 0);
  EXPECT_EQ(count_command(sent, Cmd::program_dump_request), 0);
}

TEST_F(Copy_Store_Test, StartOverAsksAndGoesBackToTheProgramAsLoaded) {
  cfg->set(Option::confirm_dismiss, 1);
  const Bytes loaded(d().images().revert_copy()->bytes(),
                     d().images().revert_copy()->bytes() + d().images().revert_copy()->length());
  // Picks a value other than the present one, so the program is sure to become modified.
  program().set_value(1410, program().get_value(1410, 0) == 1 ? 2 : 1, 0);

  env.rec.answers = {0};  // Cancel
  d().copies().start_over();
  EXPECT_TRUE(program().is_modified());

  env.rec.answers = {1};  // Dismiss
  const int channel = d().channel().basic_channel();
  d().copies().start_over();
  // Only the second showing in all: the cancelled attempt must not have reloaded anything.
  ASSERT_TRUE(t.wait_shown(2));
  env.clock.advance(0.01);
  EXPECT_TRUE(env.rec.called("choice(Dismiss changes?|Cancel|Dismiss|Save)"));
  EXPECT_EQ(Bytes(program().bytes(), program().bytes() + program().length()), loaded);
  EXPECT_FALSE(program().is_modified());
  // Another channel and back: the device drops its own edits.
  Edits channel_edits;
  for (const auto& e : parameters_in(t.sent()))
    if (e.first == 139) channel_edits.push_back(e);
  // The next channel wraps at 15: from channel 14 the edits are 0 and then 14, from channel 3 they
  // are 4 and then 3.
  EXPECT_EQ(channel_edits, (Edits{{139, (channel + 1) % 15}, {139, channel}}));
}

TEST_F(Copy_Store_Test, OnlyTheFirstRandomizeOfARunSendsASeed) {
  d().randomize_program();
  ASSERT_TRUE(t.wait_shown(2));
  // Removes the first run's messages, the seed among them, so the counts below belong to the
  // second randomize alone.
  t.sent();
  d().randomize_program();
  env.clock.advance(0.01);
  const std::vector<Bytes> second = t.sent();
  EXPECT_EQ(count_command(second, Cmd::randomize_seed), 0);
  EXPECT_EQ(count_command(second, Cmd::randomize), 1);
  ASSERT_TRUE(t.wait_shown(3));
  // A random program is new: modified, and its name is nobody's yet; it has
  // no location to show or to mark in the list.
  EXPECT_TRUE(program().is_modified());
  EXPECT_EQ(program().location_label(), "Random:");
  const std::string marked = env.rec.starting_with("highlight_program(").back();
  // Only the part from the comma on is compared, since the ROM the random program reports does not
  // matter here.
  EXPECT_EQ(marked.substr(marked.find(',')), ",-1)") << marked;
  EXPECT_FALSE(d().copies().randomized());
  // The random program is also what starting over returns to, so its modified state does not come
  // from a difference between the two images.
  EXPECT_EQ(Bytes(d().images().revert_copy()->bytes(),
                  d().images().revert_copy()->bytes() + d().images().revert_copy()->length()),
            Bytes(program().bytes(), program().bytes() + program().length()));
}

TEST(Copy_Without_Program, RefusalsNameWhatIsMissing) {
  Device_Env env;
  Transfer_Rig t(env);
  PXK& d = t.device();
  // The rig is connected and identified but load() was never called, so there is no edit buffer to
  // work on; each request must end in a message and not touch one.
  d.copies().quick_save();
  EXPECT_TRUE(env.rec.called("status(*** Nothing to save.)"));
  d.copy(Program_Copies::copy_program_code, 0, 3);
  EXPECT_TRUE(env.rec.called("status(*** Nothing to save or copy.)"));
  d.randomize_program();
  EXPECT_TRUE(env.rec.called("status(*** Must be connected.)"));
  t.sent();
  d.copy(Program_Copies::copy_envelopes, 0, 1);
  env.clock.advance(0.05);
  EXPECT_EQ(count_command(t.sent(), Cmd::parameter_edit), 0);
}

}  // namespace

namespace {

// A program of a sound ROM has no user location: the quick save asks where
// to save it instead of overwriting the user program with the same number.
TEST(Quick_Save, ASoundRomProgramOpensTheSaveDialogAndSendsNothing) {
  Device_Env env;
  Transfer_Rig t(env);
  ASSERT_TRUE(t.load());
  PXK& d = t.device();
  // Checked first because the next line asks for that ROM's id. The argument 1 is a position in
  // the list of ROMs, while the channel parameter takes the id.
  ASSERT_NE(d.identity().rom(1), nullptr) << "the simulator holds a sound ROM";
  d.edit_parameter(Param::channel_rom, d.identity().rom_id(1), Param::no_layer);
  d.edit_parameter(Param::program_select, 5, Param::no_layer);
  ASSERT_TRUE(t.wait_shown(2));
  // Makes sure the switch took place; with a user program still loaded the quick save would be
  // right to store it.
  ASSERT_NE(d.images().edit_buffer()->rom_id(), 0);
  t.sent();
  d.copies().quick_save();
  env.clock.advance(0.5);
  EXPECT_TRUE(env.rec.called("show_copy_dialog(45)"));
  const std::vector<Bytes> sent = t.sent();
  // Both ways of writing a program are ruled out: uploading the edit buffer and copying inside the
  // device.
  EXPECT_EQ(count_command(sent, Cmd::program_dump), 0);
  EXPECT_EQ(count_command(sent, Cmd::copy_program), 0);
}

}  // namespace
