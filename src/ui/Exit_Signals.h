#pragma once

// A desktop logging out, a `kill` or Ctrl-C in a terminal ends the program
// through its ordinary exit action, as closing the window would but without
// any question: settings saved, ports closed.
//
// The handler itself only writes the signal's number into a pipe (the one
// thing a handler may safely do here); the event loop watches the pipe and
// runs the exit action on the GUI thread, where everything else runs. No
// polling: an idle program stays asleep.
namespace Exit_Signals {

// Catches SIGTERM, SIGINT and SIGHUP from now on. False when the pipe could
// not be made or the handlers not installed (the signals then end the
// program as they would without this). Call once, on the GUI thread.
bool install();

}  // namespace Exit_Signals
