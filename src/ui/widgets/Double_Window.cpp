/*
 * Sorts window events before the toolkit sees them: blocked input is swallowed first, then drags,
 * focus and plain-key shortcuts are served, and the rest goes to Fl_Double_Window. A drop takes
 * several events: entering shows the box, release sets drop_expected_, and the following paste
 * delivers the text to the box and then to on_drop.
 */
#include "ui/widgets/Double_Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "ui/widgets/DND_Box.h"
#include "ui/widgets/Text_Keys.h"

Double_Window::Double_Window(int w, int h, const char* title) : Fl_Double_Window(w, h, title) {}

void Double_Window::resize(int x, int y, int w, int h) {
  const bool size_changed = w != this->w() || h != this->h();
  Fl_Double_Window::resize(x, y, w, h);
  // Runs after the base class has laid out the children, and not for a mere move.
  if (size_changed && on_resize) on_resize(w, h);
}

namespace {
// Events missing here, such as focus, enter and leave, still get through while input is blocked.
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

bool Double_Window::focus_first_control(bool backwards) {
  // The toolkit moves the focus only from a control to the next one.
  for (int i = 0; i < children(); ++i) {
    Fl_Widget* w = child(backwards ? children() - 1 - i : i);
    if (w->visible() && w->take_focus()) return true;
  }
  return false;
}

int Double_Window::handle(int event) {
  // Returning 1 marks the event as used, so it is not offered elsewhere.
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
      // The flag tells the paste that ends a drop from an ordinary one, which goes on to the
      // toolkit.
      if (!drop_box_ || !drop_expected_) break;
      drop_expected_ = false;
      // take() stores the text and hides the box before on_drop runs, so the callback finds the
      // window without the hint.
      drop_box_->take(Fl::event_text(), Fl::event_length());
      redraw();
      if (on_drop) on_drop(drop_box_->dropped());
      return 1;
    case FL_FOCUS:
      if (!on_focus) break;
      on_focus();
      return 1;
    case FL_KEYBOARD:
    case FL_KEYUP: {
      const int key = Fl::event_key();
      // The field had it first and let it pass: still no shortcut.
      if (event == FL_KEYBOARD && focus_in_text_field() && types_a_character()) return 1;
      // Applies only while the window itself holds the focus; Tab inside a control keeps the
      // toolkit's meaning. Shift+Tab searches from the last child.
      if (event == FL_KEYBOARD && key == FL_Tab && Fl::focus() == this &&
          !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)))
        return focus_first_control(Fl::event_state(FL_SHIFT) != 0) ? 1 : 0;
      // Combinations with Ctrl, Alt or Meta are left to the toolkit, so Ctrl+B does not sound a
      // note.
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
        // Acts on the press only; the release is swallowed too, so it goes no further.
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
