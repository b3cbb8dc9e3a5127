#pragma once

#include <cstddef>

#include "app/Device_View.h"
#include "app/Keyboard_View.h"
#include "app/Log_View.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Screen_Views.h"
#include "app/Settings_View.h"
#include "app/Setup_View.h"
#include "app/Sync_View.h"
#include "app/Transfer_View.h"

// Every concern of the screen in one object: what a test's recording screen
// or a benchmark's quiet one implements.
class User_Interface : public Notices,
                       public Settings_View,
                       public Device_View,
                       public Program_View,
                       public Setup_View,
                       public Keyboard_View,
                       public Log_View,
                       public Sync_View,
                       public Transfer_View {};

// No screen at all: every concern is served by its do-nothing view.
inline void attach_screen(std::nullptr_t) {
  if (Screen_Views* screen = current_screen()) *screen = Screen_Views{};
}

// The whole screen is shown by one object (null: by none).
inline void attach_screen(User_Interface* all) {
  Screen_Views* screen = current_screen();
  if (!screen) return;
  if (!all) {
    *screen = Screen_Views{};
    return;
  }
  *screen = Screen_Views{all, all, all, all, all, all, all, all, all};
}
