#pragma once

#include <memory>
#include <mutex>

#include "ui/Fl_Gui_Wakeup.h"

// The wake-up handed to work on another thread (the library's opening, an
// import) that may go on after the window that waits for it is gone: the
// window unhooks it first, and a late call then wakes nothing. Shared
// between the window and the work.
class Wake_Relay {
 public:
  explicit Wake_Relay(Fl_Gui_Wakeup* target) : target_(target) {}
  // Any thread.
  void wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (target_) target_->wake();
  }
  // The owner's thread, before the target goes.
  void unhook() {
    std::lock_guard<std::mutex> lock(mutex_);
    target_ = nullptr;
  }

 private:
  std::mutex mutex_;
  Fl_Gui_Wakeup* target_;
};
