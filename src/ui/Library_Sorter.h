#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "library/Library_Entries.h"

// The Library window's list sorted by a column on a thread of its own: a
// quarter of a million names take longer to sort than a keystroke may keep
// the GUI thread. The newest request wins: one still waiting is replaced,
// and the order of one overtaken while it ran is dropped.
//
// Threads: submit, take and the destructor on the GUI thread; on_ready on
// the worker, where it must only wake the GUI thread. With Mode::manual
// there is no thread: run_pending sorts on the calling thread.
class Library_Sorter {
 public:
  enum class Mode { thread, manual };
  struct Order {
    std::shared_ptr<const Library_Entries> entries;
    int column = -1;
    bool ascending = true;
    std::vector<uint32_t> rows;  // every row of entries, in the column's order
  };

  Library_Sorter(Mode mode, std::function<void()> on_ready);
  ~Library_Sorter();
  Library_Sorter(const Library_Sorter&) = delete;
  Library_Sorter& operator=(const Library_Sorter&) = delete;

  // The rows of entries in the order of column (a Library_List::Column).
  void submit(std::shared_ptr<const Library_Entries> entries, int column, bool ascending);
  // The newest request's order once it is ready; false until then.
  bool take(Order& out);
  void run_pending();

 private:
  void worker_main();
  void run(Order job, uint64_t ticket);

  const Mode mode_;
  const std::function<void()> on_ready_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Order> waiting_;   // guarded by mutex_
  std::optional<Order> finished_;  // guarded by mutex_
  uint64_t latest_ = 0;            // guarded by mutex_
  bool stopping_ = false;          // guarded by mutex_
  std::thread worker_;
};
