/*
 * Lets another thread get work done on the GUI thread. A byte from wake() makes FLTK's loop call
 * readable(), which drains the pipe and runs answer_. On Windows, or when no pipe could be made,
 * read_fd_ stays -1 and the answer is not run from here.
 */
#include "ui/Fl_Gui_Wakeup.h"

#include <FL/Fl.H>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#endif

#ifdef _WIN32

Fl_Gui_Wakeup::Fl_Gui_Wakeup(std::function<void()> answer) : answer_(std::move(answer)) {}
Fl_Gui_Wakeup::~Fl_Gui_Wakeup() = default;
void Fl_Gui_Wakeup::wake() {}
void Fl_Gui_Wakeup::readable(int, void*) {}

#else

namespace {

// Gives two non-blocking descriptors that a child program does not inherit after exec, or closes
// both and returns false.
bool make_pipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    const int flags = fcntl(fds[i], F_GETFL);
    if (flags < 0 || fcntl(fds[i], F_SETFL, flags | O_NONBLOCK) != 0 ||
        fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
  }
  return true;
}

}  // namespace

Fl_Gui_Wakeup::Fl_Gui_Wakeup(std::function<void()> answer) : answer_(std::move(answer)) {
  int fds[2];
  if (!make_pipe(fds)) {
    std::perror("tessaran: MIDI input pipe");
    return;
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  Fl::add_fd(read_fd_, FL_READ, readable, this);
}

Fl_Gui_Wakeup::~Fl_Gui_Wakeup() {
  if (read_fd_ < 0) return;
  // The loop must stop watching the descriptor before it is closed.
  Fl::remove_fd(read_fd_);
  close(read_fd_);
  close(write_fd_);
}

void Fl_Gui_Wakeup::wake() {
  const unsigned char byte = 1;
  (void)!write(write_fd_, &byte, 1);
}

void Fl_Gui_Wakeup::readable(int fd, void* data) {
  // Emptied before the answer runs: a wake-up from then on makes the pipe
  // readable again, so none is lost.
  unsigned char bytes[64];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
  auto* self = static_cast<Fl_Gui_Wakeup*>(data);
  if (self->answer_) self->answer_();
}

#endif
