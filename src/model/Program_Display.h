#pragma once

class Program_Dump;

// Pushing a program image into the editor's views: the program view, the
// keyboard range display and every control bound in the widget table.
namespace Program_Display {

// The whole image: title and name inputs, every bound control through
// widget_table (ROM selectors before the choosers that list their names),
// the keyboard range display, the envelope editors, the effects unless the
// multisetup owns them; then reports "Edit buffer synchronized." and lets
// the editor take input again.
void show(const Program_Dump& d);
// The title: location and name.
void show_title(const Program_Dump& d);
// Show's keyboard-range and envelope steps alone (after undo, redo and layer
// copies).
void show_key_ranges(const Program_Dump& d);
void show_envelopes(const Program_Dump& d);

}  // namespace Program_Display
