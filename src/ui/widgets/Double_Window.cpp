/*
 * Sorts window events before the base class sees them: input is swallowed while blocked, drags
 * show or hide the drop box, and two plain keys run callbacks. A drop takes two events, the
 * release that arms drop_expected_ and the paste that delivers the text.
 */
#include "ui/widgets/Double_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/widgets/DND_Box.h"

Double_Window::Double_Window(int w, int h, const char* title) : Fl_Double_Window(w, h, title) {}

void Double_Window::resize(int x, int y, int w, int h) {
  // Compared before the base call, which updates w() and h(); a mere move is not reported.
  const bool size_changed = w != this->w() || h != this->h();
  Fl_Double_Window::resize(x, y, w, h);
  if (size_changed && on_resize) on_resize(w, h);
}

namespace {
bool is_input(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_KEYBOARD:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
    case FL_PASTE:
      return true;
    default:
      return false;
  }
}
}  // namespace

int Double_Window::handle(int event) {
  // Leaving a drag is not counted as input, so a drop box already showing can still be hidden
  // while input is blocked.
  if (input_blocked_ && is_input(event)) return 1;
  switch (event) {
    case FL_ENTER:
    case FL_LEAVE:
      cursor(FL_CURSOR_DEFAULT);
      break;
    case FL_DND_ENTER:
    case FL_DND_DRAG:
      if (!drop_box_) break;
      if (!drop_box_->visible()) {
        drop_box_->show();
        redraw();
      }
      return 1;
    case FL_DND_LEAVE:
      if (!drop_box_) break;
      drop_box_->hide();
      redraw();
      return 1;
    case FL_DND_RELEASE:
      if (!drop_box_) break;
      drop_expected_ = true;  // the toolkit follows with FL_PASTE to this window
      return 1;
    case FL_PASTE:
      // A paste that follows no drop goes on to the base class.
      if (!drop_box_ || !drop_expected_) break;
      drop_expected_ = false;
      // The text must be stored before on_drop runs, because the callback is handed dropped().
      drop_box_->take(Fl::event_text(), Fl::event_length());
      redraw();
      if (on_drop) on_drop(drop_box_->dropped());
      return 1;
    case FL_KEYBOARD:
    case FL_KEYUP: {
      const int key = Fl::event_key();
      if (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) break;
      if (key == 'b' && on_audition_key) {
        const bool down = event == FL_KEYBOARD;
        // Holding the key repeats key-down events: one note per press.
        if (down != key_b_down_) {
          key_b_down_ = down;
          on_audition_key(down);
        }
        return 1;
      }
      if (key == 'f' && on_panel_key) {
        if (event == FL_KEYBOARD) on_panel_key();
        return 1;
      }
      break;
    }
    default:
      break;
  }
  return Fl_Double_Window::handle(event);
}
