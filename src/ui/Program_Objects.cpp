#include "ui/Program_Objects.h"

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
#include "ui/Bank_Device.h"
#include "ui/Fl_Gui_Wakeup.h"

namespace Program_Objects {

bool create_transport(Process& process) {
  auto rtmidi = std::make_unique<Rtmidi_Driver>("tessaran");
  std::unique_ptr<Loopback_Driver> loopback = Loopback_Driver::create();
  // The built-in synthesizer runs as long as the program: it keeps no
  // record of what it sends and receives.
  Sim_Config builtin;
  builtin.keep_record = false;
  std::unique_ptr<Sim_Loopback> builtin_synth = Sim_Loopback::install(*loopback, builtin);
  // Its thread starts only when the editor opens its port.
  if (builtin_synth) builtin_synth->start_on_open();

  std::unique_ptr<Midi_Link> link(
      new (std::nothrow) Midi_Link(std::vector<Midi_Driver*>{rtmidi.get(), loopback.get()}));
  // The drivers end after the transport, the built-in synthesizer before
  // the loopback driver it sits on.
  process.add_driver(Process::owned<Midi_Driver>(std::move(rtmidi)));
  process.add_driver(Process::owned<Midi_Driver>(std::move(loopback)));
  // Held with the bank file it may be given to hold ("Open bank as device...").
  if (builtin_synth)
    process.set_builtin_synth(
        Process::Owned<void>(new Bank_Device(std::move(builtin_synth)),
                             [](void* p) { delete static_cast<Bank_Device*>(p); }));
  if (!link) return false;
  link->set_logger(&message_log());
  process.set_transport(Process::owned(std::move(link)));

  auto input = std::make_unique<Input_Processor>();
  input->set_sysex_handler(&dispatch_sysex);
  input->set_log(&message_log());
  input->set_controller_lookup([](int controller) {
    if (!pxk) return 0;
    return pxk->channel().control_of(controller);
  });
  input->attach(*midi);
  process.set_input(Process::owned(std::move(input)));
  // Input wakes the GUI thread, which otherwise sleeps; without the pipe
  // the transport polls.
  Midi_Link* transport = midi;
  auto wakeup = std::make_unique<Fl_Gui_Wakeup>([transport] { transport->take_woken_input(); });
  if (wakeup->ready() && midi->set_gui_wakeup(wakeup.get()))
    process.set_transport_wakeup(Process::owned<Gui_Wakeup>(std::move(wakeup)));
  // A backup or restore (done with the device by then) keeps time-outs on
  // the scheduler: it ends before the scheduler and the transport do.

  return true;
}

void point_at_builtin_synth(Process& process) {
  if (!midi) return;
  // The store of the built-in synthesizer's own folder takes over, so that
  // nothing of a real device with the same id is read or written.
  process.set_config_store(std::make_unique<Config_Store>(0, true));
  cfg->side().set(Side_Key::output_port_name, sim_builtin_port_name);
  cfg->side().set(Side_Key::input_port_name, sim_builtin_port_name);
  cfg->side().remove(Side_Key::controller_port_name);
  cfg->set(Option::controller_port, -1);
  Port_Names::resolve_saved_ports();
  cfg->apply(false);
}

void destroy_device_and_transport(Process& process) {
  // Without a device object the store still keeps the ports in use.
  if (!pxk) remember_ports();
  process.end_objects();
}

}  // namespace Program_Objects
