#pragma once

#include <cstdlib>
#include <memory>

#include "app/Process.h"

// The state that ties a request to its reply. It belongs to the editor, not
// to one device object: a new PXK starts with request_pending cleared (see
// PXK's constructor), the rest lives as long as the owner of the process
// objects. GUI thread only: the
// input poll reads cancel_requested, the device code all of it. It sits on
// the transport's floor so that the input poll can read it without the
// device code.
struct Exchange_Flags {
  // A dump or reply is outstanding. Set by the hardware-configuration, edit
  // buffer, multisetup and arpeggiator requests; cleared by the replies that
  // end them (and by an expired program reply timer, so a lost reply never
  // blocks later requests).
  bool request_pending = false;
  // The awaited reply has arrived.
  bool reply_received = false;
  // The user cancelled a synchronisation: incoming SysEx is thrown away
  // unread and name and pattern requests send nothing. Cleared by every
  // inquiry sent.
  bool cancel_requested = false;

  // The program reply timer's own marks (device/Reply_Timer.h): a whole
  // program dump has been taken in since it was armed; its "did not
  // respond" alert is up.
  bool program_taken = false;
  bool alert_showing = false;
  // A request of the edit buffer that could not go out when it was asked
  // for (device/Emu_Messages.h) waits for the exchange to end.
  bool edit_buffer_request_held = false;
};

// The run's one exchange with the device, held by the owner of the process
// objects (made on first use). There is an exchange only while an owner
// exists: the running program makes its owner before anything that talks to
// the device, and every test that does makes one too.
inline Exchange_Flags& exchange() {
  Process* process = Process::current();
  if (!process) std::abort();
  Process::Owned<Exchange_Flags>& flags = process->made_on_use().exchange;
  if (!flags) flags = Process::owned(std::make_unique<Exchange_Flags>());
  return *flags;
}
