// SIGTERM, SIGINT and SIGHUP end the program through its exit action, with
// status 0, as closing the window does (here without a device, so there is
// nothing to save; the end-to-end test covers the saving).

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/Temp_Dir.h"

// Last: it brings in Xlib, whose macros clash with the headers above.
#include "Program_Window.h"

extern char** environ;

namespace {

TEST(Program, TerminationSignalsLeaveThroughTheExitActionWithZero) {
  const char* display_name = std::getenv("DISPLAY");
  if (!display_name) GTEST_SKIP() << "no display";
  Display* display = XOpenDisplay(display_name);
  XSetErrorHandler(ignore_x_error);
  Program_Watchdog watchdog(90);
  ASSERT_NE(display, nullptr);
  Temp_Dir dir;
  ASSERT_EQ(mkdir((dir.path() + "/tessaran-config").c_str(), 0755), 0);

  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    const std::string title =
        "tessaran-signal-test-" + std::to_string(getpid()) + "-" + std::to_string(number);
    std::string program = TESSARAN_BINARY_DIR "/tessaran";
    std::vector<std::string> args = {program, "-a", "-ti", title};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string old_cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    std::filesystem::current_path(old_cwd);
    ASSERT_EQ(spawned, 0);
    watchdog.watch_program(pid);

    // The handlers are in place before the main window is shown.
    Window window = 0;
    for (int i = 0; i < 200 && !window; ++i) {
      window = find_window(display, DefaultRootWindow(display), title);
      if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!window) kill(pid, SIGKILL);
    ASSERT_NE(window, 0u) << "the main window did not appear";

    ASSERT_EQ(kill(pid, number), 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && done == 0; ++i) {
      done = waitpid(pid, &status, WNOHANG);
      if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (done == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    ASSERT_NE(done, 0) << "signal " << number << ": the program did not exit";
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << number << " ended it unhandled";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << number;
  }
  XCloseDisplay(display);
}

}  // namespace
