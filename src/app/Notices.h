#pragma once

#include <string>

#include "app/Screen_Views.h"

// What the core shows of the notices and questions: the status line, alerts, messages, the notice
// that stays, questions. The window that shows it implements it; while none does, the core speaks
// to an instance that does nothing.
class Notices {
 public:
  virtual ~Notices() = default;

  // The status line shows a message for 1.5 s.
  virtual void status(const std::string& /*text*/) {}
  // An error the user must acknowledge.
  virtual void alert(const std::string& /*text*/) {}
  // A notice the user must acknowledge.
  virtual void message(const std::string& /*text*/) {}
  // A notice that stays on the screen, above the main window, until the
  // user closes it. Unlike message() nothing waits for it: a
  // synchronisation goes on underneath. A notice given while one is shown
  // is added to it.
  virtual void show_notice(const std::string& /*text*/) {}
  // A question with two or three buttons; returns the index of the button
  // chosen (0 for b0, the cautious one). b2 may be empty.
  virtual int choice(const std::string& /*question*/, const std::string& /*b0*/,
                     const std::string& /*b1*/, const std::string& /*b2*/) {
    return 0;
  }
  // Let the toolkit draw what is pending (used before slow work).
  virtual void flush() {}
};

inline constexpr Screen_Part<Notices, &Screen_Views::notices> notices{};
