#include "ui/Exit_Signals.h"

#include <FL/Fl.H>

#include "ui/Exit_Actions.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

namespace Exit_Signals {

#ifdef _WIN32

bool install() { return false; }
void start_exit_deadline() {}
void stop_exit_deadline() {}
void settings_saved() {}

#else

namespace {

// These stay at file scope, not on the owner of the process objects: a
// signal handler cannot safely reach the owner, so what the handlers read
// and write lives here.
constexpr int caught[] = {SIGTERM, SIGINT, SIGHUP};
int pipe_fds[2] = {-1, -1};
volatile sig_atomic_t installed = 0;
volatile sig_atomic_t deadline_running = 0;
volatile sig_atomic_t saved = 0;

// Signal handlers and the GUI thread alike may call these; setitimer(2) is
// a plain system call.
void arm_deadline() {
  if (!installed || deadline_running) return;
  deadline_running = 1;
  itimerval timer = {};
  const long whole = static_cast<long>(exit_bound_seconds);
  timer.it_value.tv_sec = whole;
  timer.it_value.tv_usec = static_cast<long>((exit_bound_seconds - whole) * 1e6);
  setitimer(ITIMER_REAL, &timer, nullptr);
}

void disarm_deadline() {
  if (!installed) return;
  itimerval timer = {};
  setitimer(ITIMER_REAL, &timer, nullptr);
  deadline_running = 0;
}

void on_deadline(int) {
  static const char unsaved[] =
      "tessaran: the exit did not finish in time (the MIDI system does not answer); ending now "
      "without saving the settings.\n";
  static const char closing[] =
      "tessaran: the MIDI system did not close its ports in time; ending now without waiting "
      "for it.\n";
  if (saved)
    (void)!write(STDERR_FILENO, closing, sizeof closing - 1);
  else
    (void)!write(STDERR_FILENO, unsaved, sizeof unsaved - 1);
  _exit(0);
}

void on_signal(int number) {
  // Only async-signal-safe calls: write(2), setitimer(2), and errno put back
  // as found.
  const int saved_errno = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // A full pipe already holds a request to leave; nothing is lost.
  (void)!write(pipe_fds[1], &byte, 1);
  arm_deadline();
  errno = saved_errno;
}

void on_pipe_readable(FL_SOCKET fd, void*) {
  unsigned char bytes[16];
  ssize_t n;
  bool signalled = false;
  while ((n = read(fd, bytes, sizeof bytes)) > 0) signalled = true;
  if (!signalled) return;
  // Once is enough: the exit action ends the process.
  Fl::remove_fd(fd);
  quit_on_signal();
}

bool make_pipe() {
  if (pipe(pipe_fds) != 0) return false;
  for (int fd : pipe_fds) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0 ||
        fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
      return false;
  }
  return true;
}

}  // namespace

bool install() {
  if (pipe_fds[0] >= 0) return true;
  if (!make_pipe()) {
    std::perror("tessaran: signal pipe");
    for (int& fd : pipe_fds)
      if (fd >= 0) {
        close(fd);
        fd = -1;
      }
    return false;
  }
  Fl::add_fd(pipe_fds[0], FL_READ, on_pipe_readable);
  struct sigaction deadline = {};
  deadline.sa_handler = on_deadline;
  sigemptyset(&deadline.sa_mask);
  bool ok = sigaction(SIGALRM, &deadline, nullptr) == 0;
  installed = ok ? 1 : 0;
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : caught) ok = sigaction(number, &action, nullptr) == 0 && ok;
  return ok;
}

void start_exit_deadline() { arm_deadline(); }
void stop_exit_deadline() { disarm_deadline(); }
void settings_saved() { saved = 1; }

#endif

}  // namespace Exit_Signals
