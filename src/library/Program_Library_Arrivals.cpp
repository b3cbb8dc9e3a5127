// The program library in the running program: opened at start-up, keeping
// every program the editor sees.

#include <cstdio>
#include <string>

#include "app/Context.h"
#include "app/Notices.h"
#include "library/Program_Library.h"

Program_Library* program_library = nullptr;

namespace {

Program_Library* keeper = nullptr;
bool failure_told = false;

void keep_arrival(const uint8_t* image, std::size_t length, Program_Origin origin,
                  const std::string& where) {
  if (!keeper || !keeper->is_open()) return;
  Program_Library::Source source;
  source.origin = origin;
  source.where = where;
  if (keeper->add(image, length, source) != 0 || keeper->error().empty()) return;
  // Once per run: a library that cannot be written (a full disk) would
  // otherwise speak up for every program.
  if (failure_told) return;
  failure_told = true;
  std::fprintf(stderr, "tessaran: %s\n", keeper->error().c_str());
  if (notices) notices->status("*** The program library could not be written.");
}

}  // namespace

void keep_program_arrivals(Program_Library* library) {
  keeper = library;
  failure_told = false;
  program_receiver = library ? keep_arrival : nullptr;
}

bool start_program_library(Program_Library& library, const std::string& path) {
  if (library.open(path)) {
    program_library = &library;
    keep_program_arrivals(&library);
    return true;
  }
  program_library = nullptr;
  keep_program_arrivals(nullptr);
  std::fprintf(stderr, "tessaran: %s\n", library.error().c_str());
  if (notices) notices->status("*** No program library: programs are not kept.");
  return false;
}

void show_program_library_notice(const Program_Library& library) {
  if (notices && !library.notice().empty()) notices->show_notice(library.notice());
}
