#pragma once

// Deferred work on the GUI thread. The program uses the toolkit's timeouts;
// tests use Manual_Clock, which they advance by hand, so nothing ever sleeps.
// The semantics follow the toolkit's: a handler runs once per registration;
// repeat_timeout called from inside a running handler schedules relative to
// the moment that handler was due, so periodic work does not drift.

using Timeout_Handler = void (*)(void* data);

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual void add_timeout(double seconds, Timeout_Handler handler, void* data) = 0;
  virtual void repeat_timeout(double seconds, Timeout_Handler handler, void* data) = 0;
  // Removes every registration of handler with data (any data when data is null).
  virtual void remove_timeout(Timeout_Handler handler, void* data = nullptr) = 0;
  virtual bool has_timeout(Timeout_Handler handler, void* data = nullptr) = 0;
  // Seconds since some fixed start; monotonic.
  virtual double now() = 0;
};
