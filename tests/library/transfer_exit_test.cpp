// The program leaves while a restore or a backup runs: the device object
// goes first (and puts the device back), then the exit ends the transfer
// objects, and only then does the scheduler go, and last what is static.
// Nothing of a transfer may be left to touch the scheduler by then. Here
// the scheduler that goes is one of the test's own, freed as the program's
// static one is destroyed at the end of the process; the sanitizer build
// catches any use of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Backup_Rig.h"
#include "Restore_Fixture.h"
#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "device/Dump_Listener.h"
#include "library/Device_Transfers.h"
#include "support/Owner.h"

namespace {

// The exit's order after the questions: the device object, then the
// transfers; then the scheduler is freed and the transfers' static objects
// are destroyed (as the end of the process would).
void leave_as_the_program_does(Manual_Clock& clock) {
  owner().end_device();
  device_transfers().end();
  EXPECT_EQ(Device_Restore::running(), nullptr);
  EXPECT_EQ(Device_Backup::current(), nullptr);
  EXPECT_EQ(dump_listener, nullptr);
  {
    auto freed = std::make_unique<Manual_Clock>();
    owner().set_scheduler(freed.get());
  }
  Device_Restore::abandon();
  Device_Backup::abandon();
  owner().set_scheduler(&clock);
}

class Restore_Exit_Test : public Restore_Test_Base {};

TEST_F(Restore_Exit_Test, TheRestoreEndsBeforeItsSchedulerGoes) {
  Bank_Builder bank;
  for (int n : {2, 5, 9}) bank.setup(n);
  env.rec.answers = {1};
  ASSERT_TRUE(Device_Restore::restore_file(bank.write(dir)));
  ASSERT_TRUE(env.clock.advance_until(
      [&] { return env.rec.called("show_progress(Restoring device|Multisetup 2 of 3|1/3)"); }, 30));
  leave_as_the_program_does(env.clock);
}

TEST(Backup_Exit_Test, TheBackupEndsBeforeItsSchedulerGoes) {
  Device_Env env;
  Backup_Rig r(env, Sim_Config(), true);
  ASSERT_TRUE(r.loaded);
  ASSERT_TRUE(Device_Backup::start());
  ASSERT_TRUE(env.clock.advance_until(
      [&] {
        return !r.backup_ui.starting_with("show_progress(Backing up device|Program 3 of").empty();
      },
      120));
  leave_as_the_program_does(env.clock);
}

}  // namespace
