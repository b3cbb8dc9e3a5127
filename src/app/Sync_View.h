#pragma once

#include <string>

#include "app/Screen_Views.h"

// What the core shows of the progress of a synchronisation: the "Synchronizing" window and the
// windows around it. The window that shows it implements it; while none does, the core speaks to
// an instance that does nothing.
class Sync_View {
 public:
  virtual ~Sync_View() = default;

  // The "Synchronizing" window ("Please wait. This may take a few
  // minutes.", a progress bar, "Cancel" and "Show log"): shown centred
  // horizontally over the main window, 80 pixels below its top; hidden at
  // the end of a synchronisation.
  virtual void show_sync_window() {}
  virtual void hide_sync_window() {}
  // Its progress bar: the label above it, its maximum and its value.
  virtual void set_sync_progress_label(const std::string& /*text*/) {}
  virtual void set_sync_progress_maximum(int /*maximum*/) {}
  virtual void set_sync_progress_value(int /*value*/) {}
  // The main window comes (back) to the front.
  virtual void show_main_window() {}
  // The "Sync log" window, showing the sync log.
  virtual void show_sync_log_window() {}
};

inline constexpr Screen_Part<Sync_View, &Screen_Views::sync_view> sync_view{};
