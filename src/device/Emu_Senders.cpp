// The senders of the message catalogue: each builds its message for the
// current device id and queues it through the MIDI transport, applying the
// exchange-flag rules of its request.

#include <chrono>
#include <random>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Reply_Timer.h"
#include "midi/Midi_Link.h"
#include "model/Param.h"

namespace {

// False without a transport, and for any result of send_sysex other than 1.
bool queue(const Sysex_Message& m) { return midi && midi->send_sysex(m.data(), m.size()) == 1; }

int packet_delay_ms() { return cfg ? cfg->get(Option::packet_delay) : 0; }

bool closed_loop_download() { return cfg && cfg->get(Option::closed_loop_download) != 0; }

// Scheduler callback. It passes delay 0, so whether the request must be held back is decided when
// the time is up, not when it was scheduled.
void delayed_edit_buffer_request(void*) { request_edit_buffer(0); }

}  // namespace

int current_device_id() { return midi ? midi->device_id() : Emu::any_device; }

// The id is stored first because send_parameter reads it back through current_device_id(); the
// other way round, the packet delay would be addressed to the previous id.
void set_device_id(int id) {
  if (midi) midi->store_device_id(id);
  send_parameter(Param::packet_delay, packet_delay_ms());
}

bool send_parameter(int id, int value) {
  return queue(Build::parameter(current_device_id(), id, value));
}

// 100 pairs go out as messages of 41, 41 and 18. A message that cannot be queued is not counted,
// but the ones after it are still tried, so a result below the expected number means some pairs
// were not sent.
int send_parameters(const Parameter_Value* pairs, std::size_t count) {
  int sent = 0;
  for (std::size_t first = 0; first < count; first += Build::max_pairs) {
    std::size_t n = count - first < Build::max_pairs ? count - first : Build::max_pairs;
    if (queue(Build::parameters(current_device_id(), pairs + first, n))) ++sent;
  }
  return sent;
}

bool request_hardware_config() {
  if (exchange().request_pending) return false;
  exchange().request_pending = true;
  return queue(Build::hardware_config_request(current_device_id()));
}

bool request_name(int type, int number, int rom) {
  if (exchange().cancel_requested) return false;
  return queue(Build::name_request(current_device_id(), type, number, rom));
}

void request_edit_buffer(int delay_ms) {
  if (delay_ms > 0) {
    if (scheduler) scheduler->add_timeout(delay_ms / 1000.0, &delayed_edit_buffer_request, nullptr);
    return;
  }
  if (exchange().request_pending || reply_alert_showing()) {
    // One flag stands for however many requests arrive meanwhile, so they end in a single request
    // for the edit buffer as it is by then.
    exchange().edit_buffer_request_held = true;
    return;
  }
  // This request also serves one held earlier; with the flag left set, the end of the exchange
  // would send a second.
  exchange().edit_buffer_request_held = false;
  queue(Build::edit_buffer_request(current_device_id(), closed_loop_download()));
  // The timer and the pending flag are set whatever queue() returned, so the exchange counts as
  // open even if nothing went out.
  arm_reply_timer(false);
  exchange().request_pending = true;
}

void send_held_edit_buffer_request() {
  if (!exchange().edit_buffer_request_held || exchange().request_pending || reply_alert_showing())
    return;
  // A request held for a device object that has gone since is not this
  // one's to send.
  if (!pxk || !pxk->names().synced()) {
    // Dropped rather than kept, so that it cannot go out later, once a device object has its names
    // synced.
    exchange().edit_buffer_request_held = false;
    return;
  }
  request_edit_buffer(0);
}

// It looks at cancel_requested and not at request_pending, so it can go out while another exchange
// is still open.
bool request_arp_dump(int number, int rom) {
  if (exchange().cancel_requested) return false;
  exchange().request_pending = true;
  return queue(Build::arp_dump_request(current_device_id(), number, rom));
}

bool request_setup_dump() {
  if (exchange().request_pending) return false;
  if (notices) notices->status("Loading multisetup...");
  exchange().request_pending = true;
  return queue(Build::setup_dump_request(current_device_id()));
}

bool copy_program(int source, int target, int rom) {
  return queue(Build::copy_program(current_device_id(), source, target, rom));
}

bool copy_arp_settings(int source, int target, int rom) {
  return queue(Build::copy_arp_settings(current_device_id(), source, target, rom));
}

bool copy_arp_pattern(int source, int target, int rom) {
  return queue(Build::copy_arp_pattern(current_device_id(), source, target, rom));
}

bool copy_setup(int source, int target) {
  const int device = current_device_id();
  bool ok = queue(Build::copy_setup(device, source, target));
  // After a multisetup copy the device wants its id in parameter 388 again.
  ok = send_parameter(Param::setup_number, device) && ok;
  // The call stands before "&& ok" so that it is made even after an earlier failure; the result is
  // true only when all three messages were queued.
  ok = send_parameter(Param::packet_delay, packet_delay_ms()) && ok;
  return ok;
}

bool audition() {
  bool ok = true;
  for (const Sysex_Message& m : Build::audition(current_device_id())) ok = queue(m) && ok;
  return ok;
}

bool randomize() {
  bool ok = true;
  Process* process = Process::current();
  // The seed goes out only when the process state can record it; without a process the randomize
  // command is sent alone.
  if (process && !process->state().randomize_seeded) {
    process->state().randomize_seeded = true;
    std::mt19937 random(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> any14(0, 16383);
    const int a = any14(random);
    const int b = any14(random);
    ok = queue(Build::randomize_seed(current_device_id(), a, b));
  }
  ok = queue(Build::randomize(current_device_id())) && ok;
  // Asked for even when queueing failed. The delay goes through the scheduler, so this function
  // returns at once and the request follows the usual holding rules 300 ms later.
  request_edit_buffer(300);
  return ok;
}

bool send_ack(int packet) { return queue(Build::ack(current_device_id(), packet)); }

bool send_nak(int packet) { return queue(Build::nak(current_device_id(), packet)); }

bool send_eof() {
  exchange().reply_received = true;
  return queue(Build::eof(current_device_id()));
}

bool send_inquiry(int device) {
  // An inquiry starts afresh: a cancel left set would keep request_name and request_arp_dump from
  // sending anything.
  exchange().cancel_requested = false;
  const Sysex_Message m = Build::device_inquiry(device);
  bool first = queue(m);
  bool second = queue(m);
  return first && second;
}

bool master_volume(int value) { return queue(Build::master_volume(current_device_id(), value)); }
