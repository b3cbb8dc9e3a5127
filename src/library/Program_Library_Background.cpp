// The program library's work beside its own thread: opening at start-up
// and importing, each on a thread and a connection of its own.

#include <utility>

#include "library/Library_Background.h"
#include "library/Program_Library.h"
#include "library/Sqlite_Db.h"

namespace {

// Runs opening, refreshing and importing on threads that each fill a separate Program_Library,
// leaving the owner's entries alone. A start method sets a started flag and launches the thread;
// the thread stores its done flag and then calls the callback, on that same thread. Nothing
// reaches the owner until the matching finish method sees the done flag, joins the thread and
// takes the result over. The wait methods only join, so the finish call is still needed after
// them.
void add_up(Program_Library::Import_Report& all, Program_Library::Import_Report&& r) {
  all.files += r.files;
  all.added += r.added;
  all.merged += r.merged;
  all.known += r.known;
  all.other_dumps += r.other_dumps;
  for (std::string& p : r.problems) all.problems.push_back(std::move(p));
  all.cancelled = all.cancelled || r.cancelled;
}

}  // namespace

bool Program_Library::start_open(const std::string& path, std::function<void()> on_ready) {
  // An unfinished import is refused because replacing background_ would discard its report and new
  // entries before finish_import() could take them.
  if (opening() || importing()) return false;
  // A refresh belongs to the file open until now.
  background_ = std::make_unique<Library_Background>();
  Library_Background& b = *background_;
  close();
  path_ = path;
  notice_.clear();
  error_.clear();
  ++generation_;
  b.open_started = true;
  b.open_done = false;
  b.opened = std::make_unique<Program_Library>();
  // The thread is given pointers into *background_ and not this, so that object has to stay in
  // place until the thread has ended.
  Program_Library* opened = b.opened.get();
  std::atomic<bool>* done = &b.open_done;
  b.open_thread = std::thread([opened, done, path, on_ready = std::move(on_ready)] {
    opened->open(path);
    // The release store pairs with the acquire load in finish_open(): once the flag reads true,
    // all that open() wrote is visible. It comes before on_ready, so a finish prompted by the
    // callback finds the flag set.
    done->store(true, std::memory_order_release);
    if (on_ready) on_ready();
  });
  return true;
}

bool Program_Library::opening() const { return background_ && background_->open_started; }

// Returns true for a failed opening too, since the flag is set whatever open() returned; callers
// ask is_open() afterwards.
bool Program_Library::finish_open() {
  if (!opening() || !background_->open_done.load(std::memory_order_acquire)) return false;
  Library_Background& b = *background_;
  if (b.open_thread.joinable()) b.open_thread.join();
  take_opened(*b.opened);
  b.opened.reset();
  b.open_started = false;
  ++generation_;
  add_held();
  return true;
}

// Must not be called from on_ready, which runs on the very thread being joined.
void Program_Library::wait_for_open() {
  if (opening() && background_->open_thread.joinable()) {
    background_->open_thread.join();
    background_->open_thread = std::thread();
  }
}

void Program_Library::add_held() {
  // The queue is moved out first, so the loop walks a vector of its own even if add() puts a
  // program into held_ again.
  std::vector<Held> held = std::move(held_);
  held_.clear();
  for (const Held& h : held) add(h.image.data(), h.image.size(), h.source);
}

bool Program_Library::start_refresh(std::function<void()> on_ready) {
  if (!is_open() || importing() || opening() || refreshing()) return false;
  // Taken before the read begins, so a change made during the read is not missed. If 7 is noted
  // here and another editor's write makes it 8, finish_refresh() stores 7 and the next call sees 8
  // and reads again.
  const int64_t version = db_->data_version();
  if (version == data_version_) return false;
  if (!background_) background_ = std::make_unique<Library_Background>();
  Library_Background& b = *background_;
  b.refresh_started = true;
  b.refresh_done = false;
  b.refresh_version = version;
  b.refresh_generation = generation_;
  b.refreshed = std::make_unique<Program_Library>();
  Program_Library* reader = b.refreshed.get();
  Library_Background* shared = &b;
  const std::string path = path_;
  b.refresh_thread = std::thread([reader, shared, path, on_ready = std::move(on_ready)] {
    shared->refresh_read = reader->read_for_refresh(path);
    shared->refresh_done.store(true, std::memory_order_release);
    if (on_ready) on_ready();
  });
  return true;
}

bool Program_Library::refreshing() const { return background_ && background_->refresh_started; }

void Program_Library::wait_for_refresh() {
  if (refreshing() && background_->refresh_thread.joinable()) {
    background_->refresh_thread.join();
    background_->refresh_thread = std::thread();
  }
}

// False can mean unfinished or finished and dropped; refreshing() stays true only in the first
// case.
bool Program_Library::finish_refresh() {
  if (!refreshing() || !background_->refresh_done.load(std::memory_order_acquire)) return false;
  Library_Background& b = *background_;
  if (b.refresh_thread.joinable()) b.refresh_thread.join();
  b.refresh_started = false;
  std::unique_ptr<Program_Library> reader = std::move(b.refreshed);
  // What this library changed meanwhile may be missing from what was read.
  if (!b.refresh_read || generation_ != b.refresh_generation) {
    if (!b.refresh_read) error_ = "The program library could not be read: " + reader->error_;
    // data_version_ keeps its old value, so the next start_refresh() still sees a difference and
    // tries again.
    return false;
  }
  entries_.take(reader->entries_);
  data_version_ = b.refresh_version;
  ++generation_;
  return true;
}

bool Program_Library::start_import(std::vector<std::string> paths,
                                   std::function<void()> on_progress) {
  if (!is_open() || importing() || refreshing()) return false;
  if (!background_) background_ = std::make_unique<Library_Background>();
  Library_Background& b = *background_;
  b.import_started = true;
  b.report = Import_Report();
  b.control = std::make_unique<Library_Import_Control>();
  b.control->on_progress = std::move(on_progress);
  b.importer = std::make_unique<Program_Library>();
  b.importer->control_ = b.control.get();
  Program_Library* importer = b.importer.get();
  Library_Import_Control* control = b.control.get();
  Import_Report* report = &b.report;
  const std::string path = path_;
  b.import_thread = std::thread([importer, control, report, path, paths = std::move(paths)] {
    if (!importer->open_for_import(path)) {
      report->problems.push_back(importer->error().empty()
                                     ? "The program library could not be opened."
                                     : importer->error());
    } else {
      for (const std::string& p : paths) {
        // This look falls between paths; import_one() also looks between files and inside large
        // ones, and its cancelled mark arrives through add_up().
        if (control->stop) {
          report->cancelled = true;
          break;
        }
        Import_Report r;
        importer->import_one(p, r);
        add_up(*report, std::move(r));
      }
    }
    // Reached after a failed open and a cancelled run as well, so finish_import() can always
    // collect the report.
    control->finished.store(true, std::memory_order_release);
    if (control->on_progress) control->on_progress();
  });
  return true;
}

// Reads the counters in control, because the import thread is still writing the report. They count
// programs as files are read, before the commit, so they can run ahead of the final report.
Program_Library::Import_Progress Program_Library::import_progress() const {
  Import_Progress p;
  if (!background_ || !background_->control) return p;
  const Library_Import_Control& c = *background_->control;
  p.files = c.files;
  p.added = c.added;
  p.already_there = c.already_there;
  p.refused = c.refused;
  p.finished = c.finished.load(std::memory_order_acquire);
  return p;
}

// Only raises a flag. Files already read in the current batch are still committed, a file stopped
// midway is rolled back, and finish_import() is still due.
void Program_Library::cancel_import() {
  if (background_ && background_->control) background_->control->stop = true;
}

bool Program_Library::importing() const { return background_ && background_->import_started; }

// Does not ask the import to stop: without cancel_import() first, it blocks until every path is
// done.
void Program_Library::wait_for_import() {
  if (importing() && background_->import_thread.joinable()) {
    background_->import_thread.join();
    background_->import_thread = std::thread();
  }
}

Program_Library::Import_Report Program_Library::finish_import() {
  if (!importing() || !background_->control->finished.load(std::memory_order_acquire))
    return Import_Report();
  Library_Background& b = *background_;
  if (b.import_thread.joinable()) b.import_thread.join();
  Program_Library& im = *b.importer;
  // The importer's new entries, oldest first, after ours.
  for (std::size_t row = im.entries_.size(); row-- > 0;) {
    const Entry& e = im.entries_[row];
    Library_Entries::Fields f;
    f.id = e.id;
    f.name = e.name();
    f.roms = e.roms();
    f.favourite = e.favourite;
    f.added = e.added();
    f.first_from = e.first_from();
    f.source_count = e.source_count;
    entries_.add(f);
  }
  // An id listed twice raises source_count by two; an id without an entry here is skipped.
  for (int64_t id : b.control->merged_elsewhere)
    if (Entry* e = entries_.writable(id)) ++e->source_count;
  if (!im.error_.empty()) error_ = im.error_;
  Import_Report report = std::move(b.report);
  // The importer goes before the control, since its control_ points there.
  b.importer.reset();
  b.control.reset();
  b.import_started = false;
  // What the import wrote is in memory now; it is no other editor's change.
  if (is_open()) data_version_ = db_->data_version();
  ++generation_;
  add_held();
  return report;
}
