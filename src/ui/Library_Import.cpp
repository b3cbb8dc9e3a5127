/*
 * Runs an import into the program library in the background and shows how far it has come. start()
 * hands the paths to the library, whose thread does no more here than call the test hook and wake
 * the GUI thread. There take_progress() reads the counts and, once the import is finished, calls
 * finish() to report it. library_ is set exactly while an import of this object runs, and guards
 * the steps that need one.
 */
#include "ui/Library_Import.h"

#include "app/Notices.h"
#include "app/Scheduler.h"
#include "app/Transfer_View.h"
#include "library/Library_Actions.h"
#include "ui/Fl_Gui_Wakeup.h"
#include "ui/Progress_Window.h"
#include "ui/Wake_Relay.h"

namespace {

std::string count_of(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void say(const std::string& text) {
  if (notices) notices->status(text);
}

}  // namespace

// The relay takes the raw pointer of the wake-up, so wakeup_ must be declared before relay_ in the
// class.
Library_Import::Library_Import()
    : progress_(std::make_unique<Progress_Window>()),
      wakeup_(std::make_unique<Fl_Gui_Wakeup>([this] { take_progress(); })),
      relay_(std::make_shared<Wake_Relay>(wakeup_.get())) {
  progress_->on_cancel = [this] {
    // Cancelling is a request: the import ends later, when take_progress() sees it finished.
    // cancel_sent_ keeps the request from being sent twice.
    if (library_ && !cancel_sent_) library_->cancel_import();
    cancel_sent_ = true;
  };
}

Library_Import::~Library_Import() {
  if (polling_) polling_->remove_timeout(poll, this);
  // An import still running may call after this is gone (the library ends
  // it when it closes).
  relay_->unhook();
}

bool Library_Import::start(std::vector<std::string> paths) {
  Program_Library* library = Library_Actions::open_library();
  if (!library) {
    say("*** No program library: nothing was imported.");
    return false;
  }
  // The second test catches an import that was started on the library by other means than this
  // object.
  if (library_ || library->importing()) {
    say("*** An import into the library is still running: nothing more was imported.");
    return false;
  }
  // The lambda holds copies and not this: the shared relay stays valid on the import's thread even
  // after this object is destroyed.
  std::shared_ptr<Wake_Relay> relay = relay_;
  std::function<void()> hook = on_background_progress;
  // On the import's thread: only the wake-up.
  auto progressed = [relay, hook] {
    if (hook) hook();
    relay->wake();
  };
  if (!library->start_import(std::move(paths), progressed)) {
    say("*** Nothing was imported: " +
        (library->error().empty() ? std::string("the library is busy.") : library->error()));
    return false;
  }
  // A wake-up sent before this line is not lost: its answer runs on the GUI thread, which is still
  // busy here.
  library_ = library;
  cancel_sent_ = false;
  progress_->show_count(title, progress_text({}), "Starting");
  // Without a wake-up (no pipe on this system) the window looks by itself.
  if (!wakeup_->ready() && scheduler) {
    // The scheduler is remembered so that the timeout is repeated and removed on the one it was
    // added to.
    polling_ = scheduler;
    scheduler->add_timeout(poll_seconds, poll, this);
  }
  return true;
}

void Library_Import::poll(void* data) {
  auto* self = static_cast<Library_Import*>(data);
  self->take_progress();
  // take_progress() may have ended the import; library_ is then null and the polling stops.
  if (self->library_ && self->polling_) self->polling_->repeat_timeout(poll_seconds, poll, self);
}

std::string Library_Import::progress_text(const Program_Library::Import_Progress& p) {
  // With 1 added, 2 already there and none refused: "1 program added, 2 already there, 0 refused".
  return count_of(p.added, "program", "programs") + " added, " + std::to_string(p.already_there) +
         " already there, " + std::to_string(p.refused) + " refused";
}

std::string Library_Import::end_text(const Program_Library::Import_Report& report) {
  const std::string summary = Library_Actions::summary(report);
  return report.cancelled ? "Import cancelled. " + summary : summary;
}

void Library_Import::take_progress() {
  // A wake-up can still arrive after the import was finished and reported.
  if (!library_) return;
  if (progress_->cancelled() && !cancel_sent_) {
    library_->cancel_import();
    cancel_sent_ = true;
  }
  const Program_Library::Import_Progress p = library_->import_progress();
  if (p.finished) {
    finish();
    return;
  }
  progress_->show_count(title, progress_text(p), count_of(p.files, "file read", "files read"));
}

void Library_Import::finish() {
  Program_Library* library = library_;
  // Cleared before the calls below, so that a take_progress() run from within them returns at
  // once, and on_finished finds running() false and may start the next import.
  library_ = nullptr;
  progress_->hide();
  const Program_Library::Import_Report report = library->finish_import();
  if (transfer_view) transfer_view->show_library_window();
  say(end_text(report));
  if (!report.problems.empty() && notices) notices->message(Library_Actions::details(report));
  if (on_finished) on_finished();
}
