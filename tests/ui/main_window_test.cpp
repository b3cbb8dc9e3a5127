/*
 * Checks the main window first inside the test process and then through the built program. The
 * first test drives an Editor_UI directly, while the other two start the binary and judge it by
 * its output and exit status. The closing test runs in order: start the program in a temporary
 * folder, find its window by a title made unique with the process id, send it a close request,
 * then wait for it to end. The tests that need a display are skipped when DISPLAY is unset.
 */
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/Command_Line.h"
#include "app/Context.h"
#include "support/Temp_Dir.h"
#include "ui/Editor_UI.h"
#include "ui/Notice_Screen.h"
#include "ui/Settings_Screen.h"
#include "ui/widgets/Double_Window.h"

// Last: it brings in Xlib, whose macros clash with the headers above.
#include "Program_Window.h"

namespace {

TEST(Main_Window, HasTheSizeTitleAndStatusLine) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  Editor_UI editor;
  Fl_Double_Window* w = editor.main_window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->w(), 845);
  EXPECT_EQ(w->h(), 620);
  EXPECT_STREQ(w->label(), "tessaran");
  w->show();
  Fl::check();
  editor.notice_screen()->status("Populating MIDI ports...");
  EXPECT_EQ(editor.status_text(), "Populating MIDI ports...");
  editor.settings_screen()->resize_main_window(900, 700);
  EXPECT_EQ(w->w(), 900);
  EXPECT_EQ(w->h(), 700);
  w->hide();
}

// The program itself: "--help" prints the option list and exits 0, an
// unknown option prints the same list and exits 1, neither opening a window
// (so this needs no display).
TEST(Program, HelpAndUnknownOptionsPrintTheOptionList) {
  // Help does not excuse a bad option beside it: "--demo --help" expects 0, but "--bogus --help"
  // expects 1.
  struct Case {
    const char* args;
    int status;
  } cases[] = {{"--help", 0},
               {"-h", 0},
               {"-a --help", 0},
               {"--demo --help", 0},
               {"--bogus", 1},
               {"-d", 1},
               {"-x", 1},
               {"stray", 1},
               {"--bogus --help", 1},
               {"--import a.syx x", 1},
               {"--imports x.syx", 1},
               {"--import a.syx --import b.syx", 1},
               {"--scale 150 --help", 0},
               {"--scale=200 -h", 0},
               {"--scale 40", 1},
               {"--scale abc", 1},
               {"--scale", 1}};
  for (const auto& c : cases) {
    // The pipe carries standard output only, so the option list must go there even when the exit
    // status is 1.
    std::string command = std::string("env -u DISPLAY " TESSARAN_BINARY_DIR "/tessaran ") + c.args;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // pclose gives a wait status, not the exit code, so it has to be unpacked with the W macros.
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    EXPECT_EQ(out, Command_Line::usage_text()) << c.args;
  }
}

}  // namespace

// Declared outside the unnamed namespace, where it would name a different variable with internal
// linkage.
extern char** environ;

namespace {

// Closing the main window the way a window manager does ends the program with
// status 0 (no unsaved program, exit confirmation off by default).
TEST(Program, ClosingTheMainWindowExitsWithZero) {
  const char* display_name = std::getenv("DISPLAY");
  if (!display_name) GTEST_SKIP() << "no display";
  Display* display = XOpenDisplay(display_name);
  // Xlib's default handler ends the process on a protocol error, which would take the whole test
  // run with it.
  XSetErrorHandler(ignore_x_error);
  Program_Watchdog watchdog(90);
  ASSERT_NE(display, nullptr);

  Temp_Dir dir;
  std::string config = dir.path() + "/tessaran-config";
  ASSERT_EQ(mkdir(config.c_str(), 0755), 0);
  std::string title = "tessaran-close-test-" + std::to_string(getpid());
  std::string program = TESSARAN_BINARY_DIR "/tessaran";
  std::vector<std::string> args = {program, "-a", "-ti", title};
  // These pointers refer to the strings in args, which must stay unchanged until the spawn; the
  // list has to end with a null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child inherits the folder current at the spawn. The old one is restored before the result
  // is asserted, so a failed spawn does not leave later tests elsewhere.
  std::string old_cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());  // the portable configuration folder
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  std::filesystem::current_path(old_cwd);
  ASSERT_EQ(spawned, 0);
  watchdog.watch_program(pid);

  Window window = 0;
  // Up to 200 tries 50 ms apart, so about 10 seconds.
  for (int i = 0; i < 200 && !window; ++i) {
    window = find_window(display, DefaultRootWindow(display), title);
    if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Must come before the assertion, which leaves the test at once and would let the program run
  // on.
  if (!window) kill(pid, SIGKILL);
  ASSERT_NE(window, 0u) << "the main window did not appear";

  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);

  int status = 0;
  pid_t done = 0;
  // With WNOHANG, waitpid returns 0 while the program still runs, so any other result ends the
  // wait.
  for (int i = 0; i < 200 && done == 0; ++i) {
    done = waitpid(pid, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // done stays 0 here, so the assertion below still reports the timeout after the killed program
  // is reaped.
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  XCloseDisplay(display);
  ASSERT_NE(done, 0) << "the program did not exit";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
