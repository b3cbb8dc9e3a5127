#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "midi/Midi_Logger.h"
#include "midi/Scope_Data.h"
#include "midi/Text_Buffer.h"

// The "Message log": one line per SysEx message and channel event that went
// in or out, each kind switched by its own option, plus the two byte traces
// of the main window. A line says in words what the message is, then gives
// its number and bytes: "Note on 60 velocity 100, channel 1  IE.1::903C64".
// The log is trimmed from the front so that it never grows far past a
// megabyte.
class Message_Log : public Midi_Logger {
 public:
  // Room the text is created with, the size past which it is trimmed, and
  // how much goes each time.
  static constexpr std::size_t capacity = 0x100000;
  static constexpr std::size_t trim_threshold = 0xFFFFF;
  static constexpr std::size_t trim_amount = 10240;
  // Width of the byte traces in pixels (one sample each).
  static constexpr int scope_width = 44;

  Message_Log();

  // Words for a SysEx message; the device layer knows them (the transport
  // does not know the editor's protocol). Without one a SysEx line has no
  // words.
  using Describer = std::string (*)(const uint8_t* message, std::size_t length);
  void set_describer(Describer describer) { describer_ = describer; }
  // The words of a channel event: "Controller 7 Volume := 100, channel 3".
  static std::string event_words(uint8_t status, uint8_t data1, uint8_t data2);

  // direction 1: an incoming message ("I." line, incoming trace); 0: an
  // outgoing one ("O." line, outgoing trace). The trace takes every byte
  // whether or not the line is written.
  void log_sysex(const uint8_t* message, std::size_t length, int direction) override;
  // An event sent to the device ("OE." line, lower-case digits).
  void log_event_out(uint8_t status, uint8_t data1, uint8_t data2) override;
  // An event taken from the input ("IE." line).
  void log_event_in(uint8_t status, uint8_t data1, uint8_t data2);

  // The "CLEAR" button. The line counters go on counting.
  void clear();
  // The "SCRL LCK" button: while on, the view does not follow new lines.
  void set_scroll_lock(bool on) { scroll_lock_ = on; }
  bool scroll_lock() const { return scroll_lock_; }
  // Back to the state at start-up: empty, counters at 0, traces blank. The
  // program never does this (the counters run for the whole session); tests
  // start from it.
  void reset();

  Text_Buffer& text() { return text_; }
  const Text_Buffer& text() const { return text_; }
  // direction 1 incoming, 0 outgoing.
  Scope_Data& scope(int direction) { return direction ? in_scope_ : out_scope_; }

  uint32_t incoming_sysex_count() const { return in_sysex_; }
  uint32_t outgoing_sysex_count() const { return out_sysex_; }
  uint32_t incoming_event_count() const { return in_events_; }
  uint32_t outgoing_event_count() const { return out_events_; }

 private:
  void append(const char* line);
  void changed();

  Text_Buffer text_;
  Scope_Data in_scope_;
  Scope_Data out_scope_;
  uint32_t in_sysex_ = 0;
  uint32_t out_sysex_ = 0;
  uint32_t in_events_ = 0;
  uint32_t out_events_ = 0;
  bool scroll_lock_ = false;
  Describer describer_ = nullptr;
};

// The program's message log, which Midi_Link is given as its logger.
Message_Log& message_log();

// Shorthand for message_log().log_sysex, for the senders of SysEx.
void log_sysex(const uint8_t* message, std::size_t length, int direction);
