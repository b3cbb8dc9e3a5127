#pragma once

// The tessaran-sim program run beside a test on the JACK server, its
// standard output kept in a log file. The simulator is asked to die with the
// test process (SIGTERM when its parent goes), so a test that crashes leaves
// no simulator behind holding ports on the server.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// The whole text of a file; empty when it cannot be read.
inline std::string read_text(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Index of the JACK port of client whose name ends in suffix, or -1.
inline int port_index(const std::vector<std::string>& names, const std::string& client,
                      const std::string& suffix) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& n = names[i];
    if (n.find("JACK: " + client) == 0 && n.size() > suffix.size() &&
        n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

class Sim_Process {
 public:
  Sim_Process() = default;
  Sim_Process(const Sim_Process&) = delete;
  Sim_Process& operator=(const Sim_Process&) = delete;
  ~Sim_Process() { stop(); }

  static std::string program() { return std::string(TESSARAN_BINARY_DIR) + "/tessaran-sim"; }
  static bool built() {
    struct stat st;
    return stat(program().c_str(), &st) == 0;
  }

  // Runs the simulator with args, its standard output going to log_path.
  // False when it could not be started (the program would not run).
  bool start(std::vector<std::string> args, const std::string& log_path) {
    if (pid_ > 0) return false;
    log_ = log_path;
    const std::string path = program();
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) return false;
    // The child writes errno here when it cannot run the program; a
    // successful exec closes it unwritten.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
      close(log);
      return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
      // Only async-signal-safe calls between fork and exec: the test process
      // may already run other threads.
      int err = 0;
      if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        err = errno;
      else if (getppid() != parent)  // the test ended before the request took hold
        _exit(127);
      else if (dup2(log, STDOUT_FILENO) < 0)
        err = errno;
      else {
        execv(path.c_str(), argv.data());
        err = errno;
      }
      (void)!write(report[1], &err, sizeof err);
      _exit(127);
    }
    close(log);
    close(report[1]);
    if (pid < 0) {
      close(report[0]);
      return false;
    }
    int err = 0;
    ssize_t n;
    do n = read(report[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n != 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      return false;
    }
    pid_ = pid;
    return true;
  }
  bool started() const { return pid_ > 0; }

  // Waits until the simulator's output contains text, or seconds have passed.
  bool wait_for(const std::string& text, double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (output().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }
  // What the simulator printed so far: its ports and, with --log, every message.
  std::string output() const { return log_.empty() ? std::string() : read_text(log_); }

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  // Asks the simulator to stop and waits at most seconds; one that has not
  // ended by then is killed. True when it ended by itself; took gets the
  // seconds from the request to its end.
  bool stop_within(double seconds, double& took) {
    took = 0.0;
    if (pid_ <= 0) return true;
    const auto start = std::chrono::steady_clock::now();
    kill(pid_, SIGTERM);
    int status = 0;
    bool ended = false;
    while (!(ended = waitpid(pid_, &status, WNOHANG) == pid_)) {
      took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (took > seconds) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    return ended;
  }

 private:
  pid_t pid_ = -1;
  std::string log_;
};
