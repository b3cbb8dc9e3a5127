/*
 * Turns MIDI traffic reported to it into lines of text and feeds SysEx bytes to two traces. The
 * three log methods ask their option on each call, so a changed option counts from the next
 * message. Each builds a line that starts with its own line break and hands it to append, which
 * stores it and lets changed trim the text and tell the view. Callers share the one instance that
 * message_log() returns.
 */
#include "midi/Message_Log.h"

#include <cstdio>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Log_View.h"
#include "app/Midi_Status.h"
namespace {

// Without a configuration store an option counts as off, so no lines are written.
bool option_on(int option) { return cfg && cfg->get(option) != 0; }

// Between a line's words and its number and bytes.
constexpr char words_gap[] = "  ";

// Controllers with a name of their own.
struct Controller_Name {
  int number;
  const char* name;
};
constexpr Controller_Name controller_names[] = {
    {0, "Bank select"},      {1, "Modulation"},
    {7, "Volume"},           {10, "Pan"},
    {32, "Bank select LSB"}, {64, "Sustain"},
    {120, "All sound off"},  {121, "Reset all controllers"},
    {123, "All notes off"},
};

// Formats that use fewer than three numbers leave the rest unread, which snprintf allows. Text
// past 79 characters is cut.
std::string text_of(const char* format, int a, int b, int c) {
  char text[80];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

std::string Message_Log::event_words(uint8_t status, uint8_t data1, uint8_t data2) {
  // The status byte counts channels from 0, the words from 1: status 0x92 is shown as channel 3.
  const int channel = (status & Midi_Status::channel_mask) + 1;
  switch (status & Midi_Status::kind_mask) {
    case Midi_Status::note_off:
      return text_of("Note off %d velocity %d, channel %d", data1, data2, channel);
    case Midi_Status::note_on:
      // By MIDI convention a note on with velocity 0 is a note off, so it is worded as one.
      return data2 ? text_of("Note on %d velocity %d, channel %d", data1, data2, channel)
                   : text_of("Note off %d, channel %d", data1, channel, 0);
    case Midi_Status::poly_pressure:
      return text_of("Key pressure %d := %d, channel %d", data1, data2, channel);
    case Midi_Status::control_change:
      for (const Controller_Name& c : controller_names)
        if (c.number == data1)
          return text_of("Controller %d ", data1, 0, 0) + c.name +
                 text_of(" := %d, channel %d", data2, channel, 0);
      return text_of("Controller %d := %d, channel %d", data1, data2, channel);
    case Midi_Status::program_change:
      return text_of("Program change %d, channel %d", data1, channel, 0);
    case Midi_Status::channel_pressure:
      return text_of("Channel pressure %d, channel %d", data1, channel, 0);
    case Midi_Status::pitch_bend:
      // The bend has 14 bits, the low seven first: data bytes 0 and 64 give 8192, the centre.
      return text_of("Pitch bend %d, channel %d", data1 + 128 * data2, channel, 0);
    default:
      return text_of("System message %02X", status, 0, 0);
  }
}

Message_Log::Message_Log() : text_(capacity), in_scope_(scope_width), out_scope_(scope_width) {}

void Message_Log::log_sysex(const uint8_t* message, std::size_t length, int direction) {
  if (!message || length == 0) return;
  const bool incoming = direction == 1;
  if (option_on(incoming ? Option::log_in_sysex : Option::log_out_sysex)) {
    static constexpr char digits[] = "0123456789ABCDEF";
    char head[32];
    // The counter goes up only when a line is written, so switching the option off leaves no gap
    // in the numbers.
    std::snprintf(head, sizeof head, incoming ? "\nI.%u::" : "\nO.%u::",
                  static_cast<unsigned>(incoming ? ++in_sysex_ : ++out_sysex_));
    std::string line = "\n";
    if (describer_) line += describer_(message, length) + words_gap;
    line += head + 1;  // after its line break
    line.reserve(line.size() + 2 * length);
    for (std::size_t i = 0; i < length; ++i) {
      line += digits[message[i] >> 4];
      line += digits[message[i] & 0x0F];
    }
    append(line.c_str());
  }
  Scope_Data& trace = scope(incoming ? 1 : 0);
  bool redraw = false;
  // push must stand left of the ||. The other way round, the first true would short-circuit it and
  // the remaining bytes would never reach the trace.
  for (std::size_t i = 0; i < length; ++i) redraw = trace.push(message[i]) || redraw;
  // One redraw per message is enough: the toolkit draws at the next idle
  // moment, when every sample of it is in.
  if (redraw && log_view) log_view->redraw_scope(incoming ? 1 : 0);
}

void Message_Log::log_event_out(uint8_t status, uint8_t data1, uint8_t data2) {
  if (!option_on(Option::log_out_events)) return;
  char trace[48];
  std::snprintf(trace, sizeof trace, "OE.%lu::%02x%02x%02x",
                static_cast<unsigned long>(++out_events_), status, data1, data2);
  append(("\n" + event_words(status, data1, data2) + words_gap + trace).c_str());
}

void Message_Log::log_event_in(uint8_t status, uint8_t data1, uint8_t data2) {
  if (!option_on(Option::log_in_events)) return;
  char trace[48];
  std::snprintf(trace, sizeof trace, "IE.%lu::%02X%02X%02X",
                static_cast<unsigned long>(++in_events_), status, data1, data2);
  append(("\n" + event_words(status, data1, data2) + words_gap + trace).c_str());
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
  // Cutting a large piece at once leaves room for many lines before the next trim. The cut may
  // fall inside a line.
  if (text_.size() > trim_threshold) text_.remove(0, trim_amount);
  // The view hears of each change under scroll lock too; the flag only tells it whether to move to
  // the end.
  if (log_view) log_view->message_log_show_end(!scroll_lock_);
}

void Message_Log::reset() {
  text_.clear();
  // The describer is kept, so SysEx lines have their words after a reset as well.
  in_scope_ = Scope_Data(scope_width);
  out_scope_ = Scope_Data(scope_width);
  in_sysex_ = out_sysex_ = in_events_ = out_events_ = 0;
  scroll_lock_ = false;
}

Message_Log& message_log() {
  static Message_Log log;
  return log;
}

void log_sysex(const uint8_t* message, std::size_t length, int direction) {
  message_log().log_sysex(message, length, direction);
}
