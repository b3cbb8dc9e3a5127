#include "ui/Exit_Actions.h"

#include <FL/Fl_Double_Window.H>

#include <cstdlib>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/Dump_Listener.h"
#include "device/PXK.h"
#include "ui/Editor_UI.h"
#include "ui/Shell_Hooks.h"
#include "ui/widgets/Double_Window.h"

int ask_dismiss_changes(int kind) {
  if (!pxk) return 1;
  int answer = pxk->ask_dismiss_changes(kind);
  if (answer == 2 && ui) ui->show_copy_dialog(PXK::save_program);
  return answer;
}

namespace {
void (*exit_seam)() = nullptr;
}

void set_exit_seam(void (*seam)()) { exit_seam = seam; }

void quit_without_questions() {
  auto* editor = static_cast<Editor_UI*>(ui);
  if (cfg) {
    cfg->set(Option::envelope_shared_mode, Shell_Hooks::envelope_shared_mode());
    if (editor && editor->main_window()) {
      cfg->set(Option::window_width, editor->main_window()->w());
      cfg->set(Option::window_height, editor->main_window()->h());
    }
  }
  if (exit_seam) {
    exit_seam();
    return;
  }
  Shell_Hooks::destroy_device_and_transport();
  std::exit(0);
}

void quit_with_questions() {
  // Stopped midway, a backup writes no file and a restore leaves part of
  // the bank unwritten: the user says so first. (The device gets back what
  // the transfer changed on it as the device object goes.)
  const bool transfer = dump_listener != nullptr;
  if (transfer && ui &&
      ui->choice("A backup or restore of the device is running.\nStop it and exit?", "Cancel",
                 "Exit", "") != 1)
    return;
  if (Shell_Hooks::edit_buffer_modified()) {
    if (ask_dismiss_changes(1) != 1) return;
  } else if (!transfer && cfg && cfg->get(Option::confirm_exit)) {
    if (ui->choice("Exit tessaran?", "Cancel", "Exit", "") != 1) return;
  }
  quit_without_questions();
}
