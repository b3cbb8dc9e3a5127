// Leaving when the configuration folder takes no file: the exit says which
// files could not be written and why, and ends all the same. On a signal
// nothing waits on a dialog; from the window the user reads it in an alert.
// The seam stands in for the end of the process only: saving, closing the
// device object and the transport run as in the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "device/Transfer_Rig.h"
#include "ui/Exit_Actions.h"

namespace {

std::vector<int> ended_with;
void record_end(int status) { ended_with.push_back(status); }

class Exit_Save_Test : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.load());
    // As a finished synchronisation leaves it (the rig leaves that out).
    cfg->set_synchronised(true);
    ended_with.clear();
    set_process_end_seam(record_end);
    // The exit closes the transport: it is the exit's from here on.
    (void)rig.rig.link.release();
  }
  void TearDown() override { set_process_end_seam(nullptr); }

  Device_Env env;
  Transfer_Rig rig{env};
};

TEST_P(Exit_Save_Test, AConfigurationThatCannotBeWrittenIsNamedWithItsReasonAndTheProgramEnds) {
  const bool by_signal = GetParam();
  const std::string dir = cfg->directory();
  const int id = cfg->get(Option::device_id);
  std::filesystem::remove_all(dir);
  std::ofstream(dir) << "a file where the folder was";
  env.rec.calls.clear();

  testing::internal::CaptureStderr();
  if (by_signal)
    quit_on_signal();
  else
    quit_without_questions();
  const std::string terminal = testing::internal::GetCapturedStderr();

  const std::string reason = ": Not a directory";
  const std::string warning = "Warning:\nCould not write the config file.\n" + dir +
                              "/default.cfg" + reason + "\n" + dir + "/" + std::to_string(id) +
                              ".cfg" + reason + "\n" + dir + "/" + std::to_string(id) + ".side" +
                              reason;
  EXPECT_NE(terminal.find(warning + "\n"), std::string::npos) << terminal;
  EXPECT_EQ(ended_with, std::vector<int>{0});
  EXPECT_EQ(pxk, nullptr);
  EXPECT_EQ(cfg, nullptr);
  EXPECT_EQ(midi, nullptr);
  const std::vector<std::string> dialogs = [&] {
    std::vector<std::string> d;
    for (const char* kind : {"alert(", "message(", "choice("})
      for (const std::string& c : env.rec.starting_with(kind)) d.push_back(c);
    return d;
  }();
  if (by_signal)
    EXPECT_TRUE(dialogs.empty()) << dialogs[0];
  else
    EXPECT_EQ(dialogs, std::vector<std::string>{"alert(" + warning + ")"});
  // Nothing is left held for a store of a later run.
  EXPECT_EQ(Config_Store::take_held_save_warnings(), "");
}

INSTANTIATE_TEST_SUITE_P(SignalAndWindow, Exit_Save_Test, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Signal" : "Window"; });

}  // namespace
