/*
 * Holds what the backup and restore jobs share: the start check, the claim on dumps and main
 * window input, the progress window and the timers. A job passes may_start, is constructed, then
 * calls take_device; release_device undoes that claim at the end. In between, the scheduler calls
 * fired, which hands control to the job's timer_fired.
 */
#include "library/Device_Job.h"

#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "app/Transfer_View.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Reply_Timer.h"
#include "device/Sync_State.h"
#include "library/Device_Transfers.h"
#include "midi/Midi_Link.h"

namespace {

bool refuse(const char* text) {
  if (notices) notices->status(text);
  return false;
}

}  // namespace

bool Device_Job::may_start(const Start_Needs& needs) {
  if (scheduler && scheduler->has_timeout(&sync_bro, nullptr))
    return refuse("*** Synchronization in progress.");
  // The null test on pxk must stay first, since the tests after it dereference pxk.
  if (!pxk || !pxk->names().synced() ||
      (needs.images && (!pxk->images().setup() || !pxk->identity().rom(0))) || !midi ||
      !midi->output_open())
    return refuse("*** Must be connected.");
  if (dump_listener || device_transfers().running())
    return refuse("*** A backup or restore is running.");
  // A program on its way in or out would lose its handshakes to the job.
  // The reply timer runs on after its reply came; only an unanswered one
  // means a program is still on its way.
  if ((needs.no_request && exchange().request_pending) ||
      (reply_timer_running() && !exchange().reply_received))
    return refuse("*** A program transfer is in progress.");
  return true;
}

Device_Job::Device_Job(PXK& device, const char* title)
    : scheduler_(scheduler), device_(device.handle()), title_(title) {
  // A slot's address tells the scheduler which timeout is meant, so timer 0 can be removed while
  // timer 1 stays pending.
  for (int k = 0; k < max_timers; ++k) timers_[k] = {this, k};
  device_.when_ended([this](PXK& gone) { device_ending(gone); });
}

Device_Job::~Device_Job() {
  stop_listening();
  // A scheduler that has gone since is not touched.
  if (scheduler_ && scheduler_ == scheduler) stop_timers();
}

void Device_Job::take_device() {
  // From here may_start refuses a second job, because dump_listener is set.
  set_dump_listener(this);
  if (program_view) program_view->block_main_input(true);
}

void Device_Job::stop_listening() {
  // Clears the listener only if it is this job, so destroying an old job leaves a newer one
  // listening.
  if (dump_listener == this) set_dump_listener(nullptr);
}

void Device_Job::leave_screen() {
  if (!transfer_view) return;
  transfer_view->hide_progress();
  program_view->block_main_input(false);
}

void Device_Job::release_device() {
  stop_timers();
  stop_listening();
  leave_screen();
}

void Device_Job::show_progress(const std::string& item, int done, int total) const {
  if (transfer_view) transfer_view->show_progress(title_, item, done, total);
}

bool Device_Job::cancel_pressed() const {
  return transfer_view && transfer_view->progress_cancelled();
}

void Device_Job::start_timer(int timer, double seconds) {
  if (!scheduler_) return;
  scheduler_->remove_timeout(&Device_Job::fired, &timers_[timer]);
  scheduler_->add_timeout(seconds, &Device_Job::fired, &timers_[timer]);
}

// Removes nothing first, unlike start_timer, so a timeout still pending would not be replaced.
void Device_Job::repeat_timer(int timer, double seconds) {
  if (scheduler_) scheduler_->repeat_timeout(seconds, &Device_Job::fired, &timers_[timer]);
}

void Device_Job::stop_timer(int timer) {
  if (scheduler_) scheduler_->remove_timeout(&Device_Job::fired, &timers_[timer]);
}

void Device_Job::stop_timers() {
  for (int k = 0; k < max_timers; ++k) stop_timer(k);
}

double Device_Job::now() const { return scheduler_ ? scheduler_->now() : 0.0; }

void Device_Job::fired(void* slot) {
  const Timer_Slot* s = static_cast<const Timer_Slot*>(slot);
  // The handler may destroy the job, as a finished restore does by dropping itself, so neither the
  // slot nor the job may be touched after this call.
  s->job->timer_fired(s->timer);
}
