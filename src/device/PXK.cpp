#include "device/PXK.h"

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Scheduler.h"
#include "device/Exchange_Flags.h"
#include "device/Port_Names.h"
#include "device/Reply_Timer.h"
#include "device/Rom_Tables.h"
#include "device/Sysex_Words.h"
#include "midi/Message_Log.h"
#include "model/Arp_Pattern_Dump.h"
#include "model/Multisetup_Dump.h"
#include "model/Program_Dump.h"

PXK::PXK() {
  // request_pending belongs to the editor, not to one device object, but a
  // request the previous object never saw answered would otherwise keep the
  // hardware-configuration request of this one from being sent.
  exchange().request_pending = false;
  // The message log names what this object's protocol says.
  message_log().set_describer(&sysex_words);
}

PXK::~PXK() {
  // A backup or restore of this device must not be left half done on it:
  // its handle ends first, while everything it puts back still exists.
  life_.end();
  if (scheduler) {
    scheduler->remove_timeout(&PXK::hardware_config_timeout, this);
    // What this object had scheduled must not run on the next one.
    scheduler->remove_timeout(&PXK::show_program_timeout, this);
  }
  setups_.cancel_timeouts();
  copies_.cancel_timeouts();
  // A reply this object waited for is not waited for by the next one: no
  // "Device did not respond" about a request of a device object now gone.
  if (reply_timer_running()) cancel_reply_timer();
  // A synchronisation of this object stops with it.
  names_.stop();
  // 1. The setup-name cache, when due; 2. the device gets the real volume
  //    of every muted layer back.
  names_.save_setup_names(false);
  mutes_.restore();
  // 3. Nothing of this device stays on screen.
  if (device_view) {
    device_view->set_device_info("");
    device_view->clear_name_lists();
  }
  // 4. The ROM slots; the user bank's caches are written first.
  names_.save_user_caches();
  clear_rom_slots();
  // 5. The edit buffer, its revert copy and the multisetups; 6. a held
  //    initial multisetup goes back to the device first, so that it keeps
  //    the multisetup it had before synchronisation fetched the names.
  setups_.release_images();
  // 7. The names of the ports it used go into the configuration store,
  //    which the owner ends next and which saves itself with them.
  remember_ports();
}

void PXK::clear_rom_slots() {
  if (identity_.clear_roms() && device_view) device_view->clear_rom_choices();
}
