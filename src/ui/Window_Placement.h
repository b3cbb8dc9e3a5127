#pragma once

class Fl_Window;
class Ui_Scale;

// How the program's secondary windows come up: a window already shown is
// raised; one shown for the first time is centred horizontally on the main
// window with its top 80 pixels below the main window's top, and keeps
// whatever position the user gives it after that.
namespace Window_Placement {
// The window the others are placed against (the main window).
void set_main_window(Fl_Window* w);
Fl_Window* main_window();
// The program's size, kept with the windows' places (null while there is
// no owner of the process objects).
Ui_Scale* scale();
// Shows w by the rule above, at the program's size.
void show_window(Fl_Window* w);
// Shows w placed by the rule again, even when it was placed before (the
// About window comes up in the same place every time).
void show_window_placed_again(Fl_Window* w);
}  // namespace Window_Placement
