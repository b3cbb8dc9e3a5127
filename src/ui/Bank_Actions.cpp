/*
 * Opens a bank file as the memory of the built-in synthesizer, writes it back and closes it,
 * keeping the window title, resting status and save entries in step. Opening runs from the
 * question about unsaved changes through reading the file and settling its model to loading and
 * connecting. Saving starts a backup, whose callback marks the bank as saved. The path and the
 * change count these steps share live in Bank_Device.
 */
#include "ui/Bank_Actions.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Transfer_View.h"
#include "device/Name_Cache.h"
#include "device/PXK.h"
#include "device/Port_Names.h"
#include "library/Device_Backup.h"
#include "midi/Builtin_Port.h"
#include "midi/Midi_Link.h"
#include "model/Bank_File.h"
#include "sim/Sim_Config.h"
#include "sim/Sim_Tables.h"
#include "ui/Bank_Device.h"
#include "ui/Editor_UI.h"
#include "ui/Main_Menu.h"
#include "ui/Main_Window.h"
#include "ui/Notice_Screen.h"
#include "ui/Program_Objects.h"
#include "ui/widgets/Double_Window.h"

namespace {

constexpr const char* window_title = "tessaran";

std::string file_name_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The user bank's name caches of the built-in synthesizer: they hold the
// names of whatever it held last, another bank's or its own.
void forget_user_caches(const std::string& dir) {
  // An empty folder means there is nothing to clear; cache_folder() returns one when no bank was
  // open.
  if (dir.empty()) return;
  const std::string pattern = Name_Cache::user_pattern(0);
  for (const std::string& name : Name_Cache::list(dir))
    if (Name_Cache::matches(name.c_str(), pattern.c_str())) std::remove((dir + "/" + name).c_str());
}

void say(const std::string& text) {
  if (notices) notices->status(text);
}

// The bank file, while the device the editor works on is the built-in
// synthesizer that holds it (the "Open device" dialog may have gone to
// another port since).
Bank_Device* bank_as_device() {
  Bank_Device* bank = Bank_Device::current();
  if (!bank || !bank->is_open() || !midi) return nullptr;
  // Both directions must be the built-in synthesizer: with only one of them moved to another port,
  // the bank no longer counts as the device.
  const bool ports = is_builtin_synth_port(Port_Names::output_name(midi->output_port())) &&
                     is_builtin_synth_port(Port_Names::input_name(midi->input_port()));
  return ports ? bank : nullptr;
}

}  // namespace

namespace Bank_Actions {

std::string silence_note() {
  Bank_Device* bank = bank_as_device();
  if (!bank) return "";
  return bank->title() + ": a file, nothing sounds.";
}

// Call this after every change of bank, path or ports, since it works everything out afresh from
// bank_as_device().
void show_bank_state(Editor_UI& ui) {
  Bank_Device* bank = bank_as_device();
  const bool open = bank != nullptr;
  const std::string title = open ? bank->title() + " - " + window_title : window_title;
  if (auto* w = ui.main_window()) w->copy_label(title.c_str());
  if (Notice_Screen* n = ui.notice_screen()) n->set_resting_status(open ? bank->title() : "");
  if (ui.has_main()) {
    ui.main().menu()->set_item_active(Main_Menu::Item::save_bank, open);
    ui.main().menu()->set_item_active(Main_Menu::Item::save_bank_as, open);
  }
}

void open_bank(Editor_UI& ui) {
  Bank_Device* bank = Bank_Device::current();
  Process* process = Process::current();
  if (!bank || !process || !midi) {
    say("*** The built-in synthesizer is not available.");
    return;
  }
  // After "Save" this call ends here and open_bank() runs again from the top once the file is
  // written. By then saved_as() has moved the saved count, so the question does not come up a
  // second time unless something was stored during the backup.
  if (!may_leave([&ui] { open_bank(ui); })) return;
  const std::string path = transfer_view
                               ? transfer_view->choose_open_file("Open bank as device",
                                                                 cfg ? cfg->export_directory() : "")
                               : "";
  if (path.empty()) return;
  Bank_File file;
  if (!file.read(path)) {
    if (notices) notices->alert("Could not read the bank file:\n" + file.error());
    return;
  }
  Bank_Needs needs = Bank_Twin::needs_of(file, file_name_of(path));
  if (file.items().empty()) {
    if (notices) notices->alert("The file holds no program, multisetup or pattern dump:\n" + path);
    return;
  }
  if (!needs.told()) {
    // Asked once: the built-in synthesizer's own instrument, as the demo is.
    const Sim_Config builtin;
    const std::string model = sim_model_or_default(builtin.model).name;
    const std::string rom = sim_rom_or_default(builtin.roms.front()).name;
    if (!notices ||
        notices->choice("The file does not say which instrument it comes from.\nOpen it as a " +
                            model + " with the " + rom + " sound ROM?",
                        "Cancel", "Open", "") != 1)
      return;
    // Only what the file left untold is filled in: a model known from the file name stays, even
    // when the sound ROMs come from the built-in configuration.
    if (needs.model < 0) needs.model = builtin.model;
    if (needs.roms.empty()) needs.roms = builtin.roms;
  }
  std::string error;
  // Read before load() sets a new path, while is_open() still speaks of the bank being left.
  const std::string old_dir = cache_folder();
  PXK& device = process->replace_device();
  forget_user_caches(old_dir);
  if (!bank->load(path, file, needs.model, needs.roms, error)) {
    if (notices) notices->alert(error);
    return;
  }
  Program_Objects::point_at_builtin_synth(*process);
  // With no bank open before, old_dir was empty and the first call removed nothing. This one
  // clears the folder the new bank will use, so its names are not taken from an older cache.
  forget_user_caches(cfg ? cfg->directory() : "");
  show_bank_state(ui);
  say("Opened " + bank->title() + " as the device (" + std::to_string(needs.programs) +
      " programs, " + std::to_string(needs.multisetups) + " multisetups, " +
      std::to_string(needs.patterns) + " patterns).");
  // Connecting comes last, when the synthesizer already holds the bank's contents.
  device.connect(true, 0);
}

void save_bank(Editor_UI& ui, bool as) {
  Bank_Device* bank = bank_as_device();
  if (!bank) {
    say("*** No bank is open as the device.");
    return;
  }
  std::string path = bank->path();
  if (as) {
    path = transfer_view ? transfer_view->choose_save_file("Save bank as", bank->path()) : "";
    if (path.empty()) return;
  }
  // What the device holds as the backup begins is what the file holds.
  const long changes = bank->changes();
  Editor_UI* shown = &ui;
  // The callback may run after this function has returned, so path and count are captured by
  // value, while the bank and the UI must outlive the backup. If the count is 5 at the start and 6
  // at the end, saved_as() records 5 and modified() stays true for the later store.
  Device_Backup::start_to(path, [bank, path, changes, shown](bool written) {
    if (!written) return;
    bank->saved_as(path, changes);
    show_bank_state(*shown);
  });
}

// False means the caller must stop, either because the user cancelled or because a save is under
// way and then() will carry on. Without notices nobody can be asked, and the answer is true.
bool may_leave(const std::function<void()>& then) {
  Bank_Device* bank = Bank_Device::current();
  if (!bank || !bank->modified() || !notices) return true;
  const std::string name = file_name_of(bank->path());
  // Saved only while the bank is the device: otherwise the backup would
  // write the other device into the bank's file.
  if (!bank_as_device())
    return notices->choice("Discard the changes to bank " + name + "?", "Cancel", "Discard", "") ==
           1;
  // The answer is the button's position counted from 0: 0 cancels, 1 discards, 2 saves.
  const int answer =
      notices->choice("Save the changes to bank " + name + "?", "Cancel", "Discard", "Save");
  if (answer == 1) return true;
  if (answer == 2) {
    const long changes = bank->changes();
    const std::string path = bank->path();
    Device_Backup::start_to(path, [bank, path, changes, then](bool written) {
      // A failed write leaves the bank marked as changed and does not run then(), so the action
      // that asked is dropped.
      if (!written) return;
      bank->saved_as(path, changes);
      if (then) then();
    });
  }
  return false;
}

std::string cache_folder() {
  Bank_Device* bank = Bank_Device::current();
  return bank && bank->is_open() && cfg ? cfg->directory() : "";
}

void close_bank(Editor_UI& ui, const std::string& folder) {
  Bank_Device* bank = Bank_Device::current();
  if (!bank || !bank->is_open()) return;
  // Closing empties the path, which is what makes show_bank_state() fall back to the plain title
  // and switch the save entries off.
  bank->close();
  forget_user_caches(folder);
  show_bank_state(ui);
}

}  // namespace Bank_Actions
