#pragma once

#include <functional>

#include "midi/Gui_Wakeup.h"

// The transport's wake-up of the GUI thread, through the toolkit's event
// loop: wake() writes a byte into a pipe that the loop watches (Fl::add_fd),
// and the loop, woken, empties the pipe and runs the answer on the GUI
// thread. Writing to a pipe is one system call that neither blocks (the pipe
// does not block, and a full pipe is already readable) nor allocates.
// Where there is no such pipe (Windows), ready() is false and the transport
// keeps polling.
class Fl_Gui_Wakeup : public Gui_Wakeup {
 public:
  // Call on the GUI thread.
  explicit Fl_Gui_Wakeup(std::function<void()> answer);
  ~Fl_Gui_Wakeup() override;
  Fl_Gui_Wakeup(const Fl_Gui_Wakeup&) = delete;
  Fl_Gui_Wakeup& operator=(const Fl_Gui_Wakeup&) = delete;

  bool ready() const { return read_fd_ >= 0; }
  // Any thread.
  void wake() override;

 private:
  static void readable(int fd, void* data);

  std::function<void()> answer_;
  int read_fd_ = -1;
  int write_fd_ = -1;
};
