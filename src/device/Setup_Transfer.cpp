/*
 * Moves multisetups between the device, the images held by the device object and the user
 * interface. load takes one in: it sets the MIDI mode, effects channel and controller map, then
 * leaves the display to show_timeout a moment later. select and store both work through
 * copy_setup, where -1 stands for the current multisetup and any other number for a stored
 * location. select then asks for a dump, while store updates the image, the name table and the
 * browser itself. At the end of the device object, release_images stops the timers before it drops
 * the images.
 */
#include "device/Setup_Transfer.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/Context.h"
#include "app/Device_View.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Scheduler.h"
#include "app/Setup_View.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "midi/Midi_Link.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"

namespace {

// The controls moved by incoming controllers and the multisetup parameter
// that assigns each its MIDI controller number. When two assignments name
// the same controller, the later row wins.
struct Controller_Row {
  int index;
  int id;
};
constexpr Controller_Row controller_rows[] = {
    {1, 391},  {2, 392},  {3, 393},  {4, 394},
    {5, 395},  {6, 396},  {7, 397},  {8, 398},   // real-time controllers A-H
    {9, 406},  {10, 407}, {11, 408}, {12, 409},  // I-L
    {13, 399}, {14, 400}, {15, 401},             // footswitches 1-3
};

constexpr double setup_show_delay = 0.1;
constexpr int name_length = 16;

// The records have no terminator, so the length is passed in; a record of nothing but spaces gives
// an empty string.
std::string trimmed(const char* text, int length) {
  std::string s(text, static_cast<std::size_t>(length));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void Setup_Transfer::load() {
  if (notices) notices->status("Loading multisetup...");
  if (p.images().setup_init()) {
    // The held initial multisetup becomes two objects, the current one and its unedited
    // counterpart. It is then dropped, so a later load keeps the current multisetup instead of
    // going back to it.
    p.images().set_setup(std::make_unique<Multisetup_Dump>(p.images().setup_init()->length(),
                                                           p.images().setup_init()->bytes()));
    p.images().set_setup_unedited(std::make_unique<Multisetup_Dump>(
        p.images().setup_init()->length(), p.images().setup_init()->bytes()));
    p.images().set_setup_init(nullptr);
  }
  if (!p.images().setup()) return;
  p.channel().set_midi_mode(p.images().setup()->get_value(Param::midi_mode, 0));
  p.channel().set_fx_channel(p.images().setup()->get_value(Param::fx_channel, 0));
  if (midi) midi->set_midi_mode(p.channel().midi_mode());
  if (device_view) device_view->reset_cache_rom_choice();
  build_controller_map();
  if (setup_view) {
    setup_view->select_setup_line(p.channel().setup_number() + 1);
    setup_view->set_setup_browser_active(true);
    if (const char* record = p.names().setup_name(p.channel().setup_number()))
      setup_view->set_setup_name_field(trimmed(record, name_length));
  }
  if (scheduler) {
    // Removing first restarts the delay, so loads in quick succession show once. The data is the
    // device object, not this, and cancel_timeouts has to pass the same pair to find the entry.
    scheduler->remove_timeout(&Setup_Transfer::show_timeout, &p);
    scheduler->add_timeout(setup_show_delay, &Setup_Transfer::show_timeout, &p);
  }
}

// The multisetup may have gone during the delay, hence the check. The first run starts
// program_request, which repeats itself when unanswered; later runs go through edit_parameter as
// if the user had picked the channel.
void Setup_Transfer::show_timeout(void* self) {
  PXK* device = static_cast<PXK*>(self);
  if (!device->images().setup()) return;
  device->images().setup()->show();
  const int channel = device->images().setup()->get_value(Param::basic_channel, 0);
  if (program_view) program_view->set_basic_channel_selector(channel);
  if (!device->startup_program_asked) {
    // The first multisetup shown is the start-up's: its program is the
    // last thing the start-up waits for, and is tried again.
    device->startup_program_asked = true;
    device->program_request.start();
    return;
  }
  // The selector's own action: the channel is selected and its program asked for.
  device->edit_parameter(Param::channel_select, channel, Param::no_layer);
}

void Setup_Transfer::build_controller_map() {
  p.channel().clear_controls();
  if (!p.images().setup()) return;
  // Table order settles conflicts: if parameters 391 and 399 both hold 64, control 1 is assigned
  // first and control 13 then takes its place. An absent parameter leaves its control unassigned,
  // since the map was cleared beforehand.
  for (const Controller_Row& r : controller_rows) {
    const int controller = p.images().setup()->get_value(r.id, 0);
    if (controller == Param::absent) continue;
    p.channel().assign_control(controller, r.index);
  }
}

// Unsaved program edits are put to the user first, and any answer but 1 leaves everything as it
// was. After consent the modified flag is cleared, as those edits are given up.
void Setup_Transfer::select(int line) {
  if (line < 1) return;
  if (p.images().edit_buffer() && p.images().edit_buffer()->is_modified() &&
      p.copies().ask_dismiss_changes(0) != 1)
    return;
  if (p.images().edit_buffer()) p.images().edit_buffer()->set_modified(false);
  if (program_view) {
    program_view->set_undo_active(false);
    program_view->set_redo_active(false);
    setup_view->set_setup_browser_active(false);
  }
  copy_setup(line - 1, -1);
  request_setup_dump();
}

// Nothing changes before the user picks "Overwrite", which is answer 1; without notices there is
// no one to ask, so nothing is stored. The current number is refused as a target, and a negative
// one is ignored.
void Setup_Transfer::store(int n, const char* name) {
  if (n == p.channel().setup_number()) {
    if (notices) notices->alert("Target must be different from currently\nselected setup.");
    return;
  }
  if (!p.images().setup() || n < 0) return;
  // Every other location holds a multisetup of its own.
  if (!notices ||
      notices->choice("Overwrite " + setup_words(n) + "?", "Cancel", "Overwrite", "") != 1)
    return;
  p.channel().set_setup_number(n);
  char clean[Multisetup_Dump::name_length + 1];
  if (Multisetup_Dump::clean_name(name ? name : "", clean) && setup_view)
    setup_view->set_setup_name_field(trimmed(clean, name_length));
  // The name goes out one character per parameter and must precede copy_setup, so that the stored
  // copy carries it. The cast keeps character values from turning negative where char is signed.
  for (int i = 0; i < name_length; ++i) {
    send_parameter(Param::setup_name_first + i, static_cast<uint8_t>(clean[i]));
    p.images().setup()->set_value(Param::setup_name_first + i, static_cast<uint8_t>(clean[i]), 0);
  }
  copy_setup(-1, n);
  p.images().setup()->set_value(Param::setup_number, n, 0);
  p.names().rename_setup(n, clean);
  if (setup_view) {
    char line[16];
    std::snprintf(line, sizeof line, "%02d: ", n);
    setup_view->set_setup_line(n + 1, line + std::string(clean, name_length));
    setup_view->select_setup_line(n + 1);
    notices->status("Multisetup saved to " + setup_words(n) + ".");
  }
}

void Setup_Transfer::fetch() { p.setup_request.start(); }

// True from the start in show_timeout until the request is answered, stopped or out of tries;
// report_missing_reply then logs the loss instead of raising its alert.
bool Setup_Transfer::startup_program_waited() const { return p.program_request.running(); }

void Setup_Transfer::cancel_timeouts() {
  if (scheduler) scheduler->remove_timeout(&Setup_Transfer::show_timeout, &p);
}

std::string Setup_Transfer::setup_words(int n) const {
  char line[16];
  std::snprintf(line, sizeof line, "%02d", n);
  const char* record = p.names().setup_name(n);
  if (!record) return line;
  std::string name(record, name_length);
  // For an all-blank record the search gives npos, and npos + 1 wraps to 0, so the whole name is
  // erased and only the number is returned.
  name.erase(name.find_last_not_of(' ') + 1);
  return name.empty() ? std::string(line) : std::string(line) + ": " + name;
}

void Setup_Transfer::upload_initial() {
  if (!p.images().setup_init()) return;
  if (notices) {
    notices->status("Uploading user multisetup...");
    notices->flush();
  }
  if (midi)
    midi->send_sysex(p.images().setup_init()->bytes(),
                     static_cast<std::size_t>(p.images().setup_init()->length()));
}

// Timers go first, because their handlers work on the images released below. An initial multisetup
// is still held only if load has not taken it over, and it must be sent before its image is
// dropped.
void Setup_Transfer::release_images() {
  if (scheduler) scheduler->remove_timeout(&PXK::show_program_timeout, &p);
  cancel_timeouts();
  p.copies().cancel_timeouts();
  p.images().set_edit_buffer(nullptr);
  p.images().set_revert_copy(nullptr);
  p.images().set_setup(nullptr);
  p.images().set_setup_unedited(nullptr);
  if (p.images().setup_init()) {
    upload_initial();
    p.images().set_setup_init(nullptr);
  }
  p.images().set_arp_pattern(nullptr);
}
