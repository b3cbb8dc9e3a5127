#include "device/Reply_Timer.h"

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "midi/Sync_Log.h"

namespace {

void end_exchange() {
  exchange().request_pending = false;
  if (pxk) pxk->transfer().end();
}

void reply_timer_expired(void*) {
  if (exchange().reply_received) return;
  if (exchange().program_taken) {
    // The program is in and shown; only the device's EOF went missing.
    end_exchange();
    sync_log("Program dump: the device's EOF did not come; the program had arrived whole.\n");
    send_held_edit_buffer_request();
    return;
  }
  report_missing_reply();
  send_held_edit_buffer_request();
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
  cancel_reply_timer();
  exchange().program_taken = false;
  if (notices) notices->status("Loading program...");
  exchange().reply_received = false;
  if (program_view) program_view->block_main_input(true);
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

void reply_timer_program_taken() { exchange().program_taken = true; }

void report_missing_reply() {
  cancel_reply_timer();
  end_exchange();
  if (!program_view) return;
  program_view->block_main_input(false);
  if (pxk && pxk->setups().startup_program_waited()) {
    // The start-up asks for this program again, and asks the user when
    // none of its tries is answered.
    sync_log("Program request: no whole reply; it is asked for again.\n");
    return;
  }
  // The toolkit's alert runs the event loop until it is answered: choices
  // made meanwhile wait for it (see request_edit_buffer).
  exchange().alert_showing = true;
  notices->alert("Device did not respond to our request.");
  exchange().alert_showing = false;
}

bool reply_alert_showing() { return exchange().alert_showing; }
