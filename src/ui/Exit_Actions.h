#pragma once

// The main window's close action: asks what needs asking, then stores the
// window size and envelope mode, destroys the device object (and with it the
// configuration store, which saves itself) and the MIDI transport, and exits.
void quit_with_questions();
// The "Exit" button of the "Open device" dialog: the same without questions.
void quit_without_questions();
// The one question before unsaved edits of the edit buffer are thrown away.
// kind 0: replacing the program, 1: exit, 2: opening another device.
// Returns 0 (Cancel), 1 (Dismiss, or nothing to ask) or 2 (Save).
int ask_dismiss_changes(int kind);

// Tests stand in for the end of the program: with a seam set, leaving stores
// what it stores and then calls the seam instead of destroying the objects
// and ending the process.
void set_exit_seam(void (*seam)());
