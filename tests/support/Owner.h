#pragma once

#include <cstdio>
#include <cstdlib>

#include "app/Process.h"

// The owner of the process objects a test's fixture made; a test that
// replaces the device object or lends the transport says so to it.
inline Process& owner() {
  Process* process = Process::current();
  if (!process) {
    // A fixture without one: the test is wrong, not the program.
    std::fputs("a test asked for the owner of the process objects, but made none\n", stderr);
    std::abort();
  }
  return *process;
}
