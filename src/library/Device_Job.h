#pragma once

#include <string>

#include "device/Device_Handle.h"
#include "device/Dump_Listener.h"

class PXK;
class Scheduler;

// What a backup and a restore of the whole device have in common: one job
// at a time, started only on a connected, idle device; the device's dumps
// and handshakes taken for itself and the main window's input blocked while
// it runs; its timers on the scheduler it began with; the progress window
// and its Cancel; and a handle on the device object it began with, which
// ends the job at once, putting back on the device what it changed there,
// when that object ends. GUI thread only.
class Device_Job : public Dump_Listener {
 public:
  ~Device_Job() override;
  Device_Job(const Device_Job&) = delete;
  Device_Job& operator=(const Device_Job&) = delete;

  // Until the job has ended; another job cannot start meanwhile.
  virtual bool in_progress() const = 0;
  // Ends the job at once without a report and without touching the device
  // (a test or the process ends).
  virtual void end_now() = 0;

 protected:
  // What a job needs of the device beyond a connected, idle device object.
  struct Start_Needs {
    bool images = false;      // the device's multisetup and user bank known
    bool no_request = false;  // no request of the editor's own unanswered
  };
  // Whether a job may start now; when not, the status line says why (in the
  // same words for both jobs).
  static bool may_start(const Start_Needs& needs);

  // title: the progress window's.
  Device_Job(PXK& device, const char* title);

  // The device object the job began with; null once it has gone or another
  // has taken its place.
  PXK* device() const { return device_.get(); }
  // The device object ends while the job runs (the program ends, another
  // device or id is opened, the caches are deleted): the job ends here,
  // putting back at once on the device whatever it changed there while the
  // device object's state and the transport still exist. It must not be
  // the listener afterwards.
  virtual void device_ending(PXK& device) = 0;
  // The longest wait for room on the transport for one message when the
  // device is put back at once.
  static constexpr int put_back_wait_ms = 2000;

  // The device's dumps come here; the main window takes no input.
  void take_device();
  // The dumps go back to the device object.
  void stop_listening();
  // The progress window goes and the main window takes input again.
  void leave_screen();
  // The whole end: timers, dumps, screen.
  void release_device();

  void show_progress(const std::string& item, int done, int total) const;
  // The user pressed the progress window's Cancel.
  bool cancel_pressed() const;

  // The job's timers, numbered 0 to max_timers - 1. start_timer replaces
  // one pending; repeat_timer is for the timer's own handler.
  static constexpr int max_timers = 2;
  void start_timer(int timer, double seconds);
  void repeat_timer(int timer, double seconds);
  void stop_timer(int timer);
  void stop_timers();
  virtual void timer_fired(int timer) = 0;
  // The scheduler's time; 0 without one.
  double now() const;

 private:
  struct Timer_Slot {
    Device_Job* job = nullptr;
    int timer = 0;
  };
  static void fired(void* slot);

  Scheduler* const scheduler_;  // the one the job began with
  Device_Handle device_;
  const char* title_;
  Timer_Slot timers_[max_timers];
};
