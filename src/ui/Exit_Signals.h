#pragma once

// A desktop logging out, a `kill` or Ctrl-C in a terminal ends the program
// through its ordinary exit action, as closing the window would but without
// any question: settings saved, ports closed.
//
// The handler itself only writes the signal's number into a pipe (the one
// thing a handler may safely do here); the event loop watches the pipe and
// runs the exit action on the GUI thread, where everything else runs. No
// polling: an idle program stays asleep.
//
// Nothing may hold the exit for good: the GUI thread can be stuck in the MIDI
// system (a JACK server that stopped answering while a client was being
// opened or closed). So the first signal also starts the exit deadline, and
// the exit action starts it too before it closes the ports: when it runs
// out, the process ends at once, saying on the terminal what was left
// undone.
namespace Exit_Signals {

// From a signal, or the start of an exit, to the end of the process.
constexpr double exit_bound_seconds = 1.5;

// Catches SIGTERM, SIGINT and SIGHUP from now on. False when the pipe could
// not be made or the handlers not installed (the signals then end the
// program as they would without this). Call once, on the GUI thread.
bool install();

// The exit action's side of the deadline (nothing happens unless install()
// was called, so tests that run the exit action are never cut short).
// start: from now on the process ends within exit_bound_seconds; a
// deadline already running is kept. stop: while a message is on screen for
// the user.
void start_exit_deadline();
void stop_exit_deadline();
// The configuration was written: a deadline that runs out from here on
// leaves only the closing of the MIDI system undone.
void settings_saved();

}  // namespace Exit_Signals
