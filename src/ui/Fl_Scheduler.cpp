/*
 * Implements the scheduler by plain forwarding to FLTK's timeouts, plus a clock in seconds.
 */
#include "ui/Fl_Scheduler.h"

#include <FL/Fl.H>

#include <chrono>

void Fl_Scheduler::add_timeout(double seconds, Timeout_Handler handler, void* data) {
  Fl::add_timeout(seconds, handler, data);
}

void Fl_Scheduler::repeat_timeout(double seconds, Timeout_Handler handler, void* data) {
  Fl::repeat_timeout(seconds, handler, data);
}

void Fl_Scheduler::remove_timeout(Timeout_Handler handler, void* data) {
  Fl::remove_timeout(handler, data);
}

bool Fl_Scheduler::has_timeout(Timeout_Handler handler, void* data) {
  return Fl::has_timeout(handler, data) != 0;
}

double Fl_Scheduler::now() {
  using namespace std::chrono;
  // Set by the first call, which therefore returns about 0; the steady clock never jumps when the
  // system time is changed.
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}
