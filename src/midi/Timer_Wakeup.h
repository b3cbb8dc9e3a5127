#pragma once

#include <chrono>

#if defined(__linux__) && !defined(TESSARAN_PORTABLE_TIMER)
#define TESSARAN_POSIX_TIMER 1
#include <semaphore.h>
#include <time.h>
#else
#include <condition_variable>
#include <mutex>
#endif

// What the MIDI timer thread sleeps on: its 1 ms period while there is
// traffic, and a wake-up that anything with work for it posts while it idles.
// On Linux a semaphore (posting is safe from a driver's real-time thread) and
// absolute monotonic sleeps; elsewhere the standard library's equivalents.
class Timer_Wakeup {
 public:
  Timer_Wakeup();
  ~Timer_Wakeup();
  Timer_Wakeup(const Timer_Wakeup&) = delete;
  Timer_Wakeup& operator=(const Timer_Wakeup&) = delete;

  // Any thread.
  void post();
  // Returns when posted or after timeout_ms.
  void wait(long timeout_ms);

  // The periodic schedule: restart() counts periods from now; sleep_period()
  // sleeps until the next period is due; catch_up() restarts the count when
  // more than max_behind periods late (after a stall, instead of racing).
  void restart();
  void sleep_period(long period_ns);
  void catch_up(long period_ns, long max_behind);

 private:
#ifdef TESSARAN_POSIX_TIMER
  sem_t semaphore_;
  timespec next_{};
#else
  std::mutex mutex_;
  std::condition_variable posted_cv_;
  bool posted_ = false;
  std::chrono::steady_clock::time_point next_;
#endif
};
