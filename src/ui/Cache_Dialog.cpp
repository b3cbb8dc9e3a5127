/*
 * Builds a small FLTK dialog for choosing which cached names to delete and passes the choice to
 * Name_Sync::delete_caches. The Flash and ROM checks each switch a group of controls, in which
 * "All" decides between everything and a single item; their callbacks share update_states.
 * Pressing OK turns the widget states into two integer selectors and asks about unsaved edits
 * before deleting. The ROM menu is filled in step with rom_ids_, because the chosen menu index is
 * looked up there.
 */
#include "ui/Cache_Dialog.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Spinner.H>

#include "device/PXK.h"
#include "ui/Dialog_Style.h"
#include "ui/Exit_Actions.h"
#include "ui/Port_Menu.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Menu_Style.h"

namespace {
// The spinner stops one below every_device (127), so an id picked in it cannot be mistaken for the
// value that means all devices.
constexpr int max_device_id = 126;
constexpr int dismiss = 1;  // the answer of the dismiss question that lets us go on
}  // namespace

Cache_Dialog::Cache_Dialog() {
  // FLTK makes a new window the current group, so the widgets created up to its end() become its
  // children.
  window_ = new Fl_Double_Window(width, height, "Synchronize");
  auto* heading = new Fl_Box(10, 5, width - 20, 22, "Synchronize");
  heading->labelfont(FL_BOLD);
  heading->labelsize(15);

  flash_ = new Fl_Check_Button(10, 38, 65, 22, "Flash");
  flash_->tooltip("Delete Program- and Arp-Name data!");
  flash_->callback(flash_changed, this);
  // Until its end() this group collects "All" and "ID", which lets update_states switch both with
  // one call.
  flash_group_ = new Fl_Group(80, 38, 170, 22);
  all_devices_ = new Fl_Check_Button(80, 38, 50, 22, "All");
  all_devices_->tooltip("Delete all User data!");
  all_devices_->value(1);
  all_devices_->callback(all_devices_changed, this);
  id_ = new Fl_Spinner(170, 38, 60, 22, "ID");
  id_->tooltip("Delete User data for the device configured using this ID only!");
  id_->range(0, max_device_id);
  id_->step(1);
  id_->format("%g");
  id_->value(0);
  flash_group_->end();

  rom_ = new Fl_Check_Button(10, 72, 65, 22, "ROM");
  rom_->tooltip(
      "Delete ROM data (once downloaded they never change so this is only useful if "
      "initialization went wrong)!");
  rom_->callback(rom_changed, this);
  rom_group_ = new Fl_Group(80, 72, 170, 22);
  all_roms_ = new Fl_Check_Button(80, 72, 50, 22, "All");
  all_roms_->tooltip("Delete all ROM data!");
  all_roms_->value(1);
  all_roms_->callback(all_roms_changed, this);
  rom_choice_ = new Fl_Choice(160, 72, 90, 22, "ROM ");
  Menu_Style::pop_up_flat(rom_choice_);
  rom_choice_->tooltip("Delete  ROM data of this ROM only!");
  rom_group_->end();

  ok_ = new Fl_Button(45, 112, 80, 25, "OK");
  ok_->tooltip("Delete and synchronize chosen data.");
  ok_->callback(ok_pressed, this);
  cancel_ = new Fl_Button(135, 112, 80, 25, "Cancel");
  cancel_->tooltip("Close this dialog without deleting anything.");
  cancel_->callback(cancel_pressed, this);
  window_->end();
  Dialog_Style::compact(window_);
  // Setting a check with value() does not run its callback, so the first state is applied here:
  // Flash and ROM start off, hence both groups start inactive.
  update_states();
}

// Deleting an FLTK window deletes its child widgets too, so the other widget pointers must not be
// deleted separately.
Cache_Dialog::~Cache_Dialog() { delete window_; }

void Cache_Dialog::show() { Window_Placement::show_window(window_); }

void Cache_Dialog::close() {
  window_->hide();
  // ok_pressed leaves the button off after a deletion; without this the dialog would come back
  // with a dead "OK".
  ok_->activate();
}

void Cache_Dialog::add_rom(int id, const char* name) {
  rom_ids_.push_back(id);
  rom_choice_->add(Port_Menu::item_text(name ? name : "").c_str());
  // An FLTK menu without a selection reports -1, so the first ROM added to an empty menu becomes
  // the choice.
  if (rom_choice_->value() < 0) rom_choice_->value(0);
}

void Cache_Dialog::clear_roms() {
  rom_ids_.clear();
  rom_choice_->clear();
}

void Cache_Dialog::reset_rom_choice() {
  if (!rom_ids_.empty()) rom_choice_->value(0);
}

void Cache_Dialog::set_device_id(int id) { id_->value(id); }

// A frame's controls are usable only while its check is on; the single-item
// control only while its "All" is off.
void Cache_Dialog::update_states() {
  // A deactivated group blocks its children whatever their own flags say, so the two "All" checks
  // below can be applied independently of the group state.
  if (flash_->value())
    flash_group_->activate();
  else
    flash_group_->deactivate();
  if (all_devices_->value())
    id_->deactivate();
  else
    id_->activate();
  if (rom_->value())
    rom_group_->activate();
  else
    rom_group_->deactivate();
  if (all_roms_->value())
    rom_choice_->deactivate();
  else
    rom_choice_->activate();
}

// Flash off gives -1, Flash with "All" gives 127, and Flash with "All" off and ID 5 gives 5.
int Cache_Dialog::device_selector() const {
  if (!flash_->value()) return none;
  if (all_devices_->value()) return every_device;
  return static_cast<int>(id_->value());
}

int Cache_Dialog::rom_selector() const {
  if (!rom_->value()) return none;
  if (all_roms_->value()) return every_rom;
  const int i = rom_choice_->value();
  // With an empty ROM menu the index is -1, which ends as none instead of reading outside
  // rom_ids_.
  if (i < 0 || i >= static_cast<int>(rom_ids_.size())) return none;
  return rom_ids_[static_cast<std::size_t>(i)];
}

void Cache_Dialog::flash_changed(Fl_Widget*, void* self) {
  static_cast<Cache_Dialog*>(self)->update_states();
}
void Cache_Dialog::all_devices_changed(Fl_Widget*, void* self) {
  static_cast<Cache_Dialog*>(self)->update_states();
}
void Cache_Dialog::rom_changed(Fl_Widget*, void* self) {
  static_cast<Cache_Dialog*>(self)->update_states();
}
void Cache_Dialog::all_roms_changed(Fl_Widget*, void* self) {
  static_cast<Cache_Dialog*>(self)->update_states();
}

void Cache_Dialog::cancel_pressed(Fl_Widget*, void* self) {
  static_cast<Cache_Dialog*>(self)->close();
}

void Cache_Dialog::ok_pressed(Fl_Widget*, void* self) {
  auto* s = static_cast<Cache_Dialog*>(self);
  // Off before the question and the deletion, so that a second press cannot start another run.
  s->ok_->deactivate();
  const int device = s->device_selector();
  const int rom = s->rom_selector();
  // Deleting caches replaces the device object, and the program in its edit
  // buffer goes with it: unsaved edits need the question first.
  if ((device != none || rom != none) && ask_dismiss_changes(0) != dismiss) {
    // Any answer but dismiss keeps the dialog open with its choices, ready for another try.
    s->ok_->activate();
    return;
  }
  Name_Sync::delete_caches(device, rom);
}
