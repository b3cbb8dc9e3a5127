// A JACK server that stops answering (here: stopped with SIGSTOP) must not
// hold the program: SIGTERM ends the editor and the simulator within the
// exit's bound (2 s; the test allows 10 for a loaded machine and reports
// what it measured), the editor's settings saved before it let go of the
// MIDI system. The server is the test's own, so that stopping it disturbs
// no other test; it is resumed and ended at the end.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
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

#include "Sim_Process.h"
#include "app/Side_Settings.h"
#include "support/Temp_Dir.h"

extern char** environ;

namespace {

using Wall = std::chrono::steady_clock;
constexpr double allowed_seconds = 10.0;

double seconds_since(Wall::time_point start) {
  return std::chrono::duration<double>(Wall::now() - start).count();
}

// Runs argv with standard output and error into log; -1 when it could not.
// The process is killed when the test process ends, so that a test that
// crashes leaves no server (the machine holds only a few) and no editor.
pid_t spawn(std::vector<std::string> args, const std::string& log) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls until exec: the test may run threads.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    if (dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(127);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fd);
  return pid;
}

// Waits for pid to end, at most seconds; false (and the process killed)
// when it did not.
bool wait_end(pid_t pid, double seconds, int& status) {
  const auto start = Wall::now();
  while (seconds_since(start) < seconds) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return false;
}

// The rest of the line after marker in text; empty when not there.
std::string after(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return "";
  const std::size_t start = at + marker.size();
  return text.substr(start, text.find('\n', start) - start);
}

class Exit_Stalled_Jack_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct stat st;
    if (stat(TESSARAN_BINARY_DIR "/tessaran", &st) != 0) GTEST_SKIP() << "tessaran was not built";
    if (!Sim_Process::built()) GTEST_SKIP() << "tessaran-sim was not built";
    if (std::system("command -v jackd >/dev/null 2>&1 && command -v jack_wait >/dev/null 2>&1"))
      GTEST_SKIP() << "no jackd";
    const char* old = std::getenv("JACK_DEFAULT_SERVER");
    old_server_set = old != nullptr;
    old_server = old ? old : "";
    // One name for every run: a server that could not be ended cleanly
    // keeps its place in JACK's list of servers until a server of the same
    // name starts again, and the list holds only eight.
    server = "tsr-stall";
    jackd = spawn(
        {"jackd", "-r", "-t", "5000", "-n", server, "-d", "dummy", "-r", "48000", "-p", "1024"},
        tmp.path() + "/jackd.log");
    ASSERT_GT(jackd, 0);
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    int status = 0;
    const pid_t waiter = spawn({"jack_wait", "-w", "-s", server, "-t", "15"}, "/dev/null");
    const bool started =
        waiter > 0 && wait_end(waiter, 20, status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string jack_log = read_text(tmp.path() + "/jackd.log");
    // A machine holds only so many JACK servers at once.
    if (!started && jack_log.find("Too many servers") != std::string::npos)
      GTEST_SKIP() << "no room for another JACK server on this machine";
    ASSERT_TRUE(started) << "the private JACK server did not start:\n" << jack_log;
    setenv("HOME", tmp.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmp.path() + "/xdg").c_str(), 1);
    old_cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(tmp.path().c_str()), 0);
  }
  void TearDown() override {
    if (editor > 0) {
      kill(editor, SIGKILL);
      waitpid(editor, nullptr, 0);
    }
    if (jackd > 0) {
      kill(jackd, SIGCONT);
      double took = 0;
      sim.stop_within(allowed_seconds, took);
      kill(jackd, SIGTERM);
      int status = 0;
      wait_end(jackd, 10, status);
    }
    if (old_server_set)
      setenv("JACK_DEFAULT_SERVER", old_server.c_str(), 1);
    else
      unsetenv("JACK_DEFAULT_SERVER");
    if (old_cwd) {
      (void)!chdir(old_cwd);
      std::free(old_cwd);
    }
  }

  // The simulator on the private server, and a portable configuration that
  // knows device 3's ports by name.
  void start_simulator() {
    const std::string client = "tsr-stall-sim-" + std::to_string(getpid());
    ASSERT_TRUE(sim.start({"--system", "jack", "--client", client, "--device-id", "3", "--model",
                           "2", "--roms", "64", "--line-rate", "off", "--log"},
                          tmp.path() + "/sim.log"));
    ASSERT_TRUE(sim.wait_for("tessaran-sim: ready", 20.0)) << sim.output();
    const std::string out = after(sim.output(), "to the device:   ");
    const std::string in = after(sim.output(), "from the device: ");
    ASSERT_FALSE(out.empty() || in.empty()) << sim.output();
    ASSERT_EQ(mkdir(config_dir().c_str(), 0755), 0);
    Side_Settings side;
    side.set(Side_Key::output_port_name, out);
    side.set(Side_Key::input_port_name, in);
    ASSERT_TRUE(side.save(config_dir() + "/3.side"));
    std::ofstream(config_dir() + "/default.cfg") << "3 ";
  }
  void start_editor() {
    editor = spawn(
        {TESSARAN_BINARY_DIR "/tessaran", "-ti", "tessaran-stall-test-" + std::to_string(getpid())},
        editor_log());
    ASSERT_GT(editor, 0);
  }
  // SIGTERM to the editor; the seconds until it ended, or a failure.
  void terminate_editor(double& took, int& status) {
    const auto start = Wall::now();
    ASSERT_EQ(kill(editor, SIGTERM), 0);
    const bool ended = wait_end(editor, allowed_seconds, status);
    took = seconds_since(start);
    editor = -1;
    ASSERT_TRUE(ended) << "the editor did not end within " << allowed_seconds << " s";
    std::printf("[ measured ] the editor ended %.3f s after SIGTERM\n", took);
  }
  std::string config_dir() const { return tmp.path() + "/tessaran-config"; }
  std::string editor_log() const { return tmp.path() + "/editor.log"; }

  Temp_Dir tmp;
  char* old_cwd = nullptr;
  std::string server;
  std::string old_server;
  bool old_server_set = false;
  pid_t jackd = -1;
  pid_t editor = -1;
  Sim_Process sim;
};

// Connected and synchronised, then the server stops: the settings are on
// disk and the editor and the simulator end at once.
TEST_F(Exit_Stalled_Jack_Test, AServerThatStoppedAnsweringHoldsNeitherProgramsExit) {
  ASSERT_NO_FATAL_FAILURE(start_simulator());
  ASSERT_NO_FATAL_FAILURE(start_editor());
  // The channel's program is requested once the synchronisation is done.
  ASSERT_TRUE(sim.wait_for("F0 18 0F 03 55 11", 120.0))
      << "no synchronisation; the simulator saw:\n"
      << sim.output() << "\nthe editor said:\n"
      << read_text(editor_log());
  ASSERT_EQ(kill(jackd, SIGSTOP), 0);

  double took = 0;
  int status = 0;
  ASSERT_NO_FATAL_FAILURE(terminate_editor(took, status));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::ifstream(config_dir() + "/3.cfg").good())
      << "the settings were not saved; the editor said:\n"
      << read_text(editor_log());
  RecordProperty("editor_exit_seconds", std::to_string(took));

  double sim_took = 0;
  EXPECT_TRUE(sim.stop_within(allowed_seconds, sim_took))
      << "the simulator did not end within " << allowed_seconds << " s";
  std::printf("[ measured ] the simulator ended %.3f s after SIGTERM\n", sim_took);
  RecordProperty("simulator_exit_seconds", std::to_string(sim_took));
}

// The server is stopped before the editor starts: listing the JACK ports
// gives up, and SIGTERM during that wait still ends the editor.
TEST_F(Exit_Stalled_Jack_Test, AServerStoppedBeforeTheStartDoesNotHoldTheEditor) {
  ASSERT_NO_FATAL_FAILURE(start_simulator());
  ASSERT_EQ(kill(jackd, SIGSTOP), 0);
  ASSERT_NO_FATAL_FAILURE(start_editor());
  // Its handlers are in place before the ports are listed; the listing
  // waits up to 2 s for the server.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  double took = 0;
  int status = 0;
  ASSERT_NO_FATAL_FAILURE(terminate_editor(took, status));
  RecordProperty("editor_exit_seconds", std::to_string(took));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read_text(editor_log());
}

}  // namespace
