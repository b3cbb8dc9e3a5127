/*
 * Builds the log window and links it to the shared message log and the configuration. The display
 * mirrors the log's own text, so the window has no copy to update. A switch click writes its
 * option to the configuration, while set_log_switches() carries values the other way; "CLEAR" and
 * "SCRL LCK" act on the log directly.
 */
#include "ui/Message_Log_Window.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Toggle_Button.H>

#include <cstdint>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "midi/Message_Log.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Text_Display.h"

namespace {

constexpr int margin = 5;
constexpr int row_height = 25;
// With height 565 the row starts at 565 - 5 - 25 = 535, and the display, 525 high from y 5, ends
// at 530, one margin above it.
constexpr int row_y = Message_Log_Window::height - margin - row_height;

struct Switch_Row {
  const char* label;
  const char* tooltip;
  int option;
  int x;
};

// The order here fixes the indexes of switches_, which set_log_switches() and log_switch() rely
// on.
constexpr Switch_Row switch_rows[] = {
    {"IS", "Log Incoming SysEx", Option::log_in_sysex, 5},
    {"OS", "Log Outgoing SysEx", Option::log_out_sysex, 55},
    {"IE", "Log Incoming Events", Option::log_in_events, 105},
    {"OE", "Log Outgoing Events", Option::log_out_events, 155},
};
constexpr int switch_width = 45;

}  // namespace

Message_Log_Window::Message_Log_Window() {
  window_ = new Fl_Double_Window(width, height, "Message log");
  display_ = new Text_Display(margin, margin, width - 2 * margin, row_y - 2 * margin);
  for (int i = 0; i < 4; ++i) {
    const Switch_Row& r = switch_rows[i];
    auto* b = new Fl_Check_Button(r.x, row_y, switch_width, row_height, r.label);
    b->tooltip(r.tooltip);
    // The option number itself travels in the user-data pointer, so nothing is allocated;
    // switch_changed() casts it back the same way.
    b->callback(switch_changed, reinterpret_cast<void*>(static_cast<intptr_t>(r.option)));
    switches_[i] = b;
  }
  clear_ = new Fl_Button(width - 2 * margin - 160, row_y, 75, row_height, "CLEAR");
  clear_->tooltip("Clear Buffer");
  clear_->callback(clear_pressed);
  scroll_lock_ = new Fl_Toggle_Button(width - margin - 80, row_y, 80, row_height, "SCRL LCK");
  scroll_lock_->callback(scroll_lock_changed);
  window_->resizable(display_);
  window_->end();
  display_->mirror(&message_log().text());
}

Message_Log_Window::~Message_Log_Window() {
  // Detach from the log's text while the display still exists: deleting the window deletes its
  // child widgets too.
  display_->mirror(nullptr);
  delete window_;
}

void Message_Log_Window::show() { Window_Placement::show_window(window_); }

void Message_Log_Window::show_end(bool scroll) { display_->show_end(scroll); }

void Message_Log_Window::set_log_switches(bool out_sysex, bool in_sysex, bool out_events,
                                          bool in_events) {
  // Incoming comes before outgoing in the row but after it in the parameters. Setting value() runs
  // no callback, so nothing is written back to the configuration.
  switches_[0]->value(in_sysex);
  switches_[1]->value(out_sysex);
  switches_[2]->value(in_events);
  switches_[3]->value(out_events);
}

void Message_Log_Window::switch_changed(Fl_Widget* w, void* option) {
  if (cfg)
    cfg->set(static_cast<int>(reinterpret_cast<intptr_t>(option)),
             static_cast<Fl_Check_Button*>(w)->value() ? 1 : 0);
}

void Message_Log_Window::clear_pressed(Fl_Widget*, void*) { message_log().clear(); }

void Message_Log_Window::scroll_lock_changed(Fl_Widget* w, void*) {
  message_log().set_scroll_lock(static_cast<Fl_Button*>(w)->value() != 0);
}
