#pragma once

#include "app/Log_View.h"

class Fl_Scope;
class Message_Log_Window;
class Sync_Log_Window;

// The screen side of the logs: the message log's and the sync log's windows
// follow their ends, the main window's byte traces draw new samples.
class Log_Screen : public Log_View {
 public:
  // Everything given belongs to the editor's windows, which outlive this.
  Log_Screen(Message_Log_Window& message_log, Sync_Log_Window& sync_log, Fl_Scope* scope_in,
             Fl_Scope* scope_out);

  void message_log_show_end(bool scroll) override;
  void sync_log_show_end() override;
  void redraw_scope(int direction) override;

 private:
  Message_Log_Window& message_log_;
  Sync_Log_Window& sync_log_;
  Fl_Scope* scope_in_;
  Fl_Scope* scope_out_;
};
