#pragma once

// The program started as a process of its own for a test, and its main
// window found on the display by its title.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>  // NOLINT

// Windows of tests running side by side come and go while the tree is
// walked: an error about one that has just gone is no failure of this test.
inline int ignore_x_error(Display*, XErrorEvent*) { return 0; }

inline Window find_window(Display* display, Window root, const std::string& title) {
  Window parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
    if (!found) found = find_window(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

// Ends a test that takes far longer than it may: the started program is
// killed so that it does not outlive the test, and the test process leaves
// with a message instead of waiting for the runner's time-out.
class Program_Watchdog {
 public:
  explicit Program_Watchdog(int seconds) : seconds_(seconds), thread_([this] { watch(); }) {}
  ~Program_Watchdog() {
    done_ = true;
    thread_.join();
  }
  Program_Watchdog(const Program_Watchdog&) = delete;
  Program_Watchdog& operator=(const Program_Watchdog&) = delete;
  // The program now running (0: none).
  void watch_program(pid_t pid) { pid_ = pid; }

 private:
  void watch() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds_);
    while (!done_) {
      if (std::chrono::steady_clock::now() > end) {
        const pid_t pid = pid_;
        if (pid > 0) kill(pid, SIGKILL);
        std::fprintf(stderr, "the test did not finish within %d s\n", seconds_);
        _exit(1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  int seconds_;
  std::atomic<bool> done_{false};
  std::atomic<pid_t> pid_{0};
  std::thread thread_;
};
