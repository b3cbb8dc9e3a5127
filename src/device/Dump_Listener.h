#pragma once

#include <cstddef>
#include <cstdint>

#include "app/Context.h"

// A whole-device transfer (a backup or a restore) takes the device's dumps
// and handshakes for itself while it runs: the dispatcher hands them to the
// listener instead of the device object, so the editor's edit buffer, its
// multisetup images and the exchange flags stay as they were. Only one
// listener exists at a time; it sets itself and clears itself.
//
// Every message is whole (F0 ... F7) and at least as long as the
// dispatcher's minimum for its command. GUI thread only.
class Dump_Listener {
 public:
  virtual ~Dump_Listener() = default;
  // One program dump message: a header or a data packet, either loop mode.
  virtual void program_packet(const uint8_t* m, std::size_t length) = 0;
  virtual void setup_dump(const uint8_t* m, std::size_t length) = 0;
  virtual void arp_dump(const uint8_t* m, std::size_t length) = 0;
  virtual void ack(int packet) = 0;
  virtual void nak(int packet) = 0;
  virtual void eof() = 0;
  virtual void cancel() = 0;
};

// The listener of the moment, the running whole-device job its owner holds
// (Process::running_job()); null when the device object takes the dumps.
inline constexpr Process_Link<Dump_Listener, &Process_Links::running_job> dump_listener{};
// A transfer makes itself the listener as it starts and clears it (null) as
// it ends.
inline void set_dump_listener(Dump_Listener* listener) {
  if (Process* process = Process::current()) process->links().running_job = listener;
}
