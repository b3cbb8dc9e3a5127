/*
 * Passes log updates on to the two log windows, and refreshes one byte trace: a nonzero direction
 * means the incoming one, 0 the outgoing, and a hidden trace is left alone.
 */
#include "ui/Log_Screen.h"

#include "ui/Message_Log_Window.h"
#include "ui/Sync_Log_Window.h"
#include "ui/widgets/Fl_Scope.h"

Log_Screen::Log_Screen(Message_Log_Window& message_log, Sync_Log_Window& sync_log,
                       Fl_Scope* scope_in, Fl_Scope* scope_out)
    : message_log_(message_log), sync_log_(sync_log), scope_in_(scope_in), scope_out_(scope_out) {}

void Log_Screen::message_log_show_end(bool scroll) { message_log_.show_end(scroll); }

void Log_Screen::sync_log_show_end() { sync_log_.show_end(); }

void Log_Screen::redraw_scope(int direction) {
  Fl_Scope* scope = direction ? scope_in_ : scope_out_;
  if (scope->visible()) scope->update();
}
