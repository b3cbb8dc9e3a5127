#include "ui/Shell_Hooks.h"

#include "app/Config_Store.h"
#include "app/Context.h"

namespace Shell_Hooks {

bool edit_buffer_modified() { return false; }

void open_save_dialog() {}

int envelope_shared_mode() { return cfg ? cfg->get(Option::envelope_shared_mode) : 0; }

void destroy_device_and_transport() {
  delete cfg;
  cfg = nullptr;
}

}  // namespace Shell_Hooks
