#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "library/Library_Entries.h"
#include "library/Library_Query.h"

// The library's queries, run on a thread of their own so that typing in a
// filter never waits for the list: the newest query wins. A query submitted
// while another runs makes that one stop at its next check (every few
// thousand entries); one still waiting is dropped unrun.
//
// Threads: submit, take_result and the destructor on the owner's thread
// (the GUI thread); the result callback on the worker thread, where it must
// only wake the owner (it must not block, nor call back in here but for
// latest_ticket). With Mode::manual there is no thread: run_pending runs
// what waits on the calling thread, so that tests decide every step.
class Library_Queries {
 public:
  enum class Mode { thread, manual };
  struct Result {
    uint64_t ticket = 0;
    // The entries the rows count in (rows newest first, as the snapshot
    // counts them); they stay as they were when the query was submitted.
    std::shared_ptr<const Library_Entries> entries;
    std::vector<uint32_t> rows;
    Library_Query query;
  };

  explicit Library_Queries(Mode mode = Mode::thread);
  ~Library_Queries();
  Library_Queries(const Library_Queries&) = delete;
  Library_Queries& operator=(const Library_Queries&) = delete;

  // Called on the worker thread whenever a result is ready to be taken.
  // Set before the first submit.
  void on_result(std::function<void()> callback);
  // Called at every check a running query makes, on the thread running it
  // (a test's way to submit in the middle of a query).
  void on_check(std::function<void()> hook);

  // The query over entries; its ticket (tickets grow with every submit).
  uint64_t submit(std::shared_ptr<const Library_Entries> entries, Library_Query query);
  // The newest finished result newer than the one taken last; false when
  // there is none. Older finished results are dropped.
  bool take_result(Result& out);
  // The ticket of the newest query submitted.
  uint64_t latest_ticket() const { return latest_.load(std::memory_order_acquire); }
  // True while a submitted query is not finished yet (running or waiting).
  bool busy() const;

  // Mode::manual: runs the waiting query (and any submitted while it runs)
  // on the calling thread.
  void run_pending();

 private:
  struct Job {
    uint64_t ticket = 0;
    std::shared_ptr<const Library_Entries> entries;
    Library_Query query;
  };
  // Libraries of more than this many entries are read in parts, by as
  // many threads as there are cores, at most most_parts.
  static constexpr std::size_t rows_per_part = 16384;
  static constexpr std::size_t most_parts = 4;
  std::size_t parts_for(std::size_t entries) const;
  void worker_main();
  void run(Job job);

  const Mode mode_;
  std::function<void()> on_result_;
  std::function<void()> on_check_;
  std::atomic<uint64_t> latest_{0};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> waiting_;      // guarded by mutex_
  std::optional<Result> finished_;  // guarded by mutex_
  uint64_t taken_ = 0;              // owner's thread only
  bool running_ = false;            // guarded by mutex_
  bool stopping_ = false;           // guarded by mutex_
  std::thread worker_;
};
