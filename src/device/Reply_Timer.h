#pragma once

// The program reply timer: armed when the edit buffer is requested or a
// closed-loop upload starts. While it runs the main window takes no input;
// if no reply has arrived when it expires, input is given back and the user
// is told that the device did not respond.
//
// Expiry ends the whole exchange: request_pending is cleared (the lost reply
// would otherwise keep every later edit-buffer, multisetup and
// hardware-configuration request from being sent until some other reply
// happened to clear it), and whatever arrived of the dump or upload is
// dropped, so the next dump starts from its header.

// Durations (packet delay d in ms): upload d + 2000 ms; closed-loop
// download d + 1900 ms; open-loop download 8 d + 1500 ms.
double reply_timer_seconds(bool upload, bool closed_loop, int packet_delay_ms);

void arm_reply_timer(bool upload);
// Stops a running reply timer (a completed transfer).
void cancel_reply_timer();
bool reply_timer_running();

// A whole program dump has been taken in. In closed loop the device's EOF
// still ends the exchange; should the EOF be lost, the expiry ends it
// without telling the user of a failure that did not happen.
void reply_timer_program_taken();

// The reply will not come whole (a dump that lost a packet on the way):
// the timer stops and the user is told now, as at expiry (not while the
// start-up's own program request is tried again: it asks the user once all
// its tries failed). The caller sends
// a held-back edit-buffer request afterwards, once its own bookkeeping of
// the exchange is done.
void report_missing_reply();

// True while the "did not respond" alert is up: a program chosen meanwhile
// is requested once the alert has been answered.
bool reply_alert_showing();
