#include "ui/Program_Objects.h"

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "device/Port_Names.h"
#include "device/Sysex_Dispatch.h"
#include "library/Device_Transfers.h"
#include "midi/Input_Processor.h"
#include "midi/Loopback_Driver.h"
#include "midi/Message_Log.h"
#include "midi/Midi_Link.h"
#include "midi/Rtmidi_Driver.h"
#include "sim/Sim_Loopback.h"

namespace Program_Objects {
namespace {

std::unique_ptr<Rtmidi_Driver> rtmidi;
std::unique_ptr<Loopback_Driver> loopback;
std::unique_ptr<Sim_Loopback> builtin_synth;
std::unique_ptr<Input_Processor> input;

}  // namespace

bool create_transport() {
  rtmidi = std::make_unique<Rtmidi_Driver>("tessaran");
  loopback = Loopback_Driver::create();
  // The built-in synthesizer runs as long as the program: it keeps no
  // record of what it sends and receives.
  Sim_Config builtin;
  builtin.keep_record = false;
  builtin_synth = Sim_Loopback::install(*loopback, builtin);
  // Its thread starts only when the editor opens its port.
  if (builtin_synth) builtin_synth->start_on_open();

  midi = new (std::nothrow) Midi_Link(std::vector<Midi_Driver*>{rtmidi.get(), loopback.get()});
  if (!midi) return false;
  midi->set_logger(&message_log());

  input = std::make_unique<Input_Processor>();
  input->set_sysex_handler(&dispatch_sysex);
  input->set_log(&message_log());
  input->set_controller_lookup([](int controller) {
    if (!pxk) return 0;
    return pxk->channel().control_of(controller);
  });
  input->attach(*midi);
  return true;
}

void point_at_builtin_synth() {
  if (!midi) return;
  // The store of the built-in synthesizer's own folder takes over, so that
  // nothing of a real device with the same id is read or written.
  delete cfg;
  cfg = new Config_Store(0, true);
  cfg->side().set(Side_Key::output_port_name, sim_builtin_port_name);
  cfg->side().set(Side_Key::input_port_name, sim_builtin_port_name);
  cfg->side().remove(Side_Key::controller_port_name);
  cfg->set(Option::controller_port, -1);
  Port_Names::resolve_saved_ports();
  cfg->apply(false);
}

void destroy_device_and_transport() {
  PXK* device = pxk;
  pxk = nullptr;
  if (device) {
    delete device;  // destroys the configuration store, which saves itself
  } else {
    remember_ports();
    delete cfg;
  }
  cfg = nullptr;
  // A backup or restore (done with the device now) keeps time-outs on the
  // scheduler: it goes before the scheduler and the transport do.
  Device_Transfers::end();
  if (input) input->detach();
  delete midi;
  midi = nullptr;
  input.reset();
  if (builtin_synth) builtin_synth->stop();
  builtin_synth.reset();
  loopback.reset();
  rtmidi.reset();
}

}  // namespace Program_Objects
