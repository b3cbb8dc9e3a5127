#pragma once

#include "app/Scheduler.h"

// The program's scheduler: the toolkit's timeouts on the GUI thread.
class Fl_Scheduler : public Scheduler {
 public:
  void add_timeout(double seconds, Timeout_Handler handler, void* data) override;
  void repeat_timeout(double seconds, Timeout_Handler handler, void* data) override;
  void remove_timeout(Timeout_Handler handler, void* data = nullptr) override;
  bool has_timeout(Timeout_Handler handler, void* data = nullptr) override;
  double now() override;
};
