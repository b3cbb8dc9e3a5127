#include "ui/Shell_Hooks.h"

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "model/Program_Dump.h"
#include "ui/Editor_UI.h"
#include "ui/Program_Objects.h"

namespace Shell_Hooks {

bool edit_buffer_modified() { return pxk && pxk->images().edit_buffer() && pxk->images().edit_buffer()->is_modified(); }

// The editors' current mode; the stored one while there are no editors.
int envelope_shared_mode() {
  if (Editor_UI* editor = Editor_UI::instance()) return editor->envelope_sync() ? 1 : 0;
  return cfg ? cfg->get(Option::envelope_shared_mode) : 0;
}

void destroy_device_and_transport() {
  if (Process* process = Process::current())
    Program_Objects::destroy_device_and_transport(*process);
}

}  // namespace Shell_Hooks
