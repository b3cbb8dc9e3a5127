#pragma once

#include <cstdlib>

#include "app/Process.h"

// The owner of the process objects a test's fixture made; a test that
// replaces the device object or lends the transport says so to it.
inline Process& owner() {
  Process* process = Process::current();
  if (!process) std::abort();  // a fixture without one: the test is wrong
  return *process;
}
