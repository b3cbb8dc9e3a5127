// Before a restore: the file read, the plan made against the device, and
// the user asked about exactly what will happen.

#include <memory>
#include <string>
#include <utility>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Transfer_View.h"
#include "device/PXK.h"
#include "device/ROM.h"
#include "library/Device_Restore.h"
#include "library/Device_Transfers.h"
#include "model/Bank_File.h"
#include "model/Multisetup_Dump.h"

namespace {

Restore_Plan::Limits device_limits() {
  Restore_Plan::Limits limits;
  limits.user_programs = pxk->identity().user_program_count();
  limits.setups = pxk->identity().last_setup_index() + 1;
  limits.user_patterns = ROM::user_arp_count;
  limits.roms_known = true;
  for (int slot = 1; slot < Device_Identity::rom_slots; ++slot)
    if (const ROM* rom = pxk->identity().rom(slot))
      limits.sound_roms.push_back(rom->get_attribute(0));
  const Multisetup_Dump& own = *pxk->images().setup();
  const uint8_t* b = own.bytes();
  if (b && own.length() >= 20) {
    limits.setup_layout.assign(b + 6, b + 20);
    limits.setup_length = static_cast<std::size_t>(own.length());
  }
  return limits;
}

}  // namespace

// ---- Starting ----------------------------------------------------------------

bool Device_Restore::can_start() {
  // The plan is made against the device's images, and a request of the
  // editor's own left unanswered would take the restore's handshakes.
  Start_Needs needs;
  needs.images = true;
  needs.no_request = true;
  return may_start(needs);
}

void Device_Restore::menu_entry() {
  if (!can_start() || !transfer_view) return;
  const std::string path =
      transfer_view->choose_open_file("Restore device", cfg ? cfg->export_directory() : "");
  if (path.empty()) return;
  restore_file(path);
}

bool Device_Restore::restore_file(const std::string& path) {
  if (!can_start()) return false;
  Bank_File file;
  if (!file.read(path)) {
    if (notices) notices->alert(file.error() + "\n" + path);
    return false;
  }
  Restore_Plan plan;
  plan.make(file, device_limits());
  if (plan.jobs().empty()) {
    std::string text = "The file holds nothing that can be restored.";
    if (!plan.damaged().empty())
      text += "\n\nDamaged in the file:" + Restore_Plan::lines(plan.damaged(), plan.shown_lines);
    if (!plan.left_out().empty())
      text += "\n\nNot restorable:" + Restore_Plan::lines(plan.left_out(), plan.shown_lines);
    if (notices) notices->message(text);
    return false;
  }
  // The restore replaces what the device's edit buffer holds (loading a
  // multisetup loads its programs), so unsaved edits are asked about first.
  const int answer = pxk->copies().ask_dismiss_changes(0);
  if (answer == 2 && program_view) program_view->show_copy_dialog(Program_Copies::save_program);
  if (answer != 1) return false;
  if (!notices || notices->choice(plan.question(), "Cancel", "Restore", "") != 1) return false;
  // Something may have started while the questions were open.
  if (!can_start()) return false;
  device_transfers().hold(std::make_unique<Device_Restore>(*pxk, std::move(plan)));
  return true;
}
