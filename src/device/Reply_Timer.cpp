/*
 * Runs one scheduler timeout, identified by its callback and a null argument, so arming,
 * cancelling and querying all address the same timer. Arming clears reply_received; if that flag
 * is set by the time the callback runs, the callback does nothing.
 */
#include "device/Reply_Timer.h"

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Scheduler.h"
#include "app/User_Interface.h"
#include "device/Exchange_Flags.h"

namespace {

void reply_timer_expired(void*) {
  if (reply_received) return;
  request_pending = false;
  if (ui) {
    ui->block_main_input(false);
    ui->alert("Device did not respond to our request.");
  }
}

}  // namespace

// With a packet delay of 100 ms the result is 2.1 s for an upload, 2.0 s for closed loop and 2.3 s
// for open loop.
double reply_timer_seconds(bool upload, bool closed_loop, int packet_delay_ms) {
  int ms;
  if (upload)
    ms = packet_delay_ms + 2000;
  else if (closed_loop)
    ms = packet_delay_ms + 1900;
  else
    ms = 8 * packet_delay_ms + 1500;
  return ms / 1000.0;
}

void arm_reply_timer(bool upload) {
  // Removes an earlier timeout first, so that arming again restarts the wait.
  cancel_reply_timer();
  if (ui) ui->status("Loading program...");
  reply_received = false;
  if (ui) ui->block_main_input(true);
  const bool closed = cfg && cfg->get(Option::closed_loop_download) != 0;
  const int delay = cfg ? cfg->get(Option::packet_delay) : 0;
  if (scheduler)
    scheduler->add_timeout(reply_timer_seconds(upload, closed, delay), &reply_timer_expired,
                           nullptr);
}

void cancel_reply_timer() {
  if (scheduler) scheduler->remove_timeout(&reply_timer_expired, nullptr);
}

bool reply_timer_running() {
  return scheduler && scheduler->has_timeout(&reply_timer_expired, nullptr);
}
