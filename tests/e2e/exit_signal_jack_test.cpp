// The program itself, connected to tessaran-sim over a real JACK server by
// the port names of its configuration: after a synchronisation, SIGTERM (a
// desktop logging out, `kill`) ends it the way closing the window does,
// with exit status 0 and the configuration saved.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Jack_Rig.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "support/Owner.h"

extern char** environ;

namespace {

class Exit_Signal_Jack_Test : public Jack_Rig<> {
 protected:
  void SetUp() override {
    Jack_Rig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct stat st;
    if (stat(TESSARAN_BINARY_DIR "/tessaran", &st) != 0) GTEST_SKIP() << "tessaran was not built";
    // A small device, answering at once: the synchronisation takes seconds.
    start_simulator("tsr-exit-", {"--device-id", "3", "--model", "2", "--roms", "64", "--line-rate",
                                  "off", "--log"});
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    Jack_Rig::TearDown();
  }
  // Waits for the program to end; false after seconds.
  bool wait_exit(int& status, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  pid_t pid = -1;
};

TEST_F(Exit_Signal_Jack_Test, SigtermAfterASynchronisationSavesTheConfigurationAndExitsWithZero) {
  int out_port = -1, in_port = -1;
  ASSERT_NO_FATAL_FAILURE(open_link(out_port, in_port));
  const std::string out_name = driver->output_names()[out_port];
  const std::string in_name = driver->input_names()[in_port];
  owner().end_transport();
  link.reset();
  driver.reset();

  // A portable configuration that knows device 3's ports by name only.
  const std::string dir = tmp.path() + "/tessaran-config";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  {
    Side_Settings side;
    side.set(Side_Key::output_port_name, out_name);
    side.set(Side_Key::input_port_name, in_name);
    ASSERT_TRUE(side.save(dir + "/3.side"));
    std::ofstream(dir + "/default.cfg") << "3 ";
  }

  const std::string title = "tessaran-sigterm-test-" + std::to_string(getpid());
  std::string program = TESSARAN_BINARY_DIR "/tessaran";
  std::vector<std::string> args = {program, "-ti", title};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);

  // The channel's program is requested once the synchronisation is done.
  const bool synchronised = sim.wait_for("F0 18 0F 03 55 11", 120.0);
  int status = 0;
  ASSERT_TRUE(synchronised) << "no synchronisation; the simulator saw:\n" << sim.output();
  EXPECT_FALSE(std::ifstream(dir + "/3.cfg").good()) << "saved before leaving";

  const auto signalled = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(wait_exit(status, 10.0)) << "the program did not exit";
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
  std::printf("[ measured ] the editor ended %.3f s after SIGTERM\n", took);
  RecordProperty("editor_exit_seconds", std::to_string(took));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // Saved as on closing the window: the options (with today's positions of
  // the ports), the names beside them, and the device used last.
  Config_Store back(-1);
  EXPECT_EQ(std::string(back.directory()), "./tessaran-config");
  EXPECT_EQ(back.get(Option::device_id), 3);
  EXPECT_TRUE(std::ifstream(dir + "/3.cfg").good());
  EXPECT_EQ(back.get(Option::window_width), 845);
  EXPECT_EQ(back.side().get(Side_Key::output_port_name), out_name);
  EXPECT_EQ(back.side().get(Side_Key::input_port_name), in_name);
  EXPECT_TRUE(std::ifstream(dir + "/n_prs_0_3").good()) << "the user bank's names are cached";
}

}  // namespace
