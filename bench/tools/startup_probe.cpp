// Start-up of the program as a user sees it: from exec to the main window
// mapped on the display, and the resident memory at that moment.
//   startup_probe <runs> <program> [arguments...]
// Prints one line per run and the medians. Needs an X display (DISPLAY).

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

long resident_kb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmRSS:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

bool is_program_window(Display* d, Window w) {
  char* name = nullptr;
  bool found = XFetchName(d, w, &name) && name && std::strcmp(name, "tessaran") == 0;
  if (name) XFree(name);
  return found;
}

// Waits for a top-level window named "tessaran" to be mapped; seconds or -1.
double wait_mapped(Display* d, std::chrono::steady_clock::time_point start, double limit) {
  const Window root = DefaultRootWindow(d);
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify) {
        // The window manager may reparent; without one the window is a child of root.
        if (is_program_window(d, e.xmap.window)) {
          return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
      }
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed > limit) return -1;
    (void)root;
    usleep(200);
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup_probe <runs> <program> [arguments...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "startup_probe: no display\n");
    return 2;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, True);
  std::vector<double> seconds, megabytes;
  for (int run = 0; run < runs; ++run) {
    XSync(d, True);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
      std::perror("posix_spawn");
      return 1;
    }
    const double t = wait_mapped(d, start, 10.0);
    usleep(100 * 1000);  // let it settle: the memory once the window is up
    const long kb = resident_kb(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (t < 0) {
      std::fprintf(stderr, "run %d: no window within 10 s\n", run + 1);
      return 1;
    }
    seconds.push_back(t);
    megabytes.push_back(kb / 1024.0);
    std::printf("run %d: mapped after %.3f s, resident %.1f MB\n", run + 1, t, kb / 1024.0);
  }
  std::printf("median: mapped after %.3f s, resident %.1f MB\n", median(seconds),
              median(megabytes));
  XCloseDisplay(d);
  return 0;
}
