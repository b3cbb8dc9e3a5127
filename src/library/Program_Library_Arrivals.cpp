// The program library in the running program: opened at start-up, keeping
// every program the editor sees.

#include <cstdio>
#include <string>
#include <utility>

#include "app/Context.h"
#include "app/Notices.h"
#include "library/Program_Library.h"

namespace {

// Routes programs the process receives into one Program_Library. keep_program_arrivals() records
// the library as keeper and installs keep_arrival() as receiver, which looks the keeper up again
// through Process::current() on each arrival. A start in the foreground settles at once in
// library_started(); a start in the background installs the receiver first and settles when
// finish_program_library() finds the opening over.
void keep_arrival(const uint8_t* image, std::size_t length, Program_Origin origin,
                  const std::string& where) {
  Process* process = Process::current();
  Program_Library* keeper = process ? process->arrivals().keeper : nullptr;
  if (!keeper || (!keeper->is_open() && !keeper->opening())) return;
  Program_Library::Source source;
  source.origin = origin;
  source.where = where;
  // A zero from add() with no error text is passed over in silence; only a zero with a text goes
  // on to the message.
  if (keeper->add(image, length, source) != 0 || keeper->error().empty()) return;
  // Once per run: a library that cannot be written (a full disk) would
  // otherwise speak up for every program.
  if (process->arrivals().failure_told) return;
  process->arrivals().failure_told = true;
  std::fprintf(stderr, "tessaran: %s\n", keeper->error().c_str());
  if (notices) notices->status("*** The program library could not be written.");
}

}  // namespace

void keep_program_arrivals(Program_Library* library) {
  Process* process = Process::current();
  if (!process) return;
  // Replaces the whole record, so failure_told starts as false again for each library installed.
  process->arrivals() = Arrival_Keeping{library, false};
  process->set_program_receiver(library ? keep_arrival : nullptr);
}

namespace {

bool library_started(Program_Library& library, bool opened) {
  Process* process = Process::current();
  if (opened) {
    if (process) process->set_program_library(&library);
    keep_program_arrivals(&library);
    return true;
  }
  if (process) process->set_program_library(nullptr);
  // A background start installed the receiver before the outcome was known; a failed opening
  // removes it here.
  keep_program_arrivals(nullptr);
  std::fprintf(stderr, "tessaran: %s\n", library.error().c_str());
  if (notices) notices->status("*** No program library: programs are not kept.");
  return false;
}

}  // namespace

bool start_program_library(Program_Library& library, const std::string& path) {
  return library_started(library, library.open(path));
}

void start_program_library_in_background(Program_Library& library, const std::string& path,
                                         std::function<void()> on_ready) {
  // The library holds what arrives until it is open.
  keep_program_arrivals(&library);
  library.start_open(path, std::move(on_ready));
}

bool finish_program_library(Program_Library& library) {
  // True from finish_open() means only that the attempt has ended, so is_open() decides which way
  // library_started() goes.
  if (!library.finish_open()) return false;
  return library_started(library, library.is_open());
}

void show_program_library_notice(const Program_Library& library) {
  if (notices && !library.notice().empty()) notices->show_notice(library.notice());
}
