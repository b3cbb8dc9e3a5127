#pragma once

#include <memory>

class Device_Job;

// The program's one whole-device job, a backup or a restore, held from its
// start: the job running now, or the backup that ran last (with its outcome
// and report) until the next job starts. A restore lets go of itself once
// it has reported. Jobs keep time-outs on the scheduler and show the
// progress window, so the holder ends after the device object (whose end
// puts the device back) and before the scheduler, the transport and the
// user interface. GUI thread only.
class Device_Transfers {
 public:
  Device_Transfers();
  // As end().
  ~Device_Transfers();
  Device_Transfers(const Device_Transfers&) = delete;
  Device_Transfers& operator=(const Device_Transfers&) = delete;

  // Whether a job runs now.
  bool running() const;
  // The job held; null when none.
  Device_Job* job() const { return job_.get(); }
  // Takes a job just made, in place of the one held.
  void hold(std::unique_ptr<Device_Job> job);
  // Lets go of job if it is the one held.
  void drop(const Device_Job* job);
  // A job still running (or waiting to show its report) is ended without
  // a report and destroyed now, while what it uses still exists.
  void end();

 private:
  std::unique_ptr<Device_Job> job_;
};

// The program's whole-device jobs, held by the owner of the process
// objects (made there on first use), which ends them after the device
// object and before the transport. There is always an owner while the
// program runs and in every test that starts a job.
Device_Transfers& device_transfers();
