#pragma once

#include "app/Screen_Views.h"

// What the core shows of the logs' windows and the byte traces. The window that shows it
// implements it; while none does, the core speaks to an instance that does nothing.
class Log_View {
 public:
  virtual ~Log_View() = default;

  // The message log changed: put its cursor at the end and, when scroll is
  // true (scroll lock off), scroll the view to show it.
  virtual void message_log_show_end(bool /*scroll*/) {}
  // The sync log changed: move its view to the end.
  virtual void sync_log_show_end() {}
  // A byte-trace display has new samples to draw (direction 1 incoming SysEx,
  // 0 outgoing).
  virtual void redraw_scope(int /*direction*/) {}
};

inline constexpr Screen_Part<Log_View, &Screen_Views::log_view> log_view{};
