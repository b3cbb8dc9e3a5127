#include "ui/Shell_Hooks.h"

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Settings_View.h"
#include "device/PXK.h"
#include "model/Program_Dump.h"
#include "ui/Program_Objects.h"

namespace Shell_Hooks {

bool edit_buffer_modified() {
  return pxk && pxk->images().edit_buffer() && pxk->images().edit_buffer()->is_modified();
}

// The editors' current mode; the stored one while there are no editors.
int envelope_shared_mode() {
  const int shown = settings_view->envelope_shared_mode();
  if (shown >= 0) return shown;
  return cfg ? cfg->get(Option::envelope_shared_mode) : 0;
}

void destroy_device_and_transport() {
  if (Process* process = Process::current())
    Program_Objects::destroy_device_and_transport(*process);
}

}  // namespace Shell_Hooks
