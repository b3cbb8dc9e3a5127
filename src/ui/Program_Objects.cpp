#include "ui/Program_Objects.h"

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "device/Sysex_Dispatch.h"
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

int index_of(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool create_transport() {
  rtmidi = std::make_unique<Rtmidi_Driver>("tessaran");
  loopback = Loopback_Driver::create();
  builtin_synth = Sim_Loopback::install(*loopback);
  if (builtin_synth) builtin_synth->start();

  midi = new (std::nothrow) Midi_Link(std::vector<Midi_Driver*>{rtmidi.get(), loopback.get()});
  if (!midi) return false;
  midi->set_logger(&message_log());

  input = std::make_unique<Input_Processor>();
  input->set_sysex_handler(&dispatch_sysex);
  input->set_log(&message_log());
  input->set_controller_lookup([](int controller) {
    if (!pxk) return 0;
    auto it = pxk->controller_map.find(controller);
    return it == pxk->controller_map.end() ? 0 : it->second;
  });
  input->attach(*midi);
  return true;
}

void point_at_builtin_synth() {
  if (!midi || !cfg) return;
  cfg->set(Option::output_port, index_of(midi->output_names(), sim_builtin_port_name));
  cfg->set(Option::input_port, index_of(midi->input_names(), sim_builtin_port_name));
  cfg->set(Option::device_id, 0);
}

void destroy_device_and_transport() {
  PXK* device = pxk;
  pxk = nullptr;
  if (device) {
    delete device;  // destroys the configuration store, which saves itself
  } else {
    delete cfg;
  }
  cfg = nullptr;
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
