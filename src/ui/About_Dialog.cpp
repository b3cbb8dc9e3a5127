/*
 * Builds the window once in the constructor and afterwards only shows and hides it, with both the
 * window's own callback and the picture button ending in close().
 */
#include "ui/About_Dialog.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Pixmap.H>

#include <cstdio>

#include "app/Context.h"
#include "device/PXK.h"
#include "ui/App_Icon.h"
#include "ui/Window_Placement.h"

About_Dialog::About_Dialog() {
  window_ = new Fl_Double_Window(width, height, "About tessaran");
  // Replaces FLTK's default window callback, which would just hide the window, so that closing it
  // through the window manager also reaches close().
  window_->callback(close_requested, this);
  char text[128];
  std::snprintf(text, sizeof text, "tessaran %s\nfor %s", TESSARAN_VERSION, platform_name());
  heading_text_ = text;
  heading_ = new Fl_Box(10, 15, width - 20, 60);
  heading_->box(FL_FLAT_BOX);
  // label() keeps the pointer instead of copying, so the text lives in heading_text_ and not in
  // the local buffer.
  heading_->label(heading_text_.c_str());
  heading_->labelfont(FL_BOLD);
  heading_->labelsize(16);
  // The picture is the box's close button; Escape closes it too.
  logo_ = new Fl_Button((width - 200) / 2, 110, 200, 200);
  logo_->box(FL_FLAT_BOX);
  logo_->down_box(FL_FLAT_BOX);
  logo_->image(App_Icon::logo());
  logo_->tooltip("Click to close");
  logo_->callback(close_requested, this);
  logo_->clear_visible_focus();  // no dotted frame over the picture
  window_->end();
}

About_Dialog::~About_Dialog() { delete window_; }

const char* About_Dialog::platform_name() {
#if defined(_WIN32)
  return "Microsoft Windows";
#elif defined(__APPLE__)
  return "macOS";
#elif defined(__linux__)
  return "Linux";
#elif defined(__FreeBSD__)
  return "FreeBSD";
#else
  return "Unix";
#endif
}

void About_Dialog::show() { Window_Placement::show_window_placed_again(window_); }

void About_Dialog::close() {
  window_->hide();
  // A null pxk counts as no synchronised device, and an empty callback is skipped.
  if (!(pxk && pxk->names().synced()) && on_closed_without_device) on_closed_without_device();
}

void About_Dialog::close_requested(Fl_Widget*, void* self) {
  static_cast<About_Dialog*>(self)->close();
}
