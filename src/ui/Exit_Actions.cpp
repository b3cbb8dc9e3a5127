#include "ui/Exit_Actions.h"

#include <cstdlib>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "app/Settings_View.h"
#include "device/Dump_Listener.h"
#include "device/PXK.h"
#include "device/Port_Names.h"
#include "ui/Bank_Actions.h"
#include "ui/Exit_Signals.h"
#include "ui/Shell_Hooks.h"

int ask_dismiss_changes(int kind) {
  if (!pxk) return 1;
  int answer = pxk->copies().ask_dismiss_changes(kind);
  if (answer == 2 && program_view) program_view->show_copy_dialog(Program_Copies::save_program);
  return answer;
}

namespace {

// The seams a test set on its owner; none without one.
Process::Exit_Seams seams() {
  Process* process = Process::current();
  return process ? process->exit_seams() : Process::Exit_Seams();
}

void end_process(int status) {
  if (auto* seam = seams().process_end) {
    seam(status);
    return;
  }
  std::exit(status);
}

// The settings first: whatever the device and the MIDI system do while they
// are closed, and however long the exit is allowed for them, what the user
// set is on disk by then. The store then has nothing left to write as it
// goes with the device object.
void save_configuration() {
  if (!cfg || !cfg->synchronised()) return;
  remember_ports();
  cfg->save();
  cfg->set_synchronised(false);
}

void leave(bool by_signal) {
  if (cfg) {
    cfg->set(Option::envelope_shared_mode, Shell_Hooks::envelope_shared_mode());
    int w = 0;
    int h = 0;
    if (settings_view->main_window_size(w, h)) {
      cfg->set(Option::window_width, w);
      cfg->set(Option::window_height, h);
    }
    if (const int percent = settings_view->size_percent())
      cfg->side().set_int(Side_Key::size_percent, percent);
  }
  if (auto* seam = seams().exit) {
    seam();
    return;
  }
  // Closing the MIDI ports waits on the MIDI system (a JACK server under
  // load, or one that does not answer at all); past the bound the process
  // ends without it.
  Exit_Signals::start_exit_deadline();
  Config_Store::hold_save_warnings(true);
  save_configuration();
  Exit_Signals::settings_saved();
  Shell_Hooks::destroy_device_and_transport();
  Config_Store::hold_save_warnings(false);
  const std::string warnings = Config_Store::take_held_save_warnings();
  // Already on the terminal; in the window only when someone is there to
  // read it, and without the bound while it is read.
  if (!by_signal && !warnings.empty() && notices) {
    Exit_Signals::stop_exit_deadline();
    notices->alert(warnings);
    Exit_Signals::start_exit_deadline();
  }
  end_process(0);
}

}  // namespace

void set_exit_seam(void (*seam)()) {
  if (Process* process = Process::current()) process->exit_seams().exit = seam;
}
void set_process_end_seam(void (*seam)(int)) {
  if (Process* process = Process::current()) process->exit_seams().process_end = seam;
}

void quit_without_questions() { leave(false); }

void quit_on_signal() { leave(true); }

void quit_with_questions() {
  // Stopped midway, a backup writes no file and a restore leaves part of
  // the bank unwritten: the user says so first. (The device gets back what
  // the transfer changed on it as the device object goes.)
  const bool transfer = dump_listener != nullptr;
  if (transfer && notices &&
      notices->choice("A backup or restore of the device is running.\nStop it and exit?", "Cancel",
                      "Exit", "") != 1)
    return;
  // Unsaved stores of a bank device are the file's: saved first, the exit
  // asked for again once it is written.
  if (!transfer && !Bank_Actions::may_leave([] { quit_with_questions(); })) return;
  if (Shell_Hooks::edit_buffer_modified()) {
    if (ask_dismiss_changes(1) != 1) return;
  } else if (!transfer && cfg && cfg->get(Option::confirm_exit)) {
    if (notices->choice("Exit tessaran?", "Cancel", "Exit", "") != 1) return;
  }
  quit_without_questions();
}
