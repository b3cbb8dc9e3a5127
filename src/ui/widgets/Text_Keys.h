#pragma once

class Fl_Widget;

// The keys every text field of the program treats alike, so that typing
// never turns into a shortcut and the keyboard goes back where the
// single-key shortcuts work.

// The key being handled types a character (no Ctrl, Alt or Meta with it).
bool types_a_character();

// The keyboard focus is in a text field.
bool focus_in_text_field();

// A text field's share of a key event it did not take itself: Enter and
// Escape in the main window give the keyboard back (elsewhere they are left
// to the window: Escape closes a dialog); a character the field did not take
// (toolkit versions differ for full and number fields) is still the field's.
// True when the key is taken.
bool text_field_key(Fl_Widget* field);

// Gives the keyboard back from a text field of the main window to where the
// shortcuts work; false (nothing done) for a field of another window.
bool give_back_focus(Fl_Widget* field);
