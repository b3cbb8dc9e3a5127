/*
 * Holds outgoing MIDI messages in a queue and feeds them to the output ring as room appears.
 * Posting only queues; pump() sends from the front until an entry does not fit, then sets a
 * timeout whose callback, retry(), calls pump() again. flush() empties the same queue by waiting
 * on the transport, and clear() drops it.
 */
#include "library/Midi_Outbox.h"

#include <utility>

#include "app/Context.h"
#include "app/Scheduler.h"
#include "midi/Midi_Link.h"

namespace {
// What an entry takes in the output ring besides its bytes.
constexpr std::size_t sysex_entry_overhead = 3;
constexpr std::size_t event_entry_size = 3;
// How soon a full ring is looked at again: about three bytes on the line.
constexpr double retry_seconds = 0.001;
}  // namespace

Midi_Outbox::Midi_Outbox() = default;

Midi_Outbox::~Midi_Outbox() { clear(); }

void Midi_Outbox::post(Sysex_Message m) {
  Entry e;
  e.bytes = std::move(m);
  waiting_.push_back(std::move(e));
}

void Midi_Outbox::post_event(int status, int data1, int data2, int channel) {
  Entry e;
  e.event = true;
  e.status = status;
  e.data1 = data1;
  e.data2 = data2;
  e.channel = channel;
  waiting_.push_back(std::move(e));
}

// A direct call replaces a pending retry, so two are never outstanding. on_sent also runs when the
// queue was empty from the start or was dropped for want of a MIDI link.
void Midi_Outbox::pump() {
  if (scheduler_) scheduler_->remove_timeout(&Midi_Outbox::retry, this);
  scheduler_ = nullptr;
  while (!waiting_.empty()) {
    if (!midi) {
      waiting_.clear();
      break;
    }
    const Entry& e = waiting_.front();
    // An entry goes in whole or not at all: 100 bytes of SysEx wait for 103 free ones.
    const std::size_t need = e.event ? event_entry_size : e.bytes.size() + sysex_entry_overhead;
    if (midi->output_space() < need) {
      // Without a scheduler the entries stay queued until the next call.
      if (!scheduler) return;
      scheduler_ = scheduler;
      scheduler_->add_timeout(retry_seconds, &Midi_Outbox::retry, this);
      return;
    }
    if (e.event)
      midi->send_event(e.status, e.data1, e.data2, e.channel);
    else
      midi->send_sysex(e.bytes.data(), e.bytes.size());
    waiting_.pop_front();
  }
  if (on_sent) on_sent();
}

bool Midi_Outbox::flush(int timeout_ms) {
  if (scheduler_ && scheduler_ == scheduler) scheduler_->remove_timeout(&Midi_Outbox::retry, this);
  scheduler_ = nullptr;
  bool all = true;
  for (const Entry& e : waiting_) {
    const std::size_t need = e.event ? event_entry_size : e.bytes.size() + sysex_entry_overhead;
    if (!midi || !midi->wait_for_output_space(static_cast<uint32_t>(need), timeout_ms)) {
      all = false;
      break;
    }
    if (e.event)
      midi->send_event(e.status, e.data1, e.data2, e.channel);
    else
      all = midi->send_sysex(e.bytes.data(), e.bytes.size()) == 1 && all;
  }
  waiting_.clear();
  return all;
}

void Midi_Outbox::clear() {
  waiting_.clear();
  if (scheduler_ && scheduler_ == scheduler) scheduler_->remove_timeout(&Midi_Outbox::retry, this);
  scheduler_ = nullptr;
}

void Midi_Outbox::retry(void* self) {
  auto* box = static_cast<Midi_Outbox*>(self);
  // This timeout has already fired, so pump() must not remove it.
  box->scheduler_ = nullptr;
  box->pump();
}
