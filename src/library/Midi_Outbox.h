#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "device/Sysex_Builder.h"

class Scheduler;

// Messages for the device that may be more than the output ring holds at
// once (a multisetup and a whole program, say): they wait here, in order,
// and go out as the ring empties. SysEx messages and channel events keep
// their order among each other. GUI thread, on the scheduler of the moment.
class Midi_Outbox {
 public:
  Midi_Outbox();
  ~Midi_Outbox();
  Midi_Outbox(const Midi_Outbox&) = delete;
  Midi_Outbox& operator=(const Midi_Outbox&) = delete;

  void post(Sysex_Message m);
  // A channel event (status kind, data bytes, channel 0-15).
  void post_event(int status, int data1, int data2, int channel);
  // Sends what fits now; the rest follows from a short timeout. on_sent
  // runs once everything posted is in the ring.
  void pump();
  bool empty() const { return waiting_.empty(); }
  // Sends everything now, waiting for room on the transport (at most
  // timeout_ms for each entry), for a caller that cannot wait for the
  // scheduler: what cannot go is dropped. False when something was dropped.
  // on_sent does not run.
  bool flush(int timeout_ms);
  // Drops what waits and stops the timeout.
  void clear();

  std::function<void()> on_sent;

 private:
  struct Entry {
    bool event = false;
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    int channel = 0;
    Sysex_Message bytes;
  };
  static void retry(void* self);

  std::deque<Entry> waiting_;
  Scheduler* scheduler_ = nullptr;  // where the retry went
};
