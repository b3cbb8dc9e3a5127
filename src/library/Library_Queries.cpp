/*
 * Runs list queries away from the owner's thread and keeps just the newest one that waits. A
 * submitted job sits in waiting_, is moved out by the worker loop or by run_pending, and goes
 * through run, which leaves its rows in finished_ for take_result. The mutex guards these
 * hand-overs, while the atomic latest_ is read without it, so that a running query notices cheaply
 * that a newer ticket exists.
 */
#include "library/Library_Queries.h"

#include <algorithm>
#include <utility>

Library_Queries::Library_Queries(Mode mode) : mode_(mode) {
  if (mode_ == Mode::thread) worker_ = std::thread([this] { worker_main(); });
}

Library_Queries::~Library_Queries() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its wait condition and
    // going to sleep.
    stopping_ = true;
  }
  // A running query stops at its next check: it is no longer the newest.
  latest_.fetch_add(1, std::memory_order_acq_rel);
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Library_Queries::on_result(std::function<void()> callback) {
  on_result_ = std::move(callback);
}

void Library_Queries::on_check(std::function<void()> hook) { on_check_ = std::move(hook); }

uint64_t Library_Queries::submit(std::shared_ptr<const Library_Entries> entries,
                                 Library_Query query) {
  uint64_t ticket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ticket = latest_.load(std::memory_order_relaxed) + 1;
    waiting_ = Job{ticket, std::move(entries), std::move(query)};
    // Stored before the mutex is released: a worker that took the new job while latest_ still held
    // the old ticket could think itself overtaken and drop the query.
    latest_.store(ticket, std::memory_order_release);
  }
  wake_.notify_one();
  return ticket;
}

bool Library_Queries::take_result(Result& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!finished_ || finished_->ticket <= taken_) return false;
  out = std::move(*finished_);
  finished_.reset();
  taken_ = out.ticket;
  return true;
}

bool Library_Queries::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_ || waiting_.has_value();
}

void Library_Queries::run_pending() {
  for (;;) {
    Job job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!waiting_) return;
      job = std::move(*waiting_);
      waiting_.reset();
      // Set in the same locked step that empties waiting_, so busy() never sees a gap between the
      // two.
      running_ = true;
    }
    run(std::move(job));
  }
}

void Library_Queries::worker_main() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
      if (stopping_) return;
      job = std::move(*waiting_);
      waiting_.reset();
      running_ = true;
    }
    run(std::move(job));
  }
}

std::size_t Library_Queries::parts_for(std::size_t entries) const {
  if (mode_ == Mode::manual || entries < 2 * rows_per_part) return 1;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // With four cores, 50000 entries give 50000 / 16384 = 3 parts of 16667 rows each; the last range
  // ends at 50001, which run_rows cuts back to the size.
  return std::min({most_parts, cores, entries / rows_per_part});
}

void Library_Queries::run(Job job) {
  Result result;
  result.ticket = job.ticket;
  const auto overtaken = [&]() {
    if (on_check_) on_check_();
    return latest_.load(std::memory_order_acquire) != job.ticket;
  };
  bool whole = true;
  if (job.entries) {
    const Library_Entries& entries = *job.entries;
    const std::size_t parts = parts_for(entries.size());
    // A large library is read in parts side by side, each on a thread of
    // its own but the first: the rows come out in order all the same.
    const std::size_t per_part = (entries.size() + parts - 1) / parts;
    std::vector<std::vector<uint32_t>> found(parts);
    // One char per part, not vector<bool>, whose packed bits the helpers could not write at the
    // same time without a data race.
    std::vector<char> done(parts, 1);
    std::vector<std::thread> helpers;
    // Leaves out on_check_, so the hook is called on the thread executing run and not on the
    // helpers.
    const auto others_overtaken = [&]() {
      return latest_.load(std::memory_order_acquire) != job.ticket;
    };
    for (std::size_t k = 1; k < parts; ++k)
      helpers.emplace_back([&, k] {
        done[k] = Library_Matching::run_rows(entries, job.query, k * per_part, (k + 1) * per_part,
                                             found[k], others_overtaken);
      });
    done[0] = Library_Matching::run_rows(entries, job.query, 0, per_part, found[0], overtaken);
    for (std::thread& t : helpers) t.join();
    std::size_t total = 0;
    for (std::size_t k = 0; k < parts; ++k) {
      whole = whole && done[k];
      total += found[k].size();
    }
    result.rows = std::move(found[0]);
    result.rows.reserve(total);
    for (std::size_t k = 1; k < parts; ++k)
      result.rows.insert(result.rows.end(), found[k].begin(), found[k].end());
  }
  result.entries = std::move(job.entries);
  result.query = std::move(job.query);
  bool told = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    // An overtaken query's rows are incomplete: only whole results are
    // shown, and never one older than a result already finished.
    if (whole && (!finished_ || finished_->ticket < result.ticket)) {
      // A query overtaken after its last check still arrives here, so a result's ticket can be
      // below latest_ticket().
      finished_ = std::move(result);
      told = true;
    }
  }
  // Called after the mutex is released, so an owner woken by it can take the result at once.
  if (told && on_result_) on_result_();
}
