// The screen side of the core's operations that the secondary windows and
// the panels of the main window show, and the hooks of the parameter
// controls. Each forwards to the window or panel that shows it.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Scheduler.h"
#include "device/PXK.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Widget_Table.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Cache_Dialog.h"
#include "ui/Copy_Dialog.h"
#include "ui/Editor_UI.h"
#include "ui/Effects_Panel.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Library_Window.h"
#include "ui/Message_Log_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Notice_Screen.h"
#include "ui/Notice_Window.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Panel.h"
#include "ui/Program_Screen.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/TS_Main.h"
#include "ui/TS_Master_Arp.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Fl_Scope.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Widget_Style.h"

namespace {
// ROM id 0 is the user bank: target mode forces the ROM choice to it, and the refresh functions
// below reload a browser only when it has this bank loaded.
constexpr int user_bank = 0;
constexpr int multi_mode = 2;
// Value of the FX channel parameter that means "Master". It is negative, so it cannot be mistaken
// for a channel number when compared with the basic channel.
constexpr int fx_master = -1;
constexpr int omni_mode = 0;
}  // namespace

// ---- Configuration ---------------------------------------------------------------

// ---- MIDI ports and the device ------------------------------------------------------

// ---- Value displays --------------------------------------------------------------------

// ---- Logs and traces -----------------------------------------------------------------------

// ---- Synchronisation ---------------------------------------------------------------------------

void Editor_UI::show_sync_log_window() { sync_log_window_->show(); }

// ---- Copies and the program panel --------------------------------------------------------------

void Editor_UI::show_layer_copy_dialog(int kind, int layer) {
  if (!pxk || !pxk->images().edit_buffer()) {
    notices_->status("*** Nothing to save or copy.");
    return;
  }
  layer_copy_dialog_->open(kind, layer);
}

bool Editor_UI::program_target_mode() { return program_target_code() != 0; }

int Editor_UI::program_target_code() {
  if (program_panel_->copy->value()) return Program_Copies::copy_program_code;
  if (program_panel_->save->value()) return Program_Copies::save_program;
  return 0;
}

void Editor_UI::release_target_mode() { program_screen_->release_target_mode(); }

void Editor_UI::target_mode_changed(Fl_Button* which) {
  Program_Panel& p = *program_panel_;
  Fl_Button* other = which == p.copy ? p.save : p.copy;
  if (which->value()) {
    other->value(0);  // the two modes exclude each other
    if (p.rom->get_rom() != user_bank) p.rom->set_value(user_bank);
    p.rom->deactivate();
    p.group->label("TARGET");
    // The filter is saved once, so COPY then SAVE keeps the text of before.
    if (!filter_saved_) {
      saved_filter_ = p.filter->value();
      filter_saved_ = true;
      p.filter->value("");
      p.browser->set_filter("");
    }
    if (which == p.save) notices_->status("Hint: Give me a name over there --->");
  } else {
    if (pxk && pxk->channel().channel_rom() >= 0) p.rom->set_value(pxk->channel().channel_rom());
    p.rom->activate();
    if (pxk && pxk->channel().channel_program() >= 0)
      p.browser->select_line(pxk->channel().channel_program() + 1);
    p.filter->value(saved_filter_.c_str());
    p.browser->set_filter(saved_filter_.c_str());
    saved_filter_.clear();
    filter_saved_ = false;
    p.group->label("PROGRAM");
  }
  p.redraw();
  p.browser->take_focus();
}

// ---- Effects
// -------------------------------------------------------------------------------------

void Editor_UI::follow_effects_binding() {
  // The multisetup decides: in multi mode with the FX control channel at
  // "Master" the controls show the master effects, else the program's.
  if (!pxk || !pxk->images().setup()) return;
  const int mode = pxk->images().setup()->get_value(Param::midi_mode, 0);
  const int fx = pxk->images().setup()->get_value(Param::fx_channel, 0);
  effects_panel_->bind(mode == multi_mode && fx == fx_master);
}

void Editor_UI::update_effects_editable() {
  // In multi mode the effects belong to one channel (or the master effects
  // to all): elsewhere they cannot be edited.
  bool editable = true;
  if (pxk && pxk->images().setup()) {
    const int mode = pxk->images().setup()->get_value(Param::midi_mode, 0);
    const int fx = pxk->images().setup()->get_value(Param::fx_channel, 0);
    editable = mode != multi_mode || fx == fx_master || fx == pxk->channel().basic_channel();
  }
  effects_panel_->set_editable(editable);
}

// The argument is ignored: the state is worked out from the setup, so that one rule decides in all
// cases.
void Editor_UI::effects_enabled(bool) { update_effects_editable(); }

// Both calls read the setup and not the argument, so the setup must hold the new channel before
// this hook runs.
void Editor_UI::fx_channel_shown(int) {
  follow_effects_binding();
  update_effects_editable();
}

void Editor_UI::midi_mode_shown(int mode) {
  const bool omni = mode == omni_mode;
  menu_->set_item_active(Main_Menu::Item::all_notes_off, !omni);
  menu_->set_item_active(Main_Menu::Item::all_notes_off_all, !omni);
  main_midi_mode_shown(mode);
  keyboard_screen_->set_notes_off_active(!omni);
  show_pattern_editor_midi_mode(omni);
  follow_effects_binding();
  update_effects_editable();
}

void Editor_UI::effect_type_shown(int type_id, int type) {
  effects_panel_->show_type(type_id, type);
}

void Editor_UI::fx_bypass_shown(bool bypassed, unsigned selection) {
  menu_->set_tick(Main_Menu::Item::fx_bypass, bypassed);
  tabs_->panels->color(
      bypassed ? fl_color_average(static_cast<Fl_Color>(selection), FL_INACTIVE_COLOR, 0.6f)
               : FL_INACTIVE_COLOR);
  tabs_->panels->redraw();
}

// ---- Channel controls
// -----------------------------------------------------------------------------

void Editor_UI::program_change_enabled(bool enabled) {
  enabled ? program_panel_->activate() : program_panel_->deactivate();
}

// Makes the controls usable again once the user has cancelled the question about unsaved edits.
// The value display comes back for any id, the program browser or the channel control only when
// the id is its own.
void Editor_UI::after_dismiss_cancel(int id) {
  value_display_->activate();
  if (id == Param::program_select) program_panel_->browser->activate();
  if (id == Param::channel_select) main_editor_->channel->activate();
}
