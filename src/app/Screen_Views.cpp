/*
 * Looks the screen up through the current Process on each call.
 */
#include "app/Screen_Views.h"

#include "app/Process.h"

Screen_Views* current_screen() {
  Process* process = Process::current();
  return process ? &process->screen() : nullptr;
}
