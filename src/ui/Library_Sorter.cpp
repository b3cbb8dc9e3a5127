/*
 * Sorts on a worker thread, or in run_pending on the caller's, with room for one waiting request
 * and one finished order. submit fills waiting_ and raises latest_; the job is taken together with
 * that number, sorted without the lock, and put in finished_ only if the number is still the
 * newest. take hands it out once.
 */
#include "ui/Library_Sorter.h"

#include <utility>

#include "ui/Library_Rows.h"

Library_Sorter::Library_Sorter(Mode mode, std::function<void()> on_ready)
    : mode_(mode), on_ready_(std::move(on_ready)) {
  if (mode_ == Mode::thread) worker_ = std::thread([this] { worker_main(); });
}

Library_Sorter::~Library_Sorter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its wait condition and
    // going to sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Library_Sorter::submit(std::shared_ptr<const Library_Entries> entries, int column,
                            bool ascending) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Order job;
    job.entries = std::move(entries);
    job.column = column;
    job.ascending = ascending;
    waiting_ = std::move(job);
    ++latest_;
    finished_.reset();  // for an older request
  }
  wake_.notify_one();
}

bool Library_Sorter::take(Order& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!finished_) return false;
  out = std::move(*finished_);
  finished_.reset();
  return true;
}

void Library_Sorter::run_pending() {
  for (;;) {
    Order job;
    uint64_t ticket;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!waiting_) return;
      job = std::move(*waiting_);
      waiting_.reset();
      ticket = latest_;
    }
    run(std::move(job), ticket);
  }
}

void Library_Sorter::worker_main() {
  for (;;) {
    Order job;
    uint64_t ticket;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
      if (stopping_) return;
      job = std::move(*waiting_);
      waiting_.reset();
      ticket = latest_;
    }
    run(std::move(job), ticket);
  }
}

void Library_Sorter::run(Order job, uint64_t ticket) {
  if (job.entries) job.rows = Library_Rows::sorted_order(*job.entries, job.column, job.ascending);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ticket != latest_ || stopping_) return;  // overtaken while it ran
    finished_ = std::move(job);
  }
  // The mutex is released by now, so the callback may itself call take or submit.
  if (on_ready_) on_ready_();
}
