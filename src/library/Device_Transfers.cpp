/*
 * Owns at most one job through a unique pointer, so holding a new job destroys the one before it.
 */
#include "library/Device_Transfers.h"

#include <utility>

#include "app/Process.h"
#include "library/Device_Job.h"

Device_Transfers::Device_Transfers() = default;

Device_Transfers::~Device_Transfers() { end(); }

bool Device_Transfers::running() const { return job_ && job_->in_progress(); }

void Device_Transfers::hold(std::unique_ptr<Device_Job> job) { job_ = std::move(job); }

void Device_Transfers::drop(const Device_Job* job) {
  // The address is compared, so a job that has already been replaced cannot take its successor
  // down with it.
  if (job && job_.get() == job) job_.reset();
}

void Device_Transfers::end() {
  if (job_) job_->end_now();
  job_.reset();
}

Device_Transfers& device_transfers() {
  Process* process = Process::current();
  if (!process->jobs()) process->set_jobs(Process::owned(std::make_unique<Device_Transfers>()));
  return *process->jobs();
}
