#pragma once

#include <string>

#include "app/Screen_Views.h"

// What the core shows of whole-device transfers and the program library: the progress window, the
// file choosers, the "Library" window. The window that shows it implements it; while none does,
// the core speaks to an instance that does nothing.
class Transfer_View {
 public:
  virtual ~Transfer_View() = default;

  // The progress window of a long transfer: the first call opens it, later
  // ones update the item being worked on and the count done of total.
  virtual void show_progress(const std::string& /*title*/, const std::string& /*item*/,
                             int /*done*/, int /*total*/) {}
  virtual void hide_progress() {}
  // True once the user pressed the progress window's Cancel since it opened;
  // the transfer looks between items.
  virtual bool progress_cancelled() { return false; }
  // A file for the user to name (suggested: the full path proposed) or to
  // choose (in directory, of the .syx kind); empty when the user cancelled.
  // A file named for saving that exists already has been confirmed for
  // overwriting by the chooser.
  virtual std::string choose_save_file(const std::string& /*title*/,
                                       const std::string& /*suggested*/) {
    return {};
  }
  // The "Library" window comes up (or to the front) and shows the library
  // as it is now.
  virtual void show_library_window() {}
  virtual std::string choose_open_file(const std::string& /*title*/,
                                       const std::string& /*directory*/) {
    return {};
  }
  // A folder for the user to choose (starting in directory); empty when the
  // user cancelled.
  virtual std::string choose_folder(const std::string& /*title*/,
                                    const std::string& /*directory*/) {
    return {};
  }
};

inline constexpr Screen_Part<Transfer_View, &Screen_Views::transfer_view> transfer_view{};
