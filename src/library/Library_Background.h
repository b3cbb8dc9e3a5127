#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "library/Program_Library.h"

// How an import in the background is told to stop and shows how far it
// came. The counters and the stop are read and set from any thread; the
// rest belongs to the importing thread until finished is set.
struct Library_Import_Control {
  std::atomic<bool> stop{false};
  std::atomic<int> files{0};
  std::atomic<int> added{0};
  std::atomic<int> already_there{0};
  std::atomic<int> refused{0};
  std::atomic<bool> finished{false};
  std::function<void()> on_progress;
  // Sources added to entries the importing library does not hold (the
  // library's own, from before the import): their counts go up at the end.
  std::vector<int64_t> merged_elsewhere;
};

// The threads a library runs beside its own: the opening at start-up and
// an import. Each works on a library of its own (its own connection) and
// hands it over when done.
struct Library_Background {
  std::thread open_thread;
  std::unique_ptr<Program_Library> opened;
  std::atomic<bool> open_done{false};
  bool open_started = false;

  std::thread refresh_thread;
  std::unique_ptr<Program_Library> refreshed;
  std::atomic<bool> refresh_done{false};
  bool refresh_started = false;
  bool refresh_read = false;        // the refresher's outcome, once done
  int64_t refresh_version = 0;      // the library's data version when it started
  uint64_t refresh_generation = 0;  // and its generation

  std::thread import_thread;
  std::unique_ptr<Program_Library> importer;
  std::unique_ptr<Library_Import_Control> control;
  Program_Library::Import_Report report;
  bool import_started = false;

  ~Library_Background() {
    if (control) control->stop = true;
    if (import_thread.joinable()) import_thread.join();
    if (refresh_thread.joinable()) refresh_thread.join();
    if (open_thread.joinable()) open_thread.join();
  }
};
