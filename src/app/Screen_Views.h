#pragma once

// The core speaks to the screen through a few small interfaces, one per
// concern (notices, the device dialog, the program, the keyboard, ...). The
// windows that show each concern register themselves here; a concern no
// window shows (no screen at all, or a test that leaves it out) is served by
// an instance that does nothing, so the core need not ask before it speaks.
// Where a call is only worth making with a screen there (building texts for
// it, asking a question), the core asks first: `if (!notices) return;`.

class Notices;
class Settings_View;
class Device_View;
class Program_View;
class Setup_View;
class Keyboard_View;
class Log_View;
class Sync_View;
class Transfer_View;

// Who shows what; null where nobody does.
struct Screen_Views {
  Notices* notices = nullptr;
  Settings_View* settings_view = nullptr;
  Device_View* device_view = nullptr;
  Program_View* program_view = nullptr;
  Setup_View* setup_view = nullptr;
  Keyboard_View* keyboard_view = nullptr;
  Log_View* log_view = nullptr;
  Sync_View* sync_view = nullptr;
  Transfer_View* transfer_view = nullptr;
};

// The screen of the current owner of the process objects (app/Process.h),
// written where the windows are built and by tests; null while no owner
// exists.
Screen_Views* current_screen();

// What the core names a concern by (`notices->status(...)`): the view
// registered for it, else one that does nothing; true when one is
// registered.
template <class View, View* Screen_Views::*part>
class Screen_Part {
 public:
  View* operator->() const { return get(); }
  View& operator*() const { return *get(); }
  explicit operator bool() const { return shown() != nullptr; }
  View* get() const {
    View* view = shown();
    return view ? view : &nothing();
  }

 private:
  static View* shown() {
    const Screen_Views* screen = current_screen();
    return screen ? screen->*part : nullptr;
  }
  static View& nothing() {
    static View none;
    return none;
  }
};
