// Feeds arbitrary device input through the SysEx assembly of the MIDI
// transport into the dispatcher and the device object's handlers.
//
// Input: one byte of state (bit 0 a request is pending, bit 1 an inquiry is
// pending, bit 2 synchronised, bit 3 cancel requested, bit 4 the inquiry
// asked for device 0 rather than any device), then the bytes as they would
// arrive from the synthesizer's output.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Context.h"
#include "app/Manual_Clock.h"
#include "app/Process.h"
#include "app/User_Interface.h"
#include "device/Exchange_Flags.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
#include "midi/Midi_Filter.h"
#include "midi/Sync_Log.h"
#include "midi/Sysex_Assembler.h"

namespace {

class Quiet_UI : public User_Interface {};

class Dispatch_Sink : public Sysex_Assembler::Sink {
 public:
  void sysex_entry(const uint8_t* entry, std::size_t length) override {
    if (length > Sysex_Assembler::header_size)
      dispatch_sysex(entry + Sysex_Assembler::header_size, length - Sysex_Assembler::header_size);
  }
  void channel_event(uint8_t, uint8_t, uint8_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A device answering a broadcast inquiry gets a configuration store of its
  // own; keep its files away from the user's.
  char pattern[] = "/tmp/tessaran-fuzz-XXXXXX";
  if (const char* dir = mkdtemp(pattern)) {
    setenv("HOME", dir, 1);
    setenv("XDG_CONFIG_HOME", dir, 1);
    if (chdir(dir) != 0) return 0;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static Quiet_UI quiet;
  static Manual_Clock clock;
  if (size == 0) return 0;
  Process process;
  attach_screen(&quiet);
  process.set_scheduler(&clock);

  const uint8_t state = data[0];
  PXK& device = process.replace_device();
  exchange().request_pending = state & 0x01;
  device.identity().set_inquiry_pending(state & 0x02);
  device.names().set_synced(state & 0x04);
  exchange().cancel_requested = state & 0x08;
  device.identity().set_device_id((state & 0x10) ? 0 : 127);

  Dispatch_Sink sink;
  Sysex_Assembler assembler(sink, Midi_Filter::device_input);
  assembler.feed(data + 1, size - 1, 0, Midi_Filter::all_channels);
  clock.advance(1.0);  // the hardware-configuration request and the inquiry check

  // The owner ends the device object and a configuration store made on the
  // way; the exchange flags end with it.
  process.end_objects();
  sync_log_clear();
  return 0;
}
