/*
 * Builds the pictures once, on first use, as function-local statics, so the image pointers handed
 * to FLTK stay valid while windows use them.
 */
#include "ui/App_Icon.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include "resources/tessaran_icon.xpm"
#include "resources/tessaran_logo.xpm"

namespace App_Icon {

Fl_Pixmap* logo() {
  static Fl_Pixmap picture(tessaran_logo_xpm);
  return &picture;
}

void set_window_icon(Fl_Window* w) {
  static Fl_Pixmap pixmap(tessaran_icon_xpm);
  static Fl_RGB_Image icon(&pixmap, FL_BLACK);
  Fl_Window::default_icon(&icon);
  if (w) w->icon(&icon);
}

}  // namespace App_Icon
