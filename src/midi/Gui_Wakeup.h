#pragma once

// How the transport tells the GUI thread that input is waiting in its ring,
// so that the GUI thread can sleep until then instead of polling. The screen
// implements it with the toolkit (a descriptor its event loop watches) and
// answers each wake-up by calling Midi_Link::take_woken_input on the GUI
// thread; tests implement it by counting.
class Gui_Wakeup {
 public:
  virtual ~Gui_Wakeup() = default;
  // Called on the MIDI timer thread (in tests, on the thread running the
  // tick): must be quick, must not block and must not allocate. Several
  // calls may come before the GUI thread answers; one answer is enough.
  virtual void wake() = 0;
};
