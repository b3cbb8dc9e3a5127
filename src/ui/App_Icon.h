#pragma once

class Fl_Window;
class Fl_Pixmap;

// The program's own pictures, compiled in: the logo of the about box and the
// window icon.
namespace App_Icon {
// The logo (160 x 160).
Fl_Pixmap* logo();
// Sets the icon of w and makes it the default of every window shown later.
// Call before the window is shown: the window manager reads it then.
void set_window_icon(Fl_Window* w);
}  // namespace App_Icon
