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
constexpr int user_bank = 0;
constexpr int multi_mode = 2;
constexpr int fx_master = -1;
constexpr int omni_mode = 0;
}  // namespace

// ---- Configuration ---------------------------------------------------------------

void Editor_UI::show_portable_labels(bool shown) {
  open_device_->show_portable_label(shown);
  preferences_->show_portable_label(shown);
}

void Editor_UI::set_knob_colours(int knob, int scale) {
  preferences_->set_knob_colours(knob, scale);
}

void Editor_UI::set_device_id_fields(int id) {
  open_device_->set_device_id(id);
  cache_dialog_->set_device_id(id);
}

void Editor_UI::set_controller_channel_choice(int channel) {
  preferences_->set_controller_channel(channel);
}

void Editor_UI::set_map_controller(bool on) { preferences_->set_map_controller(on); }

void Editor_UI::set_packet_delay_choice(int item) { open_device_->set_packet_delay_item(item); }

void Editor_UI::set_confirmations(bool exit, bool randomize, bool dismiss) {
  preferences_->set_confirmations(exit, randomize, dismiss);
}

void Editor_UI::set_knob_drag_mode(int mode) {
  preferences_->set_knob_drag_mode(mode);
  style_.knob_drag_mode = mode;
}

void Editor_UI::set_closed_loop(bool upload, bool download) {
  preferences_->set_closed_loop(upload, download);
}

void Editor_UI::set_fast_sync_field(bool on) { preferences_->set_fast_sync(on); }

void Editor_UI::set_export_directory_field(const std::string& path) {
  preferences_->set_export_directory(path);
}

void Editor_UI::set_value_display_on_release(bool on) {
  on_release_->value(on ? 1 : 0);
  // Down: the value goes out on release or Enter; up: with every change.
  value_display_->take_on_release(on);
}

void Editor_UI::set_log_switches(bool out_sysex, bool in_sysex, bool out_events, bool in_events) {
  message_log_window_->set_log_switches(out_sysex, in_sysex, out_events, in_events);
}

// ---- MIDI ports and the device ------------------------------------------------------

void Editor_UI::add_output_port(const std::string& name) { open_device_->add_output_port(name); }

void Editor_UI::add_input_port(const std::string& name) {
  open_device_->add_input_port(name);
  preferences_->add_controller_port(name);
}

void Editor_UI::show_port_problems(const std::string& text) {
  open_device_->show_port_problems(text);
}

void Editor_UI::show_open_device_dialog() { open_device_->show(); }

bool Editor_UI::open_device_dialog_shown() { return open_device_->shown(); }

void Editor_UI::activate_open_button() { open_device_->activate_open(); }

void Editor_UI::set_device_info(const std::string& text) { open_device_->set_info(text); }

void Editor_UI::set_dialog_device_id(int id) { open_device_->set_device_id(id); }

void Editor_UI::select_output_port(int index) { open_device_->select_output_port(index); }

void Editor_UI::select_input_port(int index) { open_device_->select_input_port(index); }

void Editor_UI::select_controller_port(int index) { preferences_->select_controller_port(index); }

void Editor_UI::add_rom(int id, const std::string& name, bool sound_rom) {
  program_panel_->rom->add_rom(id, name.c_str());
  copy_dialog_->rom_choice()->add_rom(id, name.c_str());
  main_editor_->master_arp->rom->add_rom(id, name.c_str());
  if (sound_rom) main_editor_->riff_rom->add_rom(id, name.c_str());
  if (sound_rom) cache_dialog_->add_rom(id, name.c_str());
  if (sound_rom) add_voice_rom(id, name);
  program_editor_->add_rom(id, name.c_str());
}

void Editor_UI::show_arp_rom(int id) {
  main_editor_->master_arp->rom->show_arp_rom(id);
  program_editor_->show_arp_rom(id);
}

void Editor_UI::clear_rom_choices() {
  program_panel_->rom->clear_roms();
  copy_dialog_->rom_choice()->clear_roms();
  main_editor_->master_arp->rom->clear_roms();
  main_editor_->riff_rom->clear_roms();
  cache_dialog_->clear_roms();
  clear_voice_roms();
  program_editor_->clear_rom_choices();
}

void Editor_UI::clear_name_lists() {
  program_panel_->browser->clear();
  copy_dialog_->program_browser()->clear();
  copy_dialog_->pattern_browser()->clear();
  clear_voice_name_lists();
  program_editor_->clear_name_lists();
  main_editor_->master_arp->browser->clear();
  main_editor_->riff_browser->clear();
  setup_panel_->set_setup_names({});
}

// ---- Value displays --------------------------------------------------------------------

void Editor_UI::show_parameter_value(int id, int layer, int value, int min, int max) {
  value_display_->set_range(min, max);
  value_display_->set_value(value);
  formatted_display_->show(id, layer, value);
}

// ---- Logs and traces -----------------------------------------------------------------------

// ---- Synchronisation ---------------------------------------------------------------------------

void Editor_UI::show_sync_log_window() { sync_log_window_->show(); }

void Editor_UI::close_cache_dialog() { cache_dialog_->close(); }

void Editor_UI::reset_cache_rom_choice() { cache_dialog_->reset_rom_choice(); }

// ---- Copies and the program panel --------------------------------------------------------------

void Editor_UI::show_copy_dialog(int code) { copy_dialog_->open(code); }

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

void Editor_UI::release_target_mode() {
  Fl_Button* down = program_panel_->save->value()   ? program_panel_->save
                    : program_panel_->copy->value() ? program_panel_->copy
                                                    : nullptr;
  if (!down) return;
  down->value(0);
  target_mode_changed(down);
}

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
    if (pxk && pxk->channel().channel_program() >= 0) p.browser->select_line(pxk->channel().channel_program() + 1);
    p.filter->value(saved_filter_.c_str());
    p.browser->set_filter(saved_filter_.c_str());
    saved_filter_.clear();
    filter_saved_ = false;
    p.group->label("PROGRAM");
  }
  p.redraw();
  p.browser->take_focus();
}

void Editor_UI::select_program_rom(int rom) { program_panel_->rom->set_value(rom); }

void Editor_UI::select_program(int number) { program_panel_->browser->set_value(number); }

void Editor_UI::highlight_program(int rom, int number) {
  Browser* b = program_panel_->browser;
  const int line = b->line_of(number);
  if (number >= 0 && b->loaded_rom() == rom && line <= b->size())
    b->select_line(line);
  else
    b->deselect();
}

void Editor_UI::refresh_user_program_browsers() {
  for (Browser* b : {program_panel_->browser, copy_dialog_->program_browser()})
    if (b->loaded_rom() == user_bank) b->reload();
  program_editor_->refresh_user_program_lists();
}

void Editor_UI::refresh_user_pattern_browsers() {
  Browser* b = copy_dialog_->pattern_browser();
  if (b->loaded_rom() == user_bank) b->reload();
  program_editor_->refresh_user_pattern_lists();
  arp_editor_->refresh_context();
}

// ---- Effects -------------------------------------------------------------------------------------

void Editor_UI::bind_effect_controls(bool master) {
  effects_panel_->bind(master);
  update_effects_editable();
}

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

void Editor_UI::effects_enabled(bool) { update_effects_editable(); }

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

void Editor_UI::effect_type_shown(int type_id, int type) { effects_panel_->show_type(type_id, type); }

void Editor_UI::fx_bypass_shown(bool bypassed, unsigned selection) {
  menu_->set_tick(Main_Menu::Item::fx_bypass, bypassed);
  tabs_->panels->color(bypassed ? fl_color_average(static_cast<Fl_Color>(selection), FL_INACTIVE_COLOR, 0.6f)
                                : FL_INACTIVE_COLOR);
  tabs_->panels->redraw();
}

// ---- Channel controls -----------------------------------------------------------------------------

void Editor_UI::program_change_enabled(bool enabled) {
  enabled ? program_panel_->activate() : program_panel_->deactivate();
}

void Editor_UI::after_dismiss_cancel(int id) {
  value_display_->activate();
  if (id == Param::program_select) program_panel_->browser->activate();
  if (id == Param::channel_select) main_editor_->channel->activate();
}
