#include "midi/Timer_Wakeup.h"

#include <cerrno>
#include <thread>

#ifdef TESSARAN_POSIX_TIMER

namespace {
constexpr long second_ns = 1000000000L;
}

Timer_Wakeup::Timer_Wakeup() { sem_init(&semaphore_, 0, 0); }
Timer_Wakeup::~Timer_Wakeup() { sem_destroy(&semaphore_); }

void Timer_Wakeup::post() { sem_post(&semaphore_); }

void Timer_Wakeup::wait(long timeout_ms) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += timeout_ms / 1000;
  deadline.tv_nsec += (timeout_ms % 1000) * 1000000L;
  deadline.tv_sec += deadline.tv_nsec / second_ns;
  deadline.tv_nsec %= second_ns;
  while (sem_clockwait(&semaphore_, CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR) {
  }
}

void Timer_Wakeup::restart() { clock_gettime(CLOCK_MONOTONIC, &next_); }

void Timer_Wakeup::sleep_period(long period_ns) {
  // One absolute sleep per period: while there is traffic the timer wakes a
  // thousand times a second, so each wake-up should cost one system call.
  next_.tv_nsec += period_ns;
  if (next_.tv_nsec >= second_ns) {
    next_.tv_nsec -= second_ns;
    ++next_.tv_sec;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next_, nullptr) == EINTR) {
  }
}

void Timer_Wakeup::catch_up(long period_ns, long max_behind) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  long behind_ns = (now.tv_sec - next_.tv_sec) * second_ns + (now.tv_nsec - next_.tv_nsec);
  if (behind_ns > max_behind * period_ns) next_ = now;
}

#else

// Posting takes a short lock here; on these systems a driver's input thread
// is not held to real-time rules by this program.
Timer_Wakeup::Timer_Wakeup() = default;
Timer_Wakeup::~Timer_Wakeup() = default;

void Timer_Wakeup::post() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_ = true;
  }
  posted_cv_.notify_one();
}

void Timer_Wakeup::wait(long timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  posted_cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return posted_; });
  posted_ = false;
}

void Timer_Wakeup::restart() { next_ = std::chrono::steady_clock::now(); }

void Timer_Wakeup::sleep_period(long period_ns) {
  next_ += std::chrono::nanoseconds(period_ns);
  std::this_thread::sleep_until(next_);
}

void Timer_Wakeup::catch_up(long period_ns, long max_behind) {
  auto now = std::chrono::steady_clock::now();
  if (now - next_ > std::chrono::nanoseconds(max_behind * period_ns)) next_ = now;
}

#endif
