// The owner's replacements of the device object and of the configuration
// store: here, where both types and the ports' names are known.

#include <memory>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Process.h"
#include "device/PXK.h"
#include "device/Port_Names.h"

PXK& Process::replace_device() {
  // The store goes with a device object that was there; the first one
  // connects with the store start-up made.
  if (device_) end_device();
  device_ = owned(std::make_unique<PXK>());
  return *device_;
}

Config_Store& Process::replace_config_store(int id, bool builtin_synth) {
  remember_ports();
  end_config_store();
  config_ = owned(std::make_unique<Config_Store>(id, builtin_synth));
  config_->apply(false);
  // Its positions are today's, whatever list order it was saved with.
  Port_Names::resolve_saved_ports();
  const std::string report = config_->take_load_report();
  if (!report.empty() && notices) notices->status(report);
  return *config_;
}
