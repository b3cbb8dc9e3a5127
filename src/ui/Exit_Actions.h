#pragma once

// The main window's close action: asks what needs asking, then stores the
// window size and envelope mode, saves the configuration, destroys the
// device object and the MIDI transport, and exits. A configuration that
// could not be written is said in an alert (each file and the reason) once
// everything else is closed; the program ends after it.
void quit_with_questions();
// The "Exit" button of the "Open device" dialog: the same without questions.
void quit_without_questions();
// A termination signal: the same as quit_without_questions(), but nothing
// waits on the user: what could not be saved is said on the terminal only.
void quit_on_signal();
// The one question before unsaved edits of the edit buffer are thrown away.
// kind 0: replacing the program, 1: exit, 2: opening another device.
// Returns 0 (Cancel), 1 (Dismiss, or nothing to ask) or 2 (Save).
int ask_dismiss_changes(int kind);

// Tests stand in for the end of the program (the seams are the current
// owner's, and are set only while there is one): with a seam set, leaving stores
// what it stores and then calls the seam instead of saving, destroying the
// objects and ending the process.
void set_exit_seam(void (*seam)());
// Tests stand in for the last step only: leaving saves, destroys the objects
// and reports as the program does, then calls seam(status) instead of
// ending the process.
void set_process_end_seam(void (*seam)(int status));
