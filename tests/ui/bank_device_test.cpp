// A bank file opened as the simulated device: what the device then holds,
// three programs stored and the bank saved, the saved file restored into
// another device, the question before unsaved stores are lost, and the
// question for a file that does not name its instrument.

#include "ui/Bank_Device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/File_Util.h"
#include "device/PXK.h"
#include "device/Sync_Rig.h"
#include "library/Device_Backup.h"
#include "library/Device_Restore.h"
#include "library/Restore_Fixture.h"
#include "midi/Loopback_Driver.h"
#include "midi/Midi_Link.h"
#include "model/Bank_File.h"
#include "model/Param.h"
#include "sim/Sim_Loopback.h"
#include "support/Temp_Dir.h"
#include "ui/Bank_Actions.h"
#include "ui/Exit_Actions.h"

namespace {

constexpr const char* bank_name = "Proteus 2000 2026-12-22 1530.syx";
constexpr int user_patterns = 100;

// What a backup of a device holds: every user program, every multisetup and
// every user pattern, made by the simulator's own encoders.
Bank_Builder whole_backup(uint64_t seed) {
  Bank_Builder b(seed);
  for (int n = 0; n < small_bank; ++n) b.user_program(n);
  for (int n = 0; n < b.source.setup_count(); ++n) b.setup(n);
  for (int n = 0; n < user_patterns; ++n) b.pattern(n);
  return b;
}

Bank_File read_bank(const std::string& path) {
  Bank_File file;
  EXPECT_TRUE(file.read(path)) << file.error();
  return file;
}

std::vector<unsigned char> bytes_of(const std::string& path) {
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(File_Util::read_file(path, bytes)) << path;
  return bytes;
}

Transfer_Rig::Options closed_loop() { return Transfer_Rig::Options(); }

// The save of a bank device, run to its end under the clock.
bool save_to(Device_Env& env, const std::string& path) {
  bool ended = false;
  bool written = false;
  if (!Device_Backup::start_to(path, [&](bool w) {
        ended = true;
        written = w;
      }))
    return false;
  env.clock.advance_until([&] { return ended; }, 900);
  env.clock.advance(0.5);
  return written;
}

Sim_Config twin_config(const Bank_Needs& needs) {
  Sim_Config c = Bank_Twin::config_for(needs.model, needs.roms);
  c.user_programs = small_bank;
  return c;
}

TEST(Bank_Device, ABackupOpenedEditedAndSavedRestoresToWhatTheTwinHeld) {
  Temp_Dir dir;
  const Bank_Builder backup = whole_backup(7);
  const std::string path = backup.write(dir, bank_name);
  const Bank_File file = read_bank(path);
  const Bank_Needs needs = Bank_Twin::needs_of(file, bank_name);
  EXPECT_EQ(needs.model, 3);
  EXPECT_EQ(needs.roms, backup.source.roms());
  EXPECT_EQ(needs.programs, small_bank);
  EXPECT_EQ(needs.multisetups, backup.source.setup_count());
  EXPECT_EQ(needs.patterns, user_patterns);

  const int edited[] = {2, 5, 11};
  std::vector<unsigned char> saved;
  {
    Device_Env env;
    Transfer_Rig t(env, twin_config(needs), closed_loop());
    ASSERT_TRUE(t.identified);
    Sim_State& twin = t.rig.sim.state();
    EXPECT_EQ(Bank_Twin::load(file, twin), small_bank + needs.multisetups + user_patterns);
    // Exactly the file's contents, nothing of the simulator's own.
    for (int n = 0; n < small_bank; ++n)
      EXPECT_EQ(payload(twin.program(0, n)), payload(backup.source.program(0, n))) << n;
    for (int n = 0; n < twin.setup_count(); ++n)
      EXPECT_EQ(twin.stored_setup(n).message(0), backup.source.stored_setup(n).message(0)) << n;
    for (int n = 0; n < user_patterns; ++n) {
      Sim_Pattern want;
      ASSERT_TRUE(backup.source.pattern(n, 0, want));
      ASSERT_TRUE(twin.user_pattern(n));
      EXPECT_EQ(twin.user_pattern(n)->message(0), want.message(0)) << n;
    }
    ASSERT_TRUE(t.load());
    const long opened = twin.user_changes();

    // Three programs edited and stored through the editor.
    for (int target : edited) {
      pxk->edit_parameter(Param::layer_volume, -10 - target, 0);
      env.rec.answers = {1};  // "Overwrite"
      ASSERT_TRUE(pxk->copies().store_to(Program_Copies::save_program, target));
      env.clock.advance(1.0);
      EXPECT_NE(payload(twin.program(0, target)), payload(backup.source.program(0, target)));
      EXPECT_EQ(twin.program(0, target).get(Param::layer_volume, 0), -10 - target);
    }
    EXPECT_GT(twin.user_changes(), opened);

    ASSERT_TRUE(save_to(env, path));
    EXPECT_TRUE(env.rec.called("status(Bank saved to " + path + ")"));
    // The earlier version stays beside it, whole.
    EXPECT_EQ(bytes_of(path + ".bak"), backup.file);
    saved = bytes_of(path);
    EXPECT_NE(saved, backup.file) << "the stores are not in the saved file";
    // The file holds what the twin holds, the stored programs among it.
    const Bank_File written = read_bank(path);
    int programs = 0;
    for (const Bank_File::Item& item : written.items()) {
      if (item.kind != Bank_File::Kind::program) continue;
      ++programs;
      Sim_Program p;
      ASSERT_TRUE(Sim_Program::from_bytes(item.bytes.data(), item.bytes.size(),
                                          twin.program(0, 0).packet_size(), p));
      EXPECT_EQ(payload(p), payload(twin.program(0, item.number))) << item.number;
    }
    EXPECT_EQ(programs, small_bank);
  }

  // Restored into another device, which then backs up to the same bytes.
  Device_Env env;
  Sim_Config other = twin_config(needs);
  other.seed = 99;
  Transfer_Rig t(env, other, closed_loop());
  ASSERT_TRUE(t.identified);
  ASSERT_TRUE(t.load());
  env.rec.answers = {1};  // "Restore"
  ASSERT_TRUE(Device_Restore::restore_file(path));
  ASSERT_TRUE(env.clock.advance_until([] { return Device_Restore::running() == nullptr; }, 900));
  env.clock.advance(0.5);
  Device_Restore::abandon();
  const std::string again = dir.path() + "/restored.syx";
  ASSERT_TRUE(save_to(env, again));
  EXPECT_EQ(bytes_of(again), saved);
  for (int target : edited)
    EXPECT_EQ(t.rig.sim.state().program(0, target).get(Param::layer_volume, 0), -10 - target);
}

// The twin as the program holds it: the built-in synthesizer with the file,
// the editor's ports on the built-in synthesizer's.
class Bank_Question_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(midi->open_output(0));
    ASSERT_TRUE(midi->open_input(0));
    driver = Loopback_Driver::create();
    rig.env.process.set_builtin_synth(
        Process::Owned<void>(new Bank_Device(std::make_unique<Sim_Loopback>(
                                 driver->add_port_pair("Twin"), Sim_Config())),
                             [](void* p) { delete static_cast<Bank_Device*>(p); }));
    path = whole_backup(7).write(dir, bank_name);
    std::string error;
    ASSERT_TRUE(bank().load(path, read_bank(path), 3, {4}, error)) << error;
  }
  Bank_Device& bank() { return *Bank_Device::current(); }
  void store_a_program() {
    auto lock = bank().synth().lock();
    Sim_State& s = bank().synth().device().state();
    Sim_Program p = s.program(0, 1);
    p.set_name("Changed Name    ");
    ASSERT_TRUE(s.store_user_program(1, p));
  }

  Sync_Rig rig{Sim_Config(), sim_builtin_port_name};
  Device_Env& env = rig.env;
  std::unique_ptr<Loopback_Driver> driver;
  Temp_Dir dir;
  std::string path;
};

TEST_F(Bank_Question_Test, UnsavedStoresAskBeforeLeavingAndTheDefaultKeepsThem) {
  EXPECT_TRUE(bank().is_open());
  EXPECT_EQ(bank().title(), std::string("Bank: ") + bank_name);
  EXPECT_FALSE(bank().modified());
  // Nothing stored: leaving asks nothing.
  EXPECT_TRUE(Bank_Actions::may_leave(nullptr));
  EXPECT_TRUE(env.rec.starting_with("choice(").empty());

  store_a_program();
  EXPECT_TRUE(bank().modified());
  const std::string save =
      std::string("choice(Save the changes to bank ") + bank_name + "?|Cancel|Discard|Save)";
  // With the ports gone to another device a save would back that one up
  // into the bank's file: only Discard is offered.
  const std::string discard =
      std::string("choice(Discard the changes to bank ") + bank_name + "?|Cancel|Discard|)";
  static int exits = 0;
  set_exit_seam([] { ++exits; });
  struct Case {
    int output_port;           // 0 the built-in synthesizer's, 1 another
    std::vector<int> answers;  // none: Enter, the default
    const std::string& question;
    bool leaves;
  } cases[] = {
      {0, {}, save, false},    {0, {0}, save, false},   {0, {1}, save, true},
      {1, {}, discard, false}, {1, {1}, discard, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(midi->open_output(c.output_port));
    exits = 0;
    env.rec.calls.clear();
    env.rec.answers.assign(c.answers.begin(), c.answers.end());
    quit_with_questions();
    EXPECT_EQ(env.rec.starting_with("choice("), std::vector<std::string>{c.question});
    EXPECT_EQ(exits, c.leaves ? 1 : 0);
    // Whatever the answer, the stores are still on the device until it goes.
    EXPECT_TRUE(bank().modified());
    EXPECT_EQ(bytes_of(path), whole_backup(7).file) << "the file was written without a save";
  }
  set_exit_seam(nullptr);
}

TEST(Bank_Twin, AFileWithoutProgramsDoesNotTellTheInstrument) {
  Temp_Dir dir;
  Bank_Builder setups_only;
  for (int n = 0; n < 3; ++n) setups_only.setup(n);
  setups_only.pattern(4);
  struct Case {
    const char* name;
    const Bank_Builder* bank;
    int model;
    bool told;
  } cases[] = {
      {"setups.syx", &setups_only, -1, false},
      {bank_name, &setups_only, 3, false},  // the model named, no ROM
  };
  for (const Case& c : cases) {
    const Bank_Needs needs = Bank_Twin::needs_of(read_bank(c.bank->write(dir, c.name)), c.name);
    EXPECT_EQ(needs.model, c.model) << c.name;
    EXPECT_TRUE(needs.roms.empty()) << c.name;
    EXPECT_EQ(needs.told(), c.told) << c.name;
    EXPECT_EQ(needs.multisetups, 3);
    EXPECT_EQ(needs.patterns, 1);
  }
  // Programs tell their ROMs; a file name that names no model leaves the
  // model to the programs' form.
  const Bank_Builder programs = whole_backup(7);
  const Bank_Needs needs =
      Bank_Twin::needs_of(read_bank(programs.write(dir, "mine.syx")), "mine.syx");
  EXPECT_TRUE(needs.told());
  EXPECT_EQ(needs.roms, programs.source.roms());
}

}  // namespace
