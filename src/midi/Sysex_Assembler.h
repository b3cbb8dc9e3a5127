#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Turns the bytes of one input stream, in whatever pieces the driver hands
// them over, into input-ring entries: SysEx messages for this editor and
// channel messages. Runs on the MIDI timer thread; it owns a fixed buffer and
// allocates nothing.
//
// Rules, in the order they apply:
// - real-time bytes (F8-FF) are dropped wherever they appear, without
//   disturbing a message in progress;
// - a SysEx message is kept only when it is an E-mu message for the current
//   device id (F0 18 0F id ...) or universal non-real-time (F0 7E ...), and
//   the stream's filter lets SysEx through; others are skipped to their end;
// - a kept message longer than max_message bytes is abandoned; the device's
//   WAIT handshake (E-mu command 7C) is dropped;
// - a channel message arriving inside a SysEx message (collected or
//   skipped) is delivered on its own and the SysEx message goes on, so a
//   keyboard played during a dump does not break the dump;
// - channel messages pass when the filter lets their kind through and the
//   channel mask has their channel; running status is understood;
// - system common messages are dropped with their data bytes;
// - an F0 while collecting abandons the message in progress and starts anew.
class Sysex_Assembler {
 public:
  static constexpr std::size_t header_size = 3;
  static constexpr std::size_t buffer_size = 1024;
  static constexpr std::size_t max_message = buffer_size - header_size;  // 1021

  class Sink {
   public:
    virtual ~Sink() = default;
    // entry holds F0, length / 128, length % 128 and the message (F0 ... F7).
    virtual void sysex_entry(const uint8_t* entry, std::size_t entry_length) = 0;
    // Two-byte messages (program change, channel pressure) have data2 = 0.
    virtual void channel_event(uint8_t status, uint8_t data1, uint8_t data2) = 0;
  };

  // filter: the Midi_Filter mask of the stream.
  Sysex_Assembler(Sink& sink, uint32_t filter) : sink_(sink), filter_(filter) {}

  void feed(const uint8_t* data, std::size_t length, uint8_t device_id, uint16_t channel_mask);
  // Forgets any message in progress.
  void reset();
  // Replaces the stream's filter (a Midi_Filter mask); any thread.
  void set_filter(uint32_t filter) { filter_.store(filter, std::memory_order_relaxed); }
  bool collecting() const { return collecting_; }

 private:
  void feed_byte(uint8_t byte, uint8_t device_id, uint16_t channel_mask);
  void start_sysex();
  void header_byte(uint8_t byte, uint8_t device_id);
  void store(uint8_t byte);
  void hand_over();
  void start_message(uint8_t status, uint16_t channel_mask);
  void message_byte(uint8_t byte);

  Sink& sink_;
  // Written by the GUI thread (set_filter), read by the timer.
  std::atomic<uint32_t> filter_;

  uint8_t buffer_[buffer_size] = {};
  std::size_t length_ = header_size;  // header_size when empty
  bool in_header_ = false;            // F0 seen, not yet known whether it is for us
  bool collecting_ = false;           // a message for us is being collected
  bool skipping_ = false;             // inside a SysEx message that is not for us

  // A channel or system common message being read.
  uint8_t status_ = 0;  // 0: none
  int needed_ = 0;
  int have_ = 0;
  bool keep_ = false;
  uint8_t data_[2] = {};
  uint8_t running_status_ = 0;
  uint16_t running_mask_ = 0;
};
