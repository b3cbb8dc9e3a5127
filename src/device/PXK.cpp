#include "device/PXK.h"

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Scheduler.h"
#include "app/User_Interface.h"
#include "device/Exchange_Flags.h"
#include "device/Rom_Tables.h"

PXK::PXK() {
  // request_pending belongs to the editor, not to one device object, but a
  // request the previous object never saw answered would otherwise keep the
  // hardware-configuration request of this one from being sent.
  request_pending = false;
}

PXK::~PXK() {
  if (scheduler) {
    scheduler->remove_timeout(&PXK::inquiry_timeout, this);
    scheduler->remove_timeout(&PXK::hardware_config_timeout, this);
  }
  // 1. The setup-name cache and 2. muted or soloed layers are written back
  //    here once synchronisation and the layer editors exist.
  // 3. Nothing of this device stays on screen.
  if (ui) {
    ui->set_device_info("");
    ui->clear_name_lists();
  }
  // 4. The ROM slots; the user bank's caches are written by then.
  clear_rom_slots();
  // 5. and 6. The edit buffer, its revert copy and the multisetups go here
  //    (the initial multisetup is uploaded back to the device first).
  // 7. The setup names.
  setup_names.reset();
  // 8. The configuration store, which saves itself.
  delete cfg;
  cfg = nullptr;
}

void PXK::clear_rom_slots() {
  bool had_roms = false;
  for (auto& slot : roms) {
    had_roms = had_roms || slot;
    slot.reset();
  }
  for (int& id : rom_ids) id = -1;
  rom_count = 0;
  if (had_roms && ui) ui->clear_rom_choices();
}

std::string PXK::model_name(int code) { return ::model_name(code); }

bool PXK::Synchronize() {
  // Entry point of the name synchronisation; the synchronisation step
  // replaces this body with the real work.
  synchronisation_started = true;
  return true;
}

// Handlers of the synchronisation and transfer steps. They are reached by
// the dispatcher already; what they do is added with those steps.
void PXK::incoming_generic_name(const uint8_t*, std::size_t) {}
void PXK::incoming_preset_dump(const uint8_t*, std::size_t) {}
void PXK::incoming_arp_dump(const uint8_t*, std::size_t) {}
void PXK::incoming_setup_dump(const uint8_t*, std::size_t) {}
void PXK::incoming_ACK(int) {}
void PXK::incoming_NAK(int) {}
