// tessaran-sim as a separate program on a private JACK server, reached
// through the transport's RtMidi driver.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "midi/Rtmidi_Driver.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs tessaran-sim with its standard output on a pipe; stops it at the end.
class Sim_Process {
 public:
  explicit Sim_Process(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string path = TESSARAN_BINARY_DIR "/tessaran-sim";
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Sim_Process() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (out_ >= 0) close(out_);
  }
  bool started() const { return pid_ > 0; }

  // Reads its output until a line contains text, or the time is up.
  bool wait_for(const std::string& text, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      if (output_.find(text) != std::string::npos) return true;
      pollfd p{out_, POLLIN, 0};
      int ms = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      if (poll(&p, 1, ms < 0 ? 0 : ms) <= 0) continue;
      char buf[512];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return output_.find(text) != std::string::npos;
      output_.append(buf, static_cast<std::size_t>(n));
    }
    return output_.find(text) != std::string::npos;
  }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

int find_port(const std::vector<std::string>& names, const std::string& client,
              const std::string& suffix) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (n.find(client) != std::string::npos && n.size() >= suffix.size() &&
        n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

TEST(Sim_Jack, AnswersAnInquiryThroughARealMidiServer) {
  if (!std::getenv("JACK_DEFAULT_SERVER")) GTEST_SKIP() << "no private JACK server";
  const std::string client = "tsim-e2e-" + std::to_string(getpid());
  Sim_Process sim({"--system", "jack", "--client", client, "--device-id", "5", "--model", "15"});
  ASSERT_TRUE(sim.started());
  ASSERT_TRUE(sim.wait_for("ready", 10.0)) << sim.output();

  Rtmidi_Driver driver("tessaran-e2e", {"jack"});
  const int to_device = find_port(driver.output_names(), client, ":in");
  const int from_device = find_port(driver.input_names(), client, ":out");
  ASSERT_GE(to_device, 0);
  ASSERT_GE(from_device, 0);
  std::string error;
  auto in = driver.open_input(from_device, error);
  ASSERT_TRUE(in) << error;
  auto out = driver.open_output(to_device, error);
  ASSERT_TRUE(out) << error;

  const uint8_t inquiry[] = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  std::vector<uint8_t> reply;
  uint8_t buf[1024];
  std::size_t n = 0;
  // JACK connects the ports asynchronously; ask again until the answer comes.
  const auto end = Clock::now() + std::chrono::seconds(10);
  auto next_ask = Clock::now();
  while (Clock::now() < end && (reply.empty() || reply.back() != 0xF7)) {
    if (Clock::now() >= next_ask && reply.empty()) {
      ASSERT_TRUE(out->write(inquiry, sizeof inquiry, error)) << error;
      next_ask = Clock::now() + std::chrono::milliseconds(200);
    }
    while (in->read(buf, sizeof buf, n)) reply.insert(reply.end(), buf, buf + n);
    std::this_thread::yield();
  }
  const std::vector<uint8_t> expected_start = {0xF0, 0x7E, 0x05, 0x06, 0x02,
                                               0x18, 0x04, 0x04, 0x0F, 0x00};
  ASSERT_GE(reply.size(), 15u) << sim.output();
  EXPECT_EQ(std::vector<uint8_t>(reply.begin(), reply.begin() + 10), expected_start);
  EXPECT_EQ(reply[14], 0xF7);
}

}  // namespace
