/*
 * Writes numbered text lines for MIDI traffic and feeds the bytes of SysEx messages to the two
 * traces. The log functions format a line and pass it to append(), which adds it and lets
 * changed() trim the text and update the view. The options govern only the text: a line that is
 * switched off is neither written nor counted, but SysEx bytes still reach their trace.
 */
#include "midi/Message_Log.h"

#include <cstdio>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/User_Interface.h"

namespace {

// Before a configuration exists every option counts as off.
bool option_on(int option) { return cfg && cfg->get(option) != 0; }

}  // namespace

Message_Log::Message_Log() : text_(capacity), in_scope_(scope_width), out_scope_(scope_width) {}

void Message_Log::log_sysex(const uint8_t* message, std::size_t length, int direction) {
  if (!message || length == 0) return;
  const bool incoming = direction == 1;
  if (option_on(incoming ? Option::log_in_sysex : Option::log_out_sysex)) {
    static constexpr char digits[] = "0123456789ABCDEF";
    char head[32];
    // The counter goes up inside the argument list, so numbers follow the lines written and not
    // the messages seen.
    std::snprintf(head, sizeof head, incoming ? "\nI.%u::" : "\nO.%u::",
                  static_cast<unsigned>(incoming ? ++in_sysex_ : ++out_sysex_));
    std::string line(head);
    line.reserve(line.size() + 2 * length);
    for (std::size_t i = 0; i < length; ++i) {
      // High digit first: 0xF0 gives "F0". The reserve above allows for these two characters per
      // byte.
      line += digits[message[i] >> 4];
      line += digits[message[i] & 0x0F];
    }
    append(line.c_str());
  }
  Scope_Data& trace = scope(incoming ? 1 : 0);
  bool redraw = false;
  // push() stands before the || so that it runs for every byte; the other way round, the first
  // true result would stop further bytes from entering the trace.
  for (std::size_t i = 0; i < length; ++i) redraw = trace.push(message[i]) || redraw;
  // One redraw per message is enough: the toolkit draws at the next idle
  // moment, when every sample of it is in.
  if (redraw && ui) ui->redraw_scope(incoming ? 1 : 0);
}

void Message_Log::log_event_out(uint8_t status, uint8_t data1, uint8_t data2) {
  if (!option_on(Option::log_out_events)) return;
  char line[48];
  std::snprintf(line, sizeof line, "\nOE.%lu::%02x%02x%02x",
                static_cast<unsigned long>(++out_events_), status, data1, data2);
  append(line);
}

void Message_Log::log_event_in(uint8_t status, uint8_t data1, uint8_t data2) {
  if (!option_on(Option::log_in_events)) return;
  char line[48];
  std::snprintf(line, sizeof line, "\nIE.%lu::%02X%02X%02X",
                static_cast<unsigned long>(++in_events_), status, data1, data2);
  append(line);
}

void Message_Log::clear() {
  text_.clear();
  changed();
}

void Message_Log::append(const char* line) {
  text_.append(line);
  changed();
}

void Message_Log::changed() {
  // Once past the threshold, 10240 characters go from the front in one step, so the following
  // short lines need no trimming. The cut takes no account of line ends.
  if (text_.size() > trim_threshold) text_.remove(0, trim_amount);
  // The view follows the end only while the scroll lock is off.
  if (ui) ui->message_log_show_end(!scroll_lock_);
}

void Message_Log::reset() {
  text_.clear();
  in_scope_ = Scope_Data(scope_width);
  out_scope_ = Scope_Data(scope_width);
  in_sysex_ = out_sysex_ = in_events_ = out_events_ = 0;
  scroll_lock_ = false;
}

Message_Log& message_log() {
  // Built on the first call and shared by every caller after that.
  static Message_Log log;
  return log;
}

void log_sysex(const uint8_t* message, std::size_t length, int direction) {
  message_log().log_sysex(message, length, direction);
}
