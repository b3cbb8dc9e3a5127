#pragma once

// The program reply timer: armed when the edit buffer is requested or a
// closed-loop upload starts. While it runs the main window takes no input;
// if no reply has arrived when it expires, input is given back and the user
// is told that the device did not respond.
//
// Expiry also clears request_pending: the lost reply would otherwise keep
// every later edit-buffer, multisetup and hardware-configuration request
// from being sent until some other reply happened to clear it.

// Durations (packet delay d in ms): upload d + 2000 ms; closed-loop
// download d + 1900 ms; open-loop download 8 d + 1500 ms.
double reply_timer_seconds(bool upload, bool closed_loop, int packet_delay_ms);

void arm_reply_timer(bool upload);
// Stops a running reply timer (a completed transfer).
void cancel_reply_timer();
bool reply_timer_running();
