// The whole-device backup against the simulated synthesizer: what the file
// holds, the edit-buffer way for devices that refuse numbered requests,
// faults of the device, Cancel, and what the backup leaves on the device
// and in the editor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Backup_Rig.h"
#include "app/Scheduler.h"
#include "device/Reply_Timer.h"
#include "device/Sync_State.h"
#include "device/Sysex_Dispatch.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "support/Owner.h"

namespace {

// Program dump requests the device received: their numbers (-1 the edit buffer).
std::vector<int> program_requests(const std::vector<Bytes>& received) {
  std::vector<int> numbers;
  for (const Bytes& m : received)
    if (is_emu(m, Cmd::program_dump_request) && m.size() == 12) numbers.push_back(read14(&m[7]));
  return numbers;
}

Bank_File read_back(const std::string& path) {
  Bank_File f;
  EXPECT_TRUE(f.read(path)) << f.error();
  EXPECT_TRUE(f.rejects().empty());
  return f;
}

// One edit of the program in the edit buffer that is not stored: the
// backup must leave it on the device.
constexpr int edited_id = 1411;
constexpr int edited_layer = 1;

class Backup_Test : public ::testing::TestWithParam<bool> {
 protected:
  bool closed() const { return GetParam(); }
  // An unsaved edit of the program on the basic channel, on the device too;
  // the value it has now.
  int edit_unsaved(Backup_Rig& r) {
    const int edited =
        pxk->images().edit_buffer()->get_value(edited_id, edited_layer) == 11 ? 12 : 11;
    pxk->edit_parameter(edited_id, edited, edited_layer);
    env.clock.advance(0.05);
    EXPECT_EQ(r.state().edit_buffer().get(edited_id, edited_layer), edited);
    return edited;
  }
  Device_Env env;
};

INSTANTIATE_TEST_SUITE_P(Loops, Backup_Test, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Closed" : "Open"; });

TEST_P(Backup_Test, TheFileHoldsEveryDumpAsTheDeviceHasIt) {
  Backup_Rig r(env, Sim_Config(), closed());
  ASSERT_TRUE(r.loaded);
  const Bytes editor_setup(pxk->images().setup()->bytes(),
                           pxk->images().setup()->bytes() + pxk->images().setup()->length());
  const Bytes editor_program(
      pxk->images().edit_buffer()->bytes(),
      pxk->images().edit_buffer()->bytes() + pxk->images().edit_buffer()->length());
  r.t.sent();
  ASSERT_TRUE(r.run());
  ASSERT_EQ(r.backup().outcome(), Device_Backup::Outcome::written) << r.backup().report();
  EXPECT_FALSE(r.backup().used_fallback());
  EXPECT_EQ(program_requests(r.t.sent()), (std::vector<int>{0, 1, 2, 3, 4, 5}));

  const Bank_File f = read_back(r.file());
  ASSERT_EQ(f.items().size(), std::size_t{Backup_Rig::user_programs + Backup_Rig::setups +
                                          Device_Backup::user_patterns});
  std::size_t i = 0;
  for (int n = 0; n < Backup_Rig::user_programs; ++n, ++i) {
    SCOPED_TRACE("program " + std::to_string(n));
    EXPECT_EQ(f.items()[i].kind, Bank_File::Kind::program);
    EXPECT_EQ(f.items()[i].bytes, r.program_dump(n, closed()));
  }
  for (int n = 0; n < Backup_Rig::setups; ++n, ++i) {
    SCOPED_TRACE("multisetup " + std::to_string(n));
    EXPECT_EQ(f.items()[i].kind, Bank_File::Kind::multisetup);
    EXPECT_EQ(f.items()[i].bytes, r.setup_dump(n));
  }
  for (int n = 0; n < Device_Backup::user_patterns; ++n, ++i) {
    SCOPED_TRACE("pattern " + std::to_string(n));
    EXPECT_EQ(f.items()[i].kind, Bank_File::Kind::arp_pattern);
    EXPECT_EQ(f.items()[i].bytes, r.pattern_dump(n));
  }
  // The device has its multisetup back; the editor's images never saw a dump.
  EXPECT_EQ(r.current_setup(), r.initial_setup);
  EXPECT_EQ(Bytes(pxk->images().setup()->bytes(),
                  pxk->images().setup()->bytes() + pxk->images().setup()->length()),
            editor_setup);
  EXPECT_EQ(Bytes(pxk->images().edit_buffer()->bytes(),
                  pxk->images().edit_buffer()->bytes() + pxk->images().edit_buffer()->length()),
            editor_program);
  EXPECT_EQ(dump_listener, nullptr);
  EXPECT_TRUE(r.backup_ui.called("message(Backed up 6 programs, 64 multisetups, 100 patterns to\n" +
                                 r.file() + ")"));
  EXPECT_TRUE(r.backup_ui.called("hide_progress()"));
  EXPECT_EQ(r.backup_ui.starting_with("block_main_input(").back(), "block_main_input(0)");
}

TEST_P(Backup_Test, ADeviceThatServesOnlyItsEditBufferIsReadThroughIt) {
  Sim_Config config;
  config.faults.cancel_numbered_requests = true;
  Backup_Rig r(env, config, closed());
  ASSERT_TRUE(r.loaded);
  const int edited = edit_unsaved(r);
  const int rom = pxk->channel().channel_rom();
  const int program = pxk->channel().channel_program();
  r.t.sent();

  ASSERT_TRUE(r.run());
  ASSERT_EQ(r.backup().outcome(), Device_Backup::Outcome::written) << r.backup().report();
  EXPECT_TRUE(r.backup().used_fallback());
  // One numbered request refused; the rest of the bank through the edit buffer.
  std::vector<int> expected_requests{0};
  expected_requests.insert(expected_requests.end(), Backup_Rig::user_programs, -1);
  const std::vector<Bytes> sent = r.t.sent();
  EXPECT_EQ(program_requests(sent), expected_requests);
  // The edit buffer went back last, followed by the edit-buffer selection
  // every program load sends.
  ASSERT_FALSE(sent.empty());
  EXPECT_TRUE(is_parameter(sent.back(), 138) && parameter_value(sent.back()) == 0);

  const Bank_File f = read_back(r.file());
  for (int n = 0; n < Backup_Rig::user_programs; ++n) {
    SCOPED_TRACE("program " + std::to_string(n));
    const Bytes& got = f.items()[static_cast<std::size_t>(n)].bytes;
    Bytes expected = r.program_dump(n, closed());
    ASSERT_EQ(got.size(), expected.size());
    // The edit buffer's dump says 7F 7F; the file names the program.
    EXPECT_EQ(read14(&got[7]), n);
    expected[7] = got[7];
    expected[8] = got[8];
    EXPECT_EQ(got, expected);
  }
  // The device's selection, its multisetup and the unsaved edit are back.
  EXPECT_EQ(r.state().edit_rom(), rom);
  EXPECT_EQ(r.state().edit_number(), program);
  EXPECT_EQ(r.current_setup(), r.initial_setup);
  EXPECT_EQ(r.state().edit_buffer().get(edited_id, edited_layer), edited);
  EXPECT_EQ(r.state().edit_buffer().name(), r.state().program(rom, program).name());
}

TEST_P(Backup_Test, APacketSpoiltOnceIsFetchedAgain) {
  Sim_Config config;
  config.faults.corrupt_packet = 3;
  Backup_Rig r(env, config, closed());
  ASSERT_TRUE(r.loaded);
  ASSERT_TRUE(r.run());
  ASSERT_EQ(r.backup().outcome(), Device_Backup::Outcome::written) << r.backup().report();
  const Bank_File f = read_back(r.file());
  for (int n = 0; n < Backup_Rig::user_programs; ++n)
    EXPECT_EQ(f.items()[static_cast<std::size_t>(n)].bytes, r.program_dump(n, closed())) << n;
}

// Faults that leave no good dump of the first program: a clear failure, no
// file, and the device as it was.
TEST_P(Backup_Test, ADumpThatNeverComesGoodFailsTheBackupWithoutAFile) {
  struct Case {
    const char* name;
    Sim_Faults faults;
    const char* report;
    std::vector<int> requests;  // the program requests the device received
  };
  Sim_Faults silent;
  silent.silent_to = {Cmd::program_dump_request};
  Sim_Faults spoilt;
  spoilt.corrupt_packet = 3;
  spoilt.corrupt_always = true;
  const Case cases[] = {
      {"silent",
       silent,
       "Backup failed at program 0: no reply from the device.\nFetched 0 programs, 0 "
       "multisetups, 0 patterns; nothing was written.",
       // No answer to the numbered request: the edit buffer, three times.
       {0, -1, -1, -1}},
      {"bad checksum",
       spoilt,
       "Backup failed at program 0: bad checksum.\nFetched 0 programs, 0 multisetups, 0 "
       "patterns; nothing was written.",
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device_Env case_env;
    Backup_Rig r(case_env, Sim_Config(), closed());
    ASSERT_TRUE(r.loaded);
    r.sim().set_faults(c.faults);
    const int rom = pxk->channel().channel_rom();
    const int program = pxk->channel().channel_program();
    r.t.sent();
    ASSERT_TRUE(r.run());
    EXPECT_EQ(r.backup().outcome(), Device_Backup::Outcome::failed);
    EXPECT_EQ(r.backup().report(), c.report);
    EXPECT_EQ(program_requests(r.t.sent()), c.requests);
    EXPECT_TRUE(r.backup_ui.called(std::string("alert(") + c.report + ")"));
    EXPECT_FALSE(std::filesystem::exists(r.file()));
    EXPECT_EQ(r.current_setup(), r.initial_setup);
    EXPECT_EQ(r.state().edit_rom(), rom);
    EXPECT_EQ(r.state().edit_number(), program);
    EXPECT_EQ(dump_listener, nullptr);
  }
}

// Dumps nobody asked for (a late answer, a stray packet) are not taken for
// the one awaited.
TEST_P(Backup_Test, DumpsThatWereNotAskedForAreLeftAside) {
  Backup_Rig r(env, Sim_Config(), closed());
  ASSERT_TRUE(r.loaded);
  ASSERT_TRUE(Device_Backup::start());
  ASSERT_TRUE(env.clock.advance_until(
      [&] {
        return !r.backup_ui.starting_with("show_progress(Backing up device|Multisetup 2 of 64|")
                    .empty();
      },
      60));
  const Bytes other_setup = r.setup_dump(5);
  const Bytes other_pattern = r.pattern_dump(7);
  Bytes stray = r.program_dump(1, closed());
  stray.erase(stray.begin(), stray.begin() + 36);
  stray.resize(255);  // a whole data packet without its header
  const Bytes stray_packet = stray;
  for (const Bytes* m : {&other_setup, &other_pattern, &stray_packet}) {
    const Exact_Message exact(*m);
    dispatch_sysex(exact.data(), exact.size());
  }
  ASSERT_TRUE(env.clock.advance_until([] { return !Device_Backup::current()->running(); }, 900));
  env.clock.advance(0.5);
  ASSERT_EQ(r.backup().outcome(), Device_Backup::Outcome::written) << r.backup().report();
  const Bank_File f = read_back(r.file());
  ASSERT_EQ(f.items().size(), std::size_t{Backup_Rig::user_programs + Backup_Rig::setups +
                                          Device_Backup::user_patterns});
  for (int n = 0; n < Backup_Rig::setups; ++n)
    EXPECT_EQ(f.items()[static_cast<std::size_t>(Backup_Rig::user_programs + n)].bytes,
              r.setup_dump(n))
        << "multisetup " << n;
}

TEST_P(Backup_Test, CancelStopsBetweenItemsAndWritesNothing) {
  Backup_Rig r(env, Sim_Config(), closed());
  ASSERT_TRUE(r.loaded);
  r.backup_ui.cancel_at = "Program 3 of 6";
  r.t.sent();
  ASSERT_TRUE(r.run());
  EXPECT_EQ(r.backup().outcome(), Device_Backup::Outcome::cancelled);
  const std::string report =
      "Backup cancelled. Fetched 4 programs, 0 multisetups, 0 patterns; nothing was written.";
  EXPECT_EQ(r.backup().report(), report);
  EXPECT_TRUE(r.backup_ui.called("message(" + report + ")"));
  // Program 3 was under way when Cancel was pressed: it is the last one asked for.
  EXPECT_EQ(program_requests(r.t.sent()), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(r.file()));
}

// Another device opened (or the program left) while the backup reads the
// stored multisetups through the current one, after the edit-buffer way:
// the device gets its multisetup, its selection and the unsaved edit back
// as the device object goes.
TEST_P(Backup_Test, ADeviceObjectDestroyedMidwayLeavesTheDeviceAsItWas) {
  Sim_Config config;
  config.faults.cancel_numbered_requests = true;
  Backup_Rig r(env, config, closed());
  ASSERT_TRUE(r.loaded);
  const int edited = edit_unsaved(r);
  const int rom = pxk->channel().channel_rom();
  const int program = pxk->channel().channel_program();
  ASSERT_TRUE(Device_Backup::start());
  ASSERT_TRUE(env.clock.advance_until(
      [&] {
        return !r.backup_ui.starting_with("show_progress(Backing up device|Multisetup 3 of 64|")
                    .empty();
      },
      120));
  ASSERT_NE(r.current_setup(), r.initial_setup);
  ASSERT_NE(r.state().edit_buffer().get(edited_id, edited_layer), edited);

  owner().end_device();
  env.clock.advance(1.0);

  EXPECT_FALSE(Device_Backup::current()->running());
  EXPECT_EQ(Device_Backup::current()->outcome(), Device_Backup::Outcome::failed);
  EXPECT_EQ(dump_listener, nullptr);
  EXPECT_FALSE(std::filesystem::exists(r.file()));
  EXPECT_EQ(r.current_setup(), r.initial_setup);
  EXPECT_EQ(r.state().edit_rom(), rom);
  EXPECT_EQ(r.state().edit_number(), program);
  EXPECT_EQ(r.state().edit_buffer().get(edited_id, edited_layer), edited);
  EXPECT_EQ(r.backup_ui.starting_with("block_main_input(").back(), "block_main_input(0)");
}

class Backup_Start_Test : public ::testing::Test {
 protected:
  Device_Env env;
};

TEST_F(Backup_Start_Test, NothingStartsWithoutADeviceOrAFile) {
  Backup_Rig r(env, Sim_Config(), true);
  ASSERT_TRUE(r.loaded);
  r.t.sent();
  // The file proposed: the model and the local time, in the export folder.
  r.backup_ui.chosen.clear();
  EXPECT_FALSE(Device_Backup::start());
  const std::vector<std::string> asked = r.backup_ui.starting_with("choose_save_file(");
  ASSERT_EQ(asked.size(), 1u);
  const std::string prefix =
      std::string("choose_save_file(Back up device|") + cfg->export_directory() + "/Proteus 2000 ";
  EXPECT_EQ(asked[0].compare(0, prefix.size(), prefix), 0) << asked[0];
  EXPECT_EQ(asked[0].substr(asked[0].size() - 5), ".syx)");
  EXPECT_TRUE(r.t.sent().empty());

  pxk->names().set_synced(false);
  EXPECT_FALSE(Device_Backup::start());
  EXPECT_EQ(r.backup_ui.starting_with("status(").back(), "status(*** Must be connected.)");
  EXPECT_TRUE(r.t.sent().empty());
}

// Whatever else talks to the device right now keeps it to itself.
class Other_Transfer : public Dump_Listener {
 public:
  void program_packet(const uint8_t*, std::size_t) override {}
  void setup_dump(const uint8_t*, std::size_t) override {}
  void arp_dump(const uint8_t*, std::size_t) override {}
  void ack(int) override {}
  void nak(int) override {}
  void eof() override {}
  void cancel() override {}
};

TEST_F(Backup_Start_Test, NothingStartsWhileTheDeviceIsBusy) {
  Backup_Rig r(env, Sim_Config(), true);
  ASSERT_TRUE(r.loaded);
  env.clock.advance(3.0);  // the reply timer of the program loaded runs out
  Other_Transfer other;
  struct Case {
    const char* status;
    void (*begin)(Other_Transfer&);
    void (*end)();
  };
  const Case cases[] = {
      {"status(*** A backup or restore is running.)",
       [](Other_Transfer& o) { set_dump_listener(&o); }, [] { set_dump_listener(nullptr); }},
      {"status(*** A program transfer is in progress.)",
       [](Other_Transfer&) { arm_reply_timer(false); }, [] { cancel_reply_timer(); }},
      {"status(*** Synchronization in progress.)",
       [](Other_Transfer&) { scheduler->add_timeout(60, &sync_bro, nullptr); },
       [] { scheduler->remove_timeout(&sync_bro, nullptr); }},
  };
  r.t.sent();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    c.begin(other);
    EXPECT_FALSE(Device_Backup::start());
    c.end();
    EXPECT_EQ(r.backup_ui.starting_with("status(").back(), c.status);
  }
  EXPECT_TRUE(r.backup_ui.starting_with("choose_save_file(").empty());
  EXPECT_TRUE(r.t.sent().empty());
  // Free again: it starts.
  EXPECT_TRUE(r.run());
  EXPECT_EQ(r.backup().outcome(), Device_Backup::Outcome::written);
}

TEST_F(Backup_Start_Test, AFileThatCannotBeWrittenIsNotTheEndOfTheFetchedDumps) {
  Backup_Rig r(env, Sim_Config(), true);
  ASSERT_TRUE(r.loaded);
  // The name chosen first is taken by a folder; the user names another file.
  ASSERT_TRUE(std::filesystem::create_directory(r.file()));
  r.backup_ui.chosen_later = r.folder() + "/second.syx";
  r.backup_ui.answers = {0};
  ASSERT_TRUE(r.run());
  EXPECT_EQ(r.backup().outcome(), Device_Backup::Outcome::written) << r.backup().report();
  EXPECT_TRUE(r.backup_ui.called("choice(Could not write the backup to\n" + r.file() +
                                 "\nChoose another file?|Choose file...|Discard|)"));
  EXPECT_EQ(r.backup().path(), r.backup_ui.chosen_later);
  const Bank_File f = read_back(r.backup_ui.chosen_later);
  EXPECT_EQ(f.items().size(), std::size_t{Backup_Rig::user_programs + Backup_Rig::setups +
                                          Device_Backup::user_patterns});
}

// Closing the file chooser without a file is not "Discard": the question
// comes back, and only its "Discard" loses what was fetched.
TEST_F(Backup_Start_Test, AChooserClosedWithoutAFileAsksAgainBeforeTheBackupIsDiscarded) {
  Backup_Rig r(env, Sim_Config(), true);
  ASSERT_TRUE(r.loaded);
  ASSERT_TRUE(std::filesystem::create_directory(r.file()));
  r.backup_ui.cancel_later = true;
  r.backup_ui.answers = {0, 1};  // "Choose file...", then "Discard"
  ASSERT_TRUE(r.run());
  EXPECT_EQ(r.backup().outcome(), Device_Backup::Outcome::failed);
  EXPECT_EQ(r.backup_ui.starting_with("choice(Could not write the backup to").size(), 2u);
  EXPECT_EQ(r.backup_ui.files_named, 2);
}

TEST_F(Backup_Start_Test, AnEditBufferTheDeviceRefusesIsReported) {
  Sim_Config config;
  config.faults.cancel_numbered_requests = true;
  Backup_Rig r(env, config, true);
  ASSERT_TRUE(r.loaded);
  Sim_Faults refusing = config.faults;
  refusing.nak_uploads = 100;  // every packet of the edit buffer sent back
  r.sim().set_faults(refusing);
  ASSERT_TRUE(r.run());
  EXPECT_EQ(r.backup().outcome(), Device_Backup::Outcome::written);
  EXPECT_EQ(r.backup().report(), "Backed up 6 programs, 64 multisetups, 100 patterns to\n" +
                                     r.file() +
                                     "\nThe device's edit buffer could not be put back.");
  EXPECT_TRUE(std::filesystem::exists(r.file()));
}

TEST(Backup_Name_Test, TheModelAndTheTimeNameTheFile) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 22;
  t.tm_hour = 9;
  t.tm_min = 5;
  const struct {
    const char* model;
    const char* name;
  } cases[] = {
      {"Proteus 2000", "Proteus 2000 2026-12-22 0905.syx"},
      {"Mo'Phatt", "Mo'Phatt 2026-12-22 0905.syx"},
      {"../a/b:c\\d", ".._a_b_c_d 2026-12-22 0905.syx"},
      {"", "Device 2026-12-22 0905.syx"},
  };
  for (const auto& c : cases) EXPECT_EQ(Device_Backup::suggested_name(c.model, t), c.name);
}

}  // namespace
