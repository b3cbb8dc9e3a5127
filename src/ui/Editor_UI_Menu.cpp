// The menu bar's actions: each item turns into one call of the core or one
// window shown.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Tooltip.H>
#include <FL/filename.H>
#include <FL/fl_ask.H>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Drop_Path.h"
#include "app/Scheduler.h"
#include "device/PXK.h"
#include "device/Sync_State.h"
#include "library/Device_Backup.h"
#include "library/Device_Restore.h"
#include "midi/Channel_Commands.h"
#include "midi/Message_Log.h"
#include "midi/Midi_Link.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"
#include "ui/About_Dialog.h"
#include "ui/App_Icon.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Cache_Dialog.h"
#include "ui/Copy_Dialog.h"
#include "ui/Editor_UI.h"
#include "ui/Effects_Panel.h"
#include "ui/Exit_Actions.h"
#include "ui/Keyboard_Window.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Message_Log_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Name_Bar.h"
#include "ui/Notice_Screen.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Panel.h"
#include "ui/Program_Screen.h"
#include "ui/Settings_Screen.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/Transfer_Screen.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/DND_Box.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Fl_Scope.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Widget_Style.h"

// ---- Menu ----------------------------------------------------------------------

void Editor_UI::menu_action(Main_Menu::Item item) {
  using Item = Main_Menu::Item;
  // True only with a device object and a loaded edit buffer. The undo and redo cases rely on it
  // before they follow pxk.
  const bool program = pxk && pxk->images().edit_buffer();
  switch (item) {
    case Item::open_device: {
      // Only the answer 1 goes on. With any other answer the current device, its store and its
      // edits stay as they are.
      if (ask_dismiss_changes(2) != 1) break;
      // The spinner holds a double, so its value is cut to an integer id before the new device is
      // asked for it.
      const int id = static_cast<int>(open_device_->id_spinner()->value());
      // The old device object and its configuration store (which saves
      // itself) go; the new one connects with the store of the id.
      PXK& device = Process::current()->replace_device();
      // These calls go through the reference that replace_device() returned, so they reach the new
      // object. The connection is set up before the inquiry for the id is made.
      device.connect(false, -1);
      device.inquire(id);
      break;
    }
    // Nothing is written here: the dialog opens with the save code, and what follows is up to the
    // dialog.
    case Item::save:
      program_screen_->show_copy_dialog(Program_Copies::save_program);
      break;
    case Item::synchronize:
      show_window(cache_dialog_->window());
      break;
    case Item::copy:
      program_screen_->show_copy_dialog(Program_Copies::copy_program_code);
      break;
    case Item::audit: {
      // The button takes the tick and does what a press does.
      const bool on = menu_->tick(Item::audit);
      // In FLTK, setting a button's value does not run its callback, so audition_switched() has to
      // be called by hand. It writes the tick once more with the same state.
      main_editor_->audition->value(on ? 1 : 0);
      audition_switched(on);
      notices_->status(on ? "Audit: ON" : "Audit: OFF");
      break;
    }
    case Item::fx_bypass: {
      // The button takes the tick (down = bypassed) and its callback sends
      // the change.
      const bool bypassed = menu_->tick(Item::fx_bypass);
      // The value goes in before do_callback(), so the callback finds the button already in its
      // new state. Setting the value alone would change the look and run nothing.
      effects_panel_->bypass->value(bypassed ? 1 : 0);
      effects_panel_->bypass->do_callback();
      notices_->status(bypassed ? "FX bypass: ON" : "FX bypass: OFF");
      break;
    }
    case Item::preferences:
      preferences_->show();
      break;
    case Item::window_keyboard:
      show_window(keyboard_window_);
      break;
    case Item::window_arp_editor:
      // The pattern the channel plays, not whatever the window last held.
      if (pxk)
        pxk->patterns().edit_in_use();
      else
        program_screen_->show_pattern_editor();
      break;
    case Item::window_message_log:
      message_log_window_->show();
      break;
    case Item::window_sync_log:
      show_sync_log_window();
      break;
    case Item::window_library:
      transfers_->show_library_window();
      break;
    // These seven items share one path: run_channel_command() looks the item up in its table. An
    // item added here without a row there would do nothing.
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
      about_->show();
      break;
    case Item::save_quick:
      if (pxk)
        pxk->copies().quick_save();
      else
        notices_->status("*** Nothing to save.");
      break;
    case Item::import_program:
      Program_File::import_chosen_file();
      break;
    // The export functions are called even when there is no program. They then get a null pointer,
    // either because there is no device or because its edit buffer is not loaded.
    case Item::export_program:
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
    case Item::exit:
      quit_with_questions();
      break;
    // Undo and redo act on the edit buffer's own history. Without a loaded program the user gets a
    // message and pxk is not touched.
    case Item::undo:
      if (!program)
        notices_->status("*** Nothing to Undo.");
      else
        pxk->images().edit_buffer()->undo();
      break;
    case Item::redo:
      if (!program)
        notices_->status("*** Nothing to Redo.");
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
      // The tick is taken from the mode in force, not from the request. With the mode off and the
      // names not yet synchronised, set_edit_all(true) leaves edit_all_on_ false, so the tick is
      // cleared again.
      set_edit_all(!edit_all_on_);
      menu_->set_tick(Item::edit_all, edit_all_on_);
      break;
    case Item::window_main:
      // The item acts like a press of the tab itself. When the main tab is already shown,
      // select_tab() drops the master face if it is up, and otherwise returns to the tab shown
      // before.
      tabs_->press_tab(main_tab);
      select_tab(main_tab);
      break;
    case Item::window_master:
      // The button is flipped first because master_toggled() takes the wanted state from it. The
      // links item below works in the same way.
      tabs_->master->value(tabs_->master->value() ? 0 : 1);
      master_toggled();
      break;
    case Item::window_voice_1:
    case Item::window_voice_2:
    case Item::window_voice_3:
    case Item::window_voice_4: {
      // The tab comes from the distance to the first voice item, so the four enumerators must stay
      // consecutive and in order. For window_voice_3 that is 1 + 2, tab 3.
      const int tab = 1 + static_cast<int>(item) - static_cast<int>(Item::window_voice_1);
      select_tab(tab);
      break;
    }
    case Item::window_program:
      select_tab(program_tab);
      break;
    case Item::window_links:
      tabs_->links->value(tabs_->links->value() ? 0 : 1);
      links_toggled();
      break;
    case Item::tooltips: {
      const bool on = menu_->tick(Item::tooltips);
      // Without a configuration store the choice still takes effect below, but it is not recorded.
      if (cfg) cfg->set(Option::tooltips, on ? 1 : 0);
      settings_->set_tooltips(on);
      notices_->status(on ? "Tooltips enabled." : "Tooltips disabled.");
      break;
    }
    // An item without a case of its own is ignored.
    default:
      break;
  }
}

// Turns a menu item into a channel command by table lookup and lets Channel_Commands produce the
// MIDI events. An item that is not in the table sends nothing.
void Editor_UI::run_channel_command(Main_Menu::Item item) {
  using Item = Main_Menu::Item;
  struct Row {
    Item item;
    Channel_Command command;
  };
  // Each item stands in one row only, so the loop below runs at most one command although it does
  // not stop at a match.
  static constexpr Row rows[] = {
      {Item::all_notes_off, Channel_Command::all_notes_off},
      {Item::all_notes_off_all, Channel_Command::all_notes_off_all_channels},
      {Item::all_sound_off, Channel_Command::all_sound_off},
      {Item::all_sound_off_all, Channel_Command::all_sound_off_all_channels},
      {Item::kill_stale_sound, Channel_Command::kill_stale_sound},
      {Item::reset_controllers, Channel_Command::reset_controllers},
      {Item::reset_controllers_all, Channel_Command::reset_controllers_all_channels},
  };
  // Without a MIDI link the command is dropped, with no message to the user.
  if (!midi) return;
  // Channel_Commands sends through this function. The global link is tested again at each event,
  // and the channel comes last in the argument order.
  Channel_Commands commands([](int status, int data1, int data2, int channel) {
    if (midi) midi->send_event(status, data1, data2, channel);
  });
  for (const Row& r : rows)
    if (r.item == item) commands.run(r.command);
}

void Editor_UI::open_address(const char* address) {
  // The buffer starts empty, so its first character tells whether fl_open_uri() left a reason. If
  // it did not, the message ends after the address.
  char error[256] = "";
  if (!fl_open_uri(address, error, sizeof error))
    notices_->status(std::string("*** Could not open ") + address +
                     (error[0] ? std::string(": ") + error : ""));
}
