/*
 * Checks incoming paths at once but imports them later from zero-delay timeouts. Dropped paths are
 * scheduled straight away, while a path from the command line waits until program_shown() finds
 * the device ready. Both callbacks take the stored paths out of the object and then choose between
 * the library and a direct import.
 */
#include "ui/File_Imports.h"

#include <filesystem>
#include <system_error>

#include "app/Context.h"
#include "app/Drop_Path.h"
#include "app/Scheduler.h"
#include "device/PXK.h"
#include "library/Library_Actions.h"
#include "model/Program_File.h"
#include "ui/Notice_Screen.h"

File_Imports::~File_Imports() {
  // The timeouts go from the scheduler they were added to, which may no
  // longer be the program's (tests swap it).
  if (timer_scheduler_) {
    // Both callbacks receive a raw pointer to this object, so a timeout left pending would run on
    // a destroyed one.
    timer_scheduler_->remove_timeout(import_dropped, this);
    timer_scheduler_->remove_timeout(import_named, this);
  }
}

void File_Imports::file_dropped(const std::string& text) {
  std::vector<std::string> paths;
  std::string error;
  if (!Drop_Path::take(text, paths, error)) {
    notices_.status(error);
    return;
  }
  // A second drop before the timeout runs replaces the first one's paths; a callback that finds
  // the list empty does nothing.
  dropped_paths_ = paths;
  if (!scheduler) return;
  timer_scheduler_ = scheduler;
  scheduler->add_timeout(0.0, import_dropped, this);
}

bool File_Imports::import_when_synchronised(const std::string& path, std::string& error) {
  std::error_code ec;
  // Made absolute now, so a later change of the working directory cannot redirect the delayed
  // import.
  const std::filesystem::path file = std::filesystem::absolute(path, ec);
  std::string why;
  if (ec || path.empty() || !std::filesystem::exists(file, ec)) {
    error = "*** File not found: " + path;
    why = "the file was not found";
  } else if (!std::filesystem::is_regular_file(file, ec) &&
             !std::filesystem::is_directory(file, ec)) {
    error = "*** Not a file: " + path;
    why = "this is not a file";
  } else {
    pending_import_ = file.string();
    return true;
  }
  // Said at start-up, before the status line is there to be read.
  notices_.show_notice("Nothing was imported: " + why + ":\n" + path);
  return false;
}

// Until all these conditions hold the path stays pending, and a later call tries again.
void File_Imports::program_shown() {
  if (pending_import_.empty() || !pxk || !pxk->names().synced() || !pxk->images().edit_buffer())
    return;
  if (!scheduler) return;
  named_import_ = pending_import_;
  // Emptied so that the next program shown does not import the same file again.
  pending_import_.clear();
  timer_scheduler_ = scheduler;
  scheduler->add_timeout(0.0, import_named, this);
}

void File_Imports::import_named(void* data) {
  auto* self = static_cast<File_Imports*>(data);
  const std::string path = std::move(self->named_import_);
  // A moved-from string has an unspecified value, so it is cleared explicitly.
  self->named_import_.clear();
  if (path.empty()) return;
  if (Library_Actions::goes_to_library({path}))
    self->to_library({path});
  else
    Library_Actions::import_named(path);
}

void File_Imports::to_library(std::vector<std::string> paths) {
  if (into_library)
    into_library(std::move(paths));
  else
    Library_Actions::import_and_report(paths);
}

void File_Imports::import_dropped(void* data) {
  auto* self = static_cast<File_Imports*>(data);
  const std::vector<std::string> paths = std::move(self->dropped_paths_);
  self->dropped_paths_.clear();
  if (paths.empty()) return;
  // Outside the library route just the first path is imported.
  if (Library_Actions::goes_to_library(paths))
    self->to_library(paths);
  else
    Program_File::import_file(paths.front());
}
