// Restoring a bank file into the simulated synthesizer: what the device
// stores, the questions before anything is sent, the device's refusals and
// silence, Cancel, and the name tables afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Restore_Fixture.h"
#include "app/Config_Store.h"
#include "app/User_Interface.h"
#include "device/Dump_Listener.h"
#include "device/ROM.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "support/Owner.h"

namespace {

// With the 16 programs these make 16 + 3 + 4 = 23 items, the total in the progress texts. Pattern
// 99 is the last of the 100 user patterns.
constexpr int setups_in_file[] = {2, 5, 9};
constexpr int patterns_in_file[] = {0, 7, 42, 99};

// Every user program, three multisetups and four user patterns.
Bank_Builder full_bank() {
  Bank_Builder b;
  for (int n = 0; n < small_bank; ++n) b.user_program(n);
  for (int n : setups_in_file) b.setup(n);
  for (int n : patterns_in_file) b.pattern(n);
  return b;
}

// The parameter chooses the loop mode of the connection: true for closed loop, where the device
// confirms what it stores, false for open loop.
class Restore_Loop_Test : public Restore_Test_Base, public ::testing::WithParamInterface<bool> {
 protected:
  Restore_Loop_Test() : Restore_Test_Base(GetParam()) {}
};

TEST_P(Restore_Loop_Test, EveryDumpOfTheFileIsWhatTheDeviceStores) {
  const bool closed = GetParam();
  Bank_Builder bank = full_bank();
  const Sim_State& src = bank.source;
  Sim_State& dev = sim().state();
  // The device holds other programs to begin with.
  ASSERT_NE(payload(dev.program(0, 3)), payload(src.program(0, 3)));
  // Copied before the restore, because dev refers to the live state. Multisetups and patterns are
  // compared as messages built with id 0 on both sides, so the device id in the file plays no
  // part.
  const std::vector<uint8_t> current_before = dev.current_setup().message(0);

  ASSERT_TRUE(restore(bank.write(dir)));

  for (int n = 0; n < small_bank; ++n)
    EXPECT_EQ(payload(dev.program(0, n)), payload(src.program(0, n))) << "program " << n;
  for (int n : setups_in_file)
    EXPECT_EQ(dev.stored_setup(n).message(0), src.stored_setup(n).message(0)) << "multisetup " << n;
  for (int n : patterns_in_file) {
    Sim_Pattern want;
    ASSERT_TRUE(src.pattern(n, 0, want));
    ASSERT_TRUE(dev.user_pattern(n)) << "pattern " << n;
    EXPECT_EQ(dev.user_pattern(n)->message(0), want.message(0)) << "pattern " << n;
  }
  // The device's current multisetup is the one it had before.
  EXPECT_EQ(dev.current_setup().message(0), current_before);

  // Every program went in the configured loop mode under the device's id.
  int headers = 0;
  for (const auto& m : sim().received_messages()) {
    if (!is_emu(m, 0x10)) continue;
    EXPECT_EQ(m[3], 0) << "device id";
    // Byte 6 tells the kind of message: 0x01 is a header and 0x02 a data packet in closed loop,
    // 0x03 and 0x04 are the same in open loop. A message of the other mode fails the check.
    const bool header = m[6] == 0x01 || m[6] == 0x03;
    EXPECT_EQ(m[6], header ? (closed ? 0x01 : 0x03) : (closed ? 0x02 : 0x04));
    headers += header;
  }
  // Exactly one header for each program: none was skipped and none was started twice.
  EXPECT_EQ(headers, small_bank);
  // After the last dump (and before the edit buffer is read back) the
  // device is told the edit-buffer selection every program load sends.
  const std::vector<std::vector<uint8_t>> received = sim().received_messages();
  const std::vector<uint8_t> selection = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x01,
                                          0x02, 0x0A, 0x01, 0x00, 0x00, 0xF7};
  // Ends up as the index just past the last dump of any kind sent to the device. The search below
  // starts there and stops at the first 0x11 message, so a selection sent earlier or after the
  // read-back does not count.
  std::size_t after = 0;
  for (std::size_t i = 0; i < received.size(); ++i)
    for (uint8_t dump : {0x10, 0x18, 0x1C, 0x7B})
      if (is_emu(received[i], dump)) after = i + 1;
  bool told = false;
  for (std::size_t i = after; i < received.size() && !is_emu(received[i], 0x11); ++i)
    told = told || received[i] == selection;
  EXPECT_TRUE(told);

  EXPECT_EQ(
      messages(),
      (std::vector<std::string>{std::string("message(Restored 16 programs, 3 multisetups and 4 "
                                            "arpeggiator patterns.") +
                                (closed ? ""
                                        : "\n(Open loop: the device does not confirm the "
                                          "programs it stores.)") +
                                ")"}));
  // The figure before the slash counts the items already finished, not the one on show: while
  // program 16 is sent 15 of 23 are done, and during the last pattern 22 are.
  EXPECT_TRUE(env.rec.called("hide_progress()"));
  EXPECT_TRUE(env.rec.called("show_progress(Restoring device|Program 16 of 16|15/23)"));
  EXPECT_TRUE(env.rec.called("show_progress(Restoring device|Arpeggiator pattern 4 of 4|22/23)"));
  // The restore listens to the device's answers while it runs and must leave no listener behind
  // when it ends.
  EXPECT_EQ(dump_listener, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Loop, Restore_Loop_Test, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Closed" : "Open"; });

class Restore_Test : public Restore_Test_Base {};

TEST_F(Restore_Test, TheNameTablesAndListsShowWhatWasWritten) {
  Bank_Builder bank = full_bank();
  ASSERT_TRUE(restore(bank.write(dir)));
  const ROM* user = pxk->identity().rom(0);
  ASSERT_TRUE(user);
  for (int n = 0; n < small_bank; ++n) {
    // The names are fixed-width fields, 16 characters for programs and 12 for patterns. The length
    // is given explicitly instead of relying on a terminating zero.
    const char* name = user->get_name(1, n);
    ASSERT_TRUE(name);
    EXPECT_EQ(std::string(name, 16), bank.source.program(0, n).name()) << n;
  }
  for (int n : patterns_in_file) {
    Sim_Pattern p;
    ASSERT_TRUE(bank.source.pattern(n, 0, p));
    EXPECT_EQ(std::string(user->get_name(3, n), 12), p.name()) << n;
  }
  ASSERT_TRUE(pxk->names().setup_name(0));
  for (int n : setups_in_file) {
    const std::string name = bank.source.stored_setup(n).name();
    EXPECT_EQ(std::string(pxk->names().setup_name(n), 16), name);
    char line[8];
    std::snprintf(line, sizeof line, "%02d: ", n);
    EXPECT_TRUE(env.rec.called("set_setup_line(" + std::to_string(n + 1) + "," + line + name + ")"))
        << n;
  }
  EXPECT_TRUE(pxk->names().setup_names_changed());
  EXPECT_TRUE(env.rec.called("refresh_user_program_browsers()"));
  EXPECT_TRUE(env.rec.called("refresh_user_pattern_browsers()"));
  // The device loaded the multisetup that went back, and with it the basic
  // channel's program: the editor reads it again.
  EXPECT_TRUE(rig.wait_shown(1));
}

TEST_F(Restore_Test, TheQuestionNamesWhatIsWrittenAndWhatIsLeftOut) {
  Bank_Builder bank;
  bank.user_program(0).user_program(1);
  Sim_Program edit = bank.source.program(0, 2);
  // A program number of -1 marks a dump of the edit buffer, which has no place in the user bank to
  // go back to.
  edit.set_number(-1);
  Sim_Program beyond = bank.source.program(0, 3);
  // The user bank runs from 0 to small_bank - 1, so this is the first number beyond it.
  beyond.set_number(small_bank);
  Sim_Program damaged = bank.source.program(0, 4);
  bank.program(edit).program(beyond).program(bank.source.program(4, 10));
  // Taken before the damaged program is appended, so it is the offset at which that dump starts
  // and which the question has to name.
  const std::size_t damaged_at = bank.file.size();
  bank.program(damaged);
  bank.file[damaged_at + 36 + 253] ^= 1;  // the first data packet's checksum
  bank.user_program(0);                   // again: only this later one goes
  bank.setup(1);
  std::vector<uint8_t> far_setup = bank.source.stored_setup(3).message(file_device_id);
  // Byte 74 holds the multisetup's number. With 64 multisetups on the device the highest valid one
  // is 63, so 70 has to be left out.
  far_setup[74] = 70;
  std::vector<uint8_t> other_layout = bank.source.stored_setup(2).message(file_device_id);
  // Twenty bytes are taken from the middle while start and end stay in place: still a whole
  // message, but not of the layout this device uses.
  other_layout.erase(other_layout.begin() + 100, other_layout.begin() + 120);
  bank.append(far_setup).append(other_layout);
  bank.pattern(3).pattern(5, 4);
  Sim_Pattern far_pattern;
  ASSERT_TRUE(bank.source.pattern(7, 0, far_pattern));
  far_pattern.set_number(120);
  bank.append(far_pattern.message(file_device_id));
  const std::string path = bank.write(dir);

  // Programs 0 and 1, multisetup 1 and pattern 3 are what remains, hence the 4 locations in the
  // question. Program 0 is in the file twice and counts once.
  ASSERT_FALSE(restore(path, {0}));  // Cancel
  EXPECT_EQ(
      env.rec.starting_with("choice("),
      (std::vector<std::string>{
          "choice(Restore 2 programs, 1 multisetup and 1 arpeggiator pattern?\n"
          "This overwrites 4 user locations on the device.\n\n"
          "Damaged in the file, not sent:\n"
          "At byte " +
          std::to_string(damaged_at) +
          ": program 4: bad checksum.\n\n"
          "Not restored:\n"
          "program (edit buffer): no user location.\n"
          "program 16: beyond the user bank (16 programs).\n"
          "program 10: a program of sound ROM 4.\n"
          "multisetup 70: beyond the device's 64 multisetups.\n"
          "multisetup 2: made for another model (another layout).\n"
          "arpeggiator pattern 5: a factory pattern of ROM 4.\n"
          "arpeggiator pattern 120: beyond the 100 user patterns.\n"
          "program 0: a later dump in the file goes to the same location.|Cancel|Restore|)"}));
  // Nothing at all went to the device.
  EXPECT_EQ(received(0x10) + received(0x1C) + received(0x18) + received(0x2C), 0);
  EXPECT_EQ(Device_Restore::running(), nullptr);
}

// The device under test has the Composer ROM (4) only.
TEST_F(Restore_Test, ProgramsThatNeedASoundRomTheDeviceLacksAreSaidToNeedIt) {
  constexpr int xtrem = 2, composer = 4, mophatt = 13;
  struct Program_Case {
    int number;
    std::vector<int> layer_roms;  // the ROM of each layer's instrument, in turn
  } programs[] = {
      {0, {xtrem}}, {1, {xtrem, composer}}, {2, {xtrem}}, {3, {composer}}, {7, {xtrem, mophatt}}};
  Bank_Builder bank;
  std::vector<Sim_Program> sent;
  for (const Program_Case& c : programs) {
    Sim_Program p = bank.source.program(0, c.number);
    for (int layer = 0; layer < 4; ++layer) {
      p.set(Param::instrument, 10 + layer, layer);
      // The list repeats over the four layers: two ROMs give first, second, first, second, and a
      // single ROM fills all four.
      p.set(Param::instrument_rom, c.layer_roms[layer % c.layer_roms.size()], layer);
    }
    // A layer without an instrument needs no ROM.
    if (c.number == 3) {
      // This layer names ROM 13 but has instrument 0. If it counted, the question would speak of
      // two programs lacking that ROM instead of one.
      p.set(Param::instrument, 0, 3);
      p.set(Param::instrument_rom, mophatt, 3);
    }
    // The values were changed after the packets were built. A program with a wrong checksum would
    // be reported as damaged and not sent.
    p.update_checksums();
    bank.program(p);
    sent.push_back(p);
  }
  // The first program is refused: it is no longer among those restored.
  Sim_Faults f;
  // The fourth refusal of a packet ends its program, so program 0 fails. The question, asked
  // before, counts programs 0, 1, 2 and 7 for ROM 2; the report afterwards counts only 1, 2 and 7.
  f.nak_uploads = 4;
  sim().set_faults(f);

  ASSERT_TRUE(restore(bank.write(dir)));
  const std::vector<std::string> asked = env.rec.starting_with("choice(");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "choice(Restore 5 programs?\nThis overwrites 5 user locations on the device.\n\n"
            "4 programs need the XTREM ROM, which this device does not have.\n"
            "1 program needs the Mo'Phatt ROM, which this device does not have.\n"
            "They are restored as they are, but will not sound as they should here."
            "|Cancel|Restore|)");
  EXPECT_EQ(messages(),
            (std::vector<std::string>{
                "message(Restored 4 programs.\n\n"
                "3 programs that were restored need the XTREM ROM, which this device does not "
                "have: programs 1-2, 7.\n"
                "1 program that was restored needs the Mo'Phatt ROM, which this device does not "
                "have: program 7.\n\n"
                "Failed:\nprogram 0: the device refused it (NAK).)"}));
  // They went in as they are.
  for (std::size_t i = 1; i < sent.size(); ++i)
    EXPECT_EQ(payload(sim().state().program(0, programs[i].number)), payload(sent[i])) << i;
}

TEST_F(Restore_Test, UnsavedEditsAreAskedAboutFirst) {
  cfg->set(Option::confirm_dismiss, 1);
  pxk->edit_parameter(1410, -20, 0);
  ASSERT_TRUE(pxk->images().edit_buffer()->is_modified());
  // Drops the edit made above and all earlier traffic from the record, so the counts below cover
  // only the restores.
  sim().clear_record();
  const std::string path = Bank_Builder().user_program(0).write(dir);
  struct Case {
    std::vector<int> answers;
    std::vector<std::string> questions;  // the start of each question
    bool save_dialog;
    // The cases run in order on the same unsaved edit. Cancel and Save both leave it modified, so
    // the next case is asked again; only the last one goes through, with Dismiss and then Restore.
    bool started;
  } cases[] = {
      {{0}, {"choice(Dismiss changes?|Cancel|Dismiss|Save)"}, false, false},
      {{2}, {"choice(Dismiss changes?|Cancel|Dismiss|Save)"}, true, false},
      {{1, 1},
       {"choice(Dismiss changes?|Cancel|Dismiss|Save)", "choice(Restore 1 program?"},
       false,
       true},
  };
  for (const Case& c : cases) {
    env.rec.calls.clear();
    const bool done = restore(path, c.answers);
    EXPECT_EQ(done, c.started);
    const std::vector<std::string> asked = env.rec.starting_with("choice(");
    ASSERT_EQ(asked.size(), c.questions.size());
    // Only the start of each question is compared, because the text about what will be overwritten
    // follows it.
    for (std::size_t i = 0; i < asked.size(); ++i)
      EXPECT_EQ(asked[i].compare(0, c.questions[i].size(), c.questions[i]), 0) << asked[i];
    EXPECT_EQ(env.rec.called("show_copy_dialog(45)"), c.save_dialog);
    if (!c.started) {
      EXPECT_EQ(received(0x10), 0);
    }
  }
  // One program is a header and seven data packets, eight messages in all. The two cases that
  // stopped early added none.
  EXPECT_EQ(received(0x10), 8);  // the one restore that was answered "Restore"
}

// The device's refusals and silence, with only programs in the file.
struct Fault_Case {
  const char* name;
  int nak_uploads;
  bool cancel_programs;
  bool silent_programs;
  std::vector<int> failed;  // programs that keep their old content
  std::string report;
};

// Lets GoogleTest show the case by its name in messages instead of dumping the bytes of the
// struct.
void PrintTo(const Fault_Case& c, std::ostream* os) { *os << c.name; }

class Restore_Fault_Test : public Restore_Test_Base,
                           public ::testing::WithParamInterface<Fault_Case> {};

TEST_P(Restore_Fault_Test, RefusedItemsAreReportedAndTheRestAreWritten) {
  const Fault_Case& c = GetParam();
  Bank_Builder bank;
  for (int n = 0; n < small_bank; ++n) bank.user_program(n);
  Sim_Faults f;
  f.nak_uploads = c.nak_uploads;
  if (c.cancel_programs) f.cancel.insert(0x10);
  if (c.silent_programs) f.silent_to.insert(0x10);
  sim().set_faults(f);
  // The payloads are copied before the restore starts, because the simulated device's state is
  // overwritten while it runs.
  const std::vector<std::vector<std::vector<uint8_t>>> old = [&] {
    std::vector<std::vector<std::vector<uint8_t>>> v;
    for (int n = 0; n < small_bank; ++n) v.push_back(payload(sim().state().program(0, n)));
    return v;
  }();

  ASSERT_TRUE(restore(bank.write(dir)));

  for (int n = 0; n < small_bank; ++n) {
    const bool failed = std::find(c.failed.begin(), c.failed.end(), n) != c.failed.end();
    // The two branches yield a temporary, and binding it to a const reference keeps it alive for
    // the comparison below.
    const auto& want = failed ? old[n] : payload(bank.source.program(0, n));
    EXPECT_EQ(payload(sim().state().program(0, n)), want) << "program " << n;
  }
  EXPECT_EQ(messages(), (std::vector<std::string>{"message(" + c.report + ")"}));
  EXPECT_TRUE(env.rec.called("hide_progress()"));
}

// The report names the first 12 failures and sums up the rest: 16 refused programs give 12 lines
// and "4 more".
std::string cancelled_lines() {
  std::string s;
  for (int n = 0; n < 12; ++n)
    s += "\nprogram " + std::to_string(n) + ": the device refused it (CANCEL).";
  return s + "\n... and 4 more.";
}

// A refusal ends only its own item, so the restore goes on with the next one. Silence is
// different: after three programs in a row without an answer the restore gives up, which leaves 16
// - 3 = 13 items unsent.
INSTANTIATE_TEST_SUITE_P(
    Faults, Restore_Fault_Test,
    ::testing::Values(
        // Three refusals of the first packet are resent; the fourth ends that program.
        Fault_Case{"ThreeNaksAreResent", 3, false, false, {}, "Restored 16 programs."},
        Fault_Case{"AFourthNakFailsOneProgram",
                   4,
                   false,
                   false,
                   {0},
                   "Restored 15 programs.\n\nFailed:\nprogram 0: the device refused it (NAK)."},
        Fault_Case{"CancelFailsEachProgram",
                   0,
                   true,
                   false,
                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                   "Nothing was restored.\n\nFailed:" + cancelled_lines()},
        Fault_Case{"SilenceStopsTheRestore",
                   0,
                   false,
                   true,
                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                   "The device stopped answering; the restore was stopped.\nNothing was "
                   "restored.\n\nFailed:\nprogram 0: no answer from the device.\nprogram 1: no "
                   "answer from the device.\nprogram 2: no answer from the device.\n\n13 items "
                   "were not sent."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Restore_Test, ThreeNaksAreAnsweredWithTheSamePacket) {
  Sim_Faults f;
  f.nak_uploads = 3;
  sim().set_faults(f);
  ASSERT_TRUE(restore(Bank_Builder().user_program(0).write(dir)));
  std::vector<std::vector<uint8_t>> packets;
  for (const auto& m : sim().received_messages())
    if (is_emu(m, 0x10)) packets.push_back(m);
  // Header, packet 1 four times (three refused), packets 2 to 7.
  ASSERT_EQ(packets.size(), 11u);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(packets[i], packets[1]);
  // Index 5 follows the header and the four copies of packet 1. Its packet number, a 14-bit value
  // at byte 7, shows that the restore moved on to packet 2.
  EXPECT_EQ(read14u(&packets[5][7]), 2);
}

// A screen whose Cancel is pressed once the progress window shows an item.
class Cancelling_UI : public Device_UI {
 public:
  void show_progress(const std::string& t, const std::string& item, int done, int total) override {
    // The base class goes first, so the call is recorded before the name is compared.
    Device_UI::show_progress(t, item, done, total);
    if (item == cancel_at) pressed = true;
  }
  bool progress_cancelled() override { return pressed; }
  std::string cancel_at;
  bool pressed = false;
};

TEST_F(Restore_Test, CancelStopsBetweenItemsAndPutsTheMultisetupBack) {
  Cancelling_UI screen;
  screen.cancel_at = "Multisetup 2 of 3";
  // Answer 1 picks "Restore", the second button of the question; 0 would be Cancel.
  screen.answers = {1};
  attach_screen(&screen);
  Bank_Builder bank;
  bank.user_program(0).user_program(1);
  for (int n : setups_in_file) bank.setup(n);
  bank.pattern(0);
  Sim_State& dev = sim().state();
  const std::vector<uint8_t> current_before = dev.current_setup().message(0);
  const std::vector<uint8_t> third_before = dev.stored_setup(9).message(0);

  ASSERT_TRUE(Device_Restore::restore_file(bank.write(dir)));
  ASSERT_TRUE(env.clock.advance_until([] { return Device_Restore::running() == nullptr; }, 60));
  env.clock.advance(0.1);
  // The local screen is destroyed when the test returns, so the fixture's own recorder has to be
  // attached again before that.
  attach_screen(&env.rec);

  // The item shown when Cancel was pressed still went; nothing after it.
  EXPECT_EQ(dev.stored_setup(5).message(0), bank.source.stored_setup(5).message(0));
  EXPECT_EQ(dev.stored_setup(9).message(0), third_before);
  EXPECT_EQ(dev.current_setup().message(0), current_before);
  // The file has 2 programs, 3 multisetups and 1 pattern. Four of the six items were written, and
  // the third multisetup and the pattern are the 2 not sent.
  EXPECT_EQ(screen.starting_with("message("),
            (std::vector<std::string>{"message(Restore cancelled.\nRestored 2 programs and 2 "
                                      "multisetups.\n\n2 items were not sent.)"}));
  EXPECT_TRUE(screen.called("hide_progress()"));
}

TEST_F(Restore_Test, ADeviceObjectReplacedMidwayEndsTheRestoreWithoutTouchingTheNewOne) {
  Bank_Builder bank;
  for (int n = 0; n < 4; ++n) bank.user_program(n);
  env.rec.answers = {1};
  ASSERT_TRUE(Device_Restore::restore_file(bank.write(dir)));
  // The progress text 1/4 means program 0 is finished and program 1 is the current item, so the
  // device goes away in the middle of the file.
  ASSERT_TRUE(env.clock.advance_until(
      [&] { return env.rec.called("show_progress(Restoring device|Program 2 of 4|1/4)"); }, 10));
  // Another device is opened: the object the restore began with is gone.
  Process::Owned<PXK> first = owner().take_device();
  env.rec.calls.clear();
  ASSERT_TRUE(env.clock.advance_until([] { return Device_Restore::running() == nullptr; }, 10));
  owner().set_device(std::move(first));
  EXPECT_EQ(dump_listener, nullptr);
  // One program done and three not sent add up to the four in the file: the program on show when
  // the device went is counted as not sent.
  EXPECT_EQ(messages(), (std::vector<std::string>{"message(The restore stopped: the device was "
                                                  "closed.\nRestored 1 program.\n\n3 items "
                                                  "were not sent.)"}));
  // The name lists belong to the device that is now open, so a restore begun with another one must
  // not refresh them.
  EXPECT_FALSE(env.rec.called("refresh_user_program_browsers()"));
}

// The program left or another device opened while multisetups are being
// written through the current one: it goes back as the device object goes.
TEST_F(Restore_Test, ADeviceObjectDestroyedMidwayPutsTheMultisetupBack) {
  Bank_Builder bank;
  for (int n : setups_in_file) bank.setup(n);
  bank.pattern(0);
  Sim_State& dev = sim().state();
  const std::vector<uint8_t> current_before = dev.current_setup().message(0);
  env.rec.answers = {1};
  ASSERT_TRUE(Device_Restore::restore_file(bank.write(dir)));
  ASSERT_TRUE(env.clock.advance_until(
      [&] { return env.rec.called("show_progress(Restoring device|Multisetup 3 of 3|2/4)"); }, 30));
  // Multisetups are written through the current one, so by now it holds data from the file.
  // Without this check the comparison at the end would also pass if nothing had ever been changed.
  ASSERT_NE(dev.current_setup().message(0), current_before);

  // Here the device object is really destroyed, not just set aside. Putting the current multisetup
  // back has to happen as part of that, since the restore has no device to use afterwards.
  owner().end_device();
  env.rec.calls.clear();
  ASSERT_TRUE(env.clock.advance_until([] { return Device_Restore::running() == nullptr; }, 10));
  env.clock.advance(0.1);

  EXPECT_EQ(dev.current_setup().message(0), current_before);
  EXPECT_EQ(dev.stored_setup(5).message(0), bank.source.stored_setup(5).message(0));
  EXPECT_EQ(dump_listener, nullptr);
  EXPECT_EQ(received(0x18), 0) << "the pattern was not sent";
  // The third multisetup was on its way: not counted as written.
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            "message(The restore stopped: the device was closed.\nRestored 2 "
                            "multisetups.\n\nFailed:\nmultisetup 9: the device was closed while "
                            "it was being sent.\n\n1 item was not sent.)"}));
}

// The pattern editor holds user pattern 7: a restore of another pattern
// leaves it, one of pattern 7 shows what the device stores now.
TEST_F(Restore_Test, ThePatternEditorsPatternIsShownAsRestored) {
  request_arp_dump(7, 0);
  env.clock.advance(0.5);
  ASSERT_TRUE(pxk->images().arp_pattern());
  const Arp_Pattern_Dump* held = pxk->images().arp_pattern();
  // The bytes are copied, not just pointed to, since the second restore below changes what the
  // editor holds.
  const std::vector<uint8_t> before(held->bytes(), held->bytes() + held->length());
  Sim_State& dev = sim().state();
  const int id = dev.device_id();
  env.rec.calls.clear();

  Bank_Builder other;
  other.pattern(42);
  ASSERT_TRUE(restore(other.write(dir)));
  // The same object with the same bytes: restoring pattern 42 neither reloads nor redraws pattern
  // 7.
  ASSERT_EQ(pxk->images().arp_pattern(), held);
  EXPECT_EQ(std::vector<uint8_t>(held->bytes(), held->bytes() + held->length()), before);
  EXPECT_TRUE(env.rec.starting_with("show_arp_pattern(").empty());

  Bank_Builder same;
  same.pattern(7);
  ASSERT_TRUE(restore(same.write(dir)));
  ASSERT_TRUE(pxk->images().arp_pattern() && dev.user_pattern(7));
  // Fetched again instead of using held, which may no longer be the editor's pattern after this
  // restore.
  const Arp_Pattern_Dump& now = *pxk->images().arp_pattern();
  const std::vector<uint8_t> stored = dev.user_pattern(7)->message(id);
  // If the file's pattern 7 equalled the old one, the comparison below would pass without anything
  // having been updated.
  ASSERT_NE(stored, before);
  EXPECT_EQ(std::vector<uint8_t>(now.bytes(), now.bytes() + now.length()), stored);
  // The calls were cleared before the first restore, so this covers both: exactly one redraw, for
  // pattern 7.
  EXPECT_EQ(env.rec.starting_with("show_arp_pattern(").size(), 1u);
}

TEST_F(Restore_Test, WithoutTheDevicesMultisetupTheEditorsCopyGoesBack) {
  Sim_Faults f;
  // The restore asks the device for its current multisetup so that it can put it back later. With
  // that request unanswered it must go on with the copy the editor holds, and the report says
  // nothing about it.
  f.silent_to.insert(0x1D);  // the multisetup request
  sim().set_faults(f);
  Sim_State& dev = sim().state();
  const std::vector<uint8_t> current_before = dev.current_setup().message(0);
  Bank_Builder bank;
  bank.setup(5);
  ASSERT_TRUE(restore(bank.write(dir)));
  EXPECT_EQ(dev.stored_setup(5).message(0), bank.source.stored_setup(5).message(0));
  EXPECT_EQ(dev.current_setup().message(0), current_before);
  EXPECT_EQ(messages(), (std::vector<std::string>{"message(Restored 1 multisetup.)"}));
}

TEST_F(Restore_Test, OnlyAConnectedIdleDeviceIsRestored) {
  const std::string path = Bank_Builder().user_program(0).write(dir);
  // Without synced names the device does not count as connected, so the restore is turned down
  // with a status line before the file matters.
  pxk->names().set_synced(false);
  EXPECT_FALSE(restore(path));
  EXPECT_TRUE(env.rec.called("status(*** Must be connected.)"));
  pxk->names().set_synced(true);

  // A restore that runs blocks a second one.
  env.rec.answers = {1};
  ASSERT_TRUE(Device_Restore::restore_file(path));
  // Clears the first restore's question, so the check at the end proves that the second call was
  // turned down without asking anything.
  env.rec.calls.clear();
  EXPECT_FALSE(Device_Restore::restore_file(path));
  EXPECT_TRUE(env.rec.called("status(*** A backup or restore is running.)"));
  ASSERT_TRUE(env.clock.advance_until([] { return Device_Restore::running() == nullptr; }, 60));
  // Eight messages are one program sent once, so the blocked call neither disturbed the running
  // restore nor added to it.
  EXPECT_EQ(received(0x10), 8);
  EXPECT_TRUE(env.rec.starting_with("choice(").empty());
}

TEST_F(Restore_Test, AFileThatCannotBeUsedIsExplained) {
  // With create false the file is never written, so opening it fails. The shown text is compared
  // only as a prefix, because more may follow it.
  struct Case {
    std::vector<uint8_t> bytes;
    bool create;
    std::string shown;
  };
  Bank_Builder edit_only;
  Sim_Program p = edit_only.source.program(0, 0);
  p.set_number(-1);
  edit_only.program(p);
  const Case cases[] = {
      {{}, false, "alert(Could not open the file. Do you have read permissions?\n"},
      {{'h', 'i'},
       true,
       "message(The file holds nothing that can be restored.\n\nDamaged in the file:\nAt byte "
       "0: data: not SysEx.)"},
      {edit_only.file, true,
       "message(The file holds nothing that can be restored.\n\nNot restorable:\nprogram (edit "
       "buffer): no user location.)"},
  };
  int i = 0;
  for (const Case& c : cases) {
    env.rec.calls.clear();
    Bank_Builder b;
    b.file = c.bytes;
    const std::string name = "case" + std::to_string(i++) + ".syx";
    const std::string path = dir.path() + "/" + name;
    if (c.create) b.write(dir, name.c_str());
    EXPECT_FALSE(restore(path));
    // One call in all: the explanation is shown, and there is no question and no progress window.
    ASSERT_EQ(env.rec.calls.size(), 1u) << c.shown;
    EXPECT_EQ(env.rec.calls[0].compare(0, c.shown.size(), c.shown), 0) << env.rec.calls[0];
  }
  EXPECT_EQ(received(0x10), 0);
}

}  // namespace

namespace {

// Fixes the connection to open loop, where the device does not confirm the packets it receives.
class Restore_Open_Test : public Restore_Test_Base {
 protected:
  Restore_Open_Test() : Restore_Test_Base(false) {}
};

TEST_F(Restore_Open_Test, ACancelWhileAProgramSettlesFailsThatProgram) {
  Sim_Faults f;
  // Only program dumps are cancelled, so the pattern that follows them is still written.
  f.cancel.insert(0x10);
  sim().set_faults(f);
  Bank_Builder bank;
  bank.user_program(0).user_program(1).pattern(4);
  const auto old = payload(sim().state().program(0, 1));
  ASSERT_TRUE(restore(bank.write(dir)));
  EXPECT_EQ(payload(sim().state().program(0, 1)), old);
  // Although no confirmation is awaited in open loop, a CANCEL has to be charged to the program
  // just sent. Both programs are listed as failed under their own numbers, and the restore still
  // goes on to the pattern.
  EXPECT_EQ(messages(),
            (std::vector<std::string>{"message(Restored 1 arpeggiator pattern.\n\nFailed:\nprogram "
                                      "0: the device refused it (CANCEL).\nprogram 1: the device "
                                      "refused it (CANCEL).)"}));
}

}  // namespace
