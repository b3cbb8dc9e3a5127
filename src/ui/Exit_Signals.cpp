#include "ui/Exit_Signals.h"

#include <FL/Fl.H>

#include "ui/Exit_Actions.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#endif

namespace Exit_Signals {

#ifdef _WIN32

bool install() { return false; }

#else

namespace {

constexpr int caught[] = {SIGTERM, SIGINT, SIGHUP};
int pipe_fds[2] = {-1, -1};

void on_signal(int number) {
  // Only async-signal-safe calls: write(2), and errno put back as found.
  const int saved_errno = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // A full pipe already holds a request to leave; nothing is lost.
  (void)!write(pipe_fds[1], &byte, 1);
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
  quit_without_questions();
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
  struct sigaction action = {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool ok = true;
  for (int number : caught) ok = sigaction(number, &action, nullptr) == 0 && ok;
  return ok;
}

#endif

}  // namespace Exit_Signals
