// The menu bar's actions.

#include "ui/Menu_Actions.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Spinner.H>
#include <FL/filename.H>

#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/PXK.h"
#include "library/Device_Backup.h"
#include "library/Device_Restore.h"
#include "midi/Channel_Commands.h"
#include "midi/Midi_Link.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"
#include "ui/About_Dialog.h"
#include "ui/Audition.h"
#include "ui/Bank_Actions.h"
#include "ui/Cache_Dialog.h"
#include "ui/Compare_Window.h"
#include "ui/Editor_UI.h"
#include "ui/Effects_Panel.h"
#include "ui/Exit_Actions.h"
#include "ui/Main_Tab_Actions.h"
#include "ui/Main_Window.h"
#include "ui/Message_Log_Window.h"
#include "ui/Notice_Screen.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Screen.h"
#include "ui/Settings_Screen.h"
#include "ui/TS_Main.h"
#include "ui/Tab_Row.h"
#include "ui/Transfer_Screen.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Double_Window.h"

// Runs one menu item through a single switch. Cases that work on the device object test pxk or
// program first, and the save, undo and redo items then say so in the status line instead of doing
// nothing silently.
void Menu_Actions::menu_action(Main_Menu::Item item) {
  using Item = Main_Menu::Item;
  // True only when there is a device object and it holds an edit buffer, so undo and redo may use
  // both pointers without testing them again.
  const bool program = pxk && pxk->images().edit_buffer();
  switch (item) {
    case Item::open_device: {
      // A false from may_leave() ends the item here. The lambda handed over runs the whole item
      // again from the top, so the question about unsaved changes below is still asked on that
      // second pass.
      if (!Bank_Actions::may_leave([this] { menu_action(Main_Menu::Item::open_device); })) break;
      // Only the answer 1 goes on. Every other answer leaves the current device object as it was,
      // which is why both questions come before replace_device().
      if (ask_dismiss_changes(2) != 1) break;
      // The id is read from the dialog before anything is replaced, and inquire() uses it at the
      // end, once connect() has been called on the new object.
      const int id = static_cast<int>(ui_.open_device_dialog()->id_spinner()->value());
      // The old device object and its configuration store (which saves
      // itself) go; the new one connects with the store of the id.
      const std::string bank_caches = Bank_Actions::cache_folder();
      // The cache folder was copied into a string above, before this call, because close_bank()
      // needs it after the old device object is gone. From here on device refers to the new
      // object.
      PXK& device = Process::current()->replace_device();
      Bank_Actions::close_bank(ui_, bank_caches);
      device.connect(false, -1);
      device.inquire(id);
      break;
    }
    case Item::save:
      ui_.program_screen()->show_copy_dialog(Program_Copies::save_program);
      break;
    case Item::synchronize:
      ui_.show_window(ui_.cache_dialog()->window());
      break;
    case Item::copy:
      ui_.program_screen()->show_copy_dialog(Program_Copies::copy_program_code);
      break;
    case Item::compare:
      ui_.compare_window()->show();
      break;
    case Item::audit: {
      // The button takes the tick and does what a press does.
      const bool on = ui_.main().menu()->tick(Item::audit);
      // The button's value is set before audition_switched() is told, so button, tick and audition
      // agree by the time the status line reports the change.
      ui_.main().main_editor()->audition->value(on ? 1 : 0);
      ui_.audition().audition_switched(on);
      const std::string silence = Bank_Actions::silence_note();
      // The silence note is added only when switching on and only when there is one. With an empty
      // note the line reads just "Audit: ON", and when switching off the note is ignored.
      ui_.notice_screen()->status(on ? (silence.empty() ? "Audit: ON" : "Audit: ON. " + silence)
                                     : "Audit: OFF");
      break;
    }
    case Item::fx_bypass: {
      // The button takes the tick (down = bypassed) and its callback sends
      // the change.
      const bool bypassed = ui_.main().menu()->tick(Item::fx_bypass);
      ui_.main().effects_panel()->bypass->value(bypassed ? 1 : 0);
      // Setting the value of an FLTK button does not run its callback, so it is called by hand. It
      // must come after value(), or the callback would find the old state.
      ui_.main().effects_panel()->bypass->do_callback();
      ui_.notice_screen()->status(bypassed ? "FX bypass: ON" : "FX bypass: OFF");
      break;
    }
    case Item::preferences:
      ui_.preferences()->show();
      break;
    case Item::window_keyboard:
      ui_.show_window(ui_.keyboard_window());
      break;
    case Item::window_arp_editor:
      // The pattern the channel plays, not whatever the window last held.
      if (pxk)
        pxk->patterns().edit_in_use();
      else
        ui_.program_screen()->show_pattern_editor();
      break;
    case Item::window_message_log:
      ui_.message_log_window()->show();
      break;
    case Item::window_sync_log:
      ui_.show_sync_log_window();
      break;
    case Item::window_library:
      ui_.transfer_screen()->show_library_window();
      break;
    // These seven items share one path. The table in run_channel_command() tells them apart, so a
    // new channel item needs both a case here and a row there.
    case Item::all_notes_off:
    case Item::all_notes_off_all:
    case Item::all_sound_off:
    case Item::all_sound_off_all:
    case Item::kill_stale_sound:
    case Item::reset_controllers:
    case Item::reset_controllers_all:
      run_channel_command(item);
      break;
    case Item::online_manual:
      open_address(TESSARAN_MANUAL_URL);
      break;
    case Item::bug_tracker:
      open_address(TESSARAN_BUGS_URL);
      break;
    case Item::about:
      ui_.about()->show();
      break;
    case Item::save_quick:
      if (pxk)
        pxk->copies().quick_save();
      else
        ui_.notice_screen()->status("*** Nothing to save.");
      break;
    case Item::import_program:
      Program_File::import_chosen_file();
      break;
    case Item::export_program:
      // The export gets nullptr when there is no device object, and also when there is one without
      // an edit buffer.
      Program_File::export_edit_buffer(pxk ? pxk->images().edit_buffer() : nullptr);
      break;
    case Item::export_program_as:
      Program_File::export_edit_buffer_as(pxk ? pxk->images().edit_buffer() : nullptr);
      break;
    case Item::backup_device:
      Device_Backup::start();
      break;
    case Item::restore_device:
      Device_Restore::menu_entry();
      break;
    case Item::open_bank:
      if (ask_dismiss_changes(2) != 1) break;
      Bank_Actions::open_bank(ui_);
      break;
    // Both items share one call. The flag is true for save_bank_as and false for save_bank.
    case Item::save_bank:
    case Item::save_bank_as:
      Bank_Actions::save_bank(ui_, item == Item::save_bank_as);
      break;
    case Item::exit:
      quit_with_questions();
      break;
    case Item::undo:
      if (!program)
        ui_.notice_screen()->status("*** Nothing to Undo.");
      else
        pxk->images().edit_buffer()->undo();
      break;
    case Item::redo:
      if (!program)
        ui_.notice_screen()->status("*** Nothing to Redo.");
      else
        pxk->images().edit_buffer()->redo();
      break;
    case Item::start_over:
      if (pxk) pxk->copies().start_over();
      break;
    case Item::randomize:
      if (pxk) pxk->randomize_program();
      break;
    case Item::edit_all:
      // Asks for the opposite of the mode shown now. The tick is then set from a second reading of
      // edit_all_shown(), so it follows the mode that was decided, even if the request did not
      // change it.
      ui_.tab_actions().set_edit_all(!ui_.main().edit_all_shown());
      ui_.main().menu()->set_tick(Item::edit_all, ui_.main().edit_all_shown());
      break;
    case Item::window_main:
      ui_.main().tab_row()->press_tab(Main_Window::main_tab);
      ui_.main().select_tab(Main_Window::main_tab);
      break;
    case Item::window_master:
      // The button is flipped before master_toggled() is called, because that method expects it to
      // show the new state already. The links item below keeps the same order.
      ui_.main().tab_row()->master->value(ui_.main().tab_row()->master->value() ? 0 : 1);
      ui_.main().master_toggled();
      break;
    case Item::window_voice_1:
    case Item::window_voice_2:
    case Item::window_voice_3:
    case Item::window_voice_4: {
      // Turns the item into its tab number, which works only while the four voice items stand next
      // to each other in the enum. For window_voice_3 the difference is 2, and 1 + 2 gives tab 3;
      // tab 0 is the main tab.
      const int tab = 1 + static_cast<int>(item) - static_cast<int>(Item::window_voice_1);
      ui_.main().select_tab(tab);
      break;
    }
    case Item::window_program:
      ui_.main().select_tab(Main_Window::program_tab);
      break;
    case Item::window_links:
      ui_.main().tab_row()->links->value(ui_.main().tab_row()->links->value() ? 0 : 1);
      ui_.main().links_toggled();
      break;
    case Item::tooltips: {
      const bool on = ui_.main().menu()->tick(Item::tooltips);
      // The choice is stored only when there is a configuration, but it takes effect on the screen
      // either way.
      if (cfg) cfg->set(Option::tooltips, on ? 1 : 0);
      ui_.settings_screen()->set_tooltips(on);
      ui_.notice_screen()->status(on ? "Tooltips enabled." : "Tooltips disabled.");
      break;
    }
    // An item without a case of its own is ignored.
    default:
      break;
  }
}

// Looks the item up in a table and runs the matching channel command, whose MIDI events go out
// through the lambda.
void Menu_Actions::run_channel_command(Main_Menu::Item item) {
  using Item = Main_Menu::Item;
  struct Row {
    Item item;
    Channel_Command command;
  };
  // Each item stands in one row only, so the loop below runs at most one command although it does
  // not stop at a match. An item with no row sends nothing.
  static constexpr Row rows[] = {
      {Item::all_notes_off, Channel_Command::all_notes_off},
      {Item::all_notes_off_all, Channel_Command::all_notes_off_all_channels},
      {Item::all_sound_off, Channel_Command::all_sound_off},
      {Item::all_sound_off_all, Channel_Command::all_sound_off_all_channels},
      {Item::kill_stale_sound, Channel_Command::kill_stale_sound},
      {Item::reset_controllers, Channel_Command::reset_controllers},
      {Item::reset_controllers_all, Channel_Command::reset_controllers_all_channels},
  };
  // Without a MIDI link the method ends quietly, with no notice to the user.
  if (!midi) return;
  // The lambda reads the midi pointer anew for each event and drops the event if the link is gone
  // by then.
  Channel_Commands commands([](int status, int data1, int data2, int channel) {
    if (midi) midi->send_event(status, data1, data2, channel);
  });
  for (const Row& r : rows)
    if (r.item == item) commands.run(r.command);
}

void Menu_Actions::open_address(const char* address) {
  // Starts empty so that the test of error[0] below holds even if no reason was written. The
  // message then ends after the address; otherwise a colon and the reason follow.
  char error[256] = "";
  if (!fl_open_uri(address, error, sizeof error))
    ui_.notice_screen()->status(std::string("*** Could not open ") + address +
                                (error[0] ? std::string(": ") + error : ""));
}
