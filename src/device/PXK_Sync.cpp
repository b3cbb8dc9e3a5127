// The device object's part of synchronisation: what it hands to its name
// synchronisation, and deleting caches.

#include <cstdio>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Notices.h"
#include "device/Emu_Protocol.h"
#include "device/Name_Cache.h"
#include "device/PXK.h"

bool PXK::Synchronize() { return names_.start(); }

void PXK::cancel_synchronisation() { names_.cancel(); }

void PXK::incoming_generic_name(const uint8_t* m, std::size_t length) {
  names_.incoming_name(m, length);
}

// ---- Deleting caches -----------------------------------------------------------

void PXK::delete_caches(int device, int rom) {
  if (!cfg || (device == -1 && rom == -1)) {
    if (device_view) device_view->close_cache_dialog();
    return;
  }
  const std::string dir = cfg->directory();
  // The destructor writes the caches that are due: they go with the rest.
  // This object ends here, with its configuration store.
  Process::current()->end_device();
  std::vector<std::string> patterns;
  if (device >= 0) patterns.push_back(Name_Cache::user_pattern(device));
  if (rom > 0) patterns.push_back(Name_Cache::rom_pattern(rom));
  int deleted = 0;
  for (const std::string& name : Name_Cache::list(dir)) {
    bool match = false;
    for (const std::string& pattern : patterns)
      match = match || Name_Cache::matches(name.c_str(), pattern.c_str());
    if (!match) continue;
    const std::string path = dir + "/" + name;
    if (std::remove(path.c_str()) != 0) {
      if (notices) notices->alert("Could not delete\n" + path);
    } else {
      ++deleted;
    }
  }
  if (device_view) {
    device_view->close_cache_dialog();
    notices->message("OK. Deleted " + std::to_string(deleted) + " files from\n" + dir +
                     ".\nPress OK to synchronize missing data.");
  }
  Process::current()->replace_device().connect(true, -1);
}
