/*
 * Passes each call of the core on to the widgets concerned, reached through the Editor_UI given to
 * the constructor; no copy of the device's state is kept here. One fact often shows in several
 * places, such as the main editor and the program editor, and a single call updates them together.
 * add_rom fills the ROM choices that clear_rom_choices empties, and clear_name_lists empties the
 * lists of names. The windows must be built before a call arrives, since the pointers to them are
 * used untested.
 */
#include "ui/Device_Screen.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Tooltip.H>
#include <FL/filename.H>
#include <FL/fl_ask.H>

#include <filesystem>
#include <system_error>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Drop_Path.h"
#include "app/Midi_Status.h"
#include "app/Scheduler.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "device/Sync_State.h"
#include "library/Library_Actions.h"
#include "midi/Channel_Commands.h"
#include "midi/Message_Log.h"
#include "midi/Midi_Link.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"
#include "model/Widget_Table.h"
#include "ui/About_Dialog.h"
#include "ui/App_Icon.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Audition.h"
#include "ui/Bank_Actions.h"
#include "ui/Cache_Dialog.h"
#include "ui/Copy_Dialog.h"
#include "ui/Editor_UI.h"
#include "ui/Editor_Widget_Host.h"
#include "ui/Effects_Panel.h"
#include "ui/Exit_Actions.h"
#include "ui/File_Imports.h"
#include "ui/Focus_Keeper.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Keyboard_Window.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Library_Window.h"
#include "ui/Literal_Text.h"
#include "ui/Log_Screen.h"
#include "ui/Main_Window.h"
#include "ui/Message_Log_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Name_Bar.h"
#include "ui/Notice_Screen.h"
#include "ui/Notice_Window.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Panel.h"
#include "ui/Program_Target.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/TS_Controller_Panel.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/TS_Master_Arp.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/Transfer_Screen.h"
#include "ui/Window_Placement.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/DND_Box.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/Envelope_Editor.h"
#include "ui/widgets/Filter_Input.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Fl_Scope.h"
#include "ui/widgets/Formatted_Output.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/MiniPiano.h"
#include "ui/widgets/Parameter_Callback.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Widget_Style.h"

void Device_Screen::set_audition_available(bool on) {
  // The menu item and the main editor change together, so audition is not offered in one while it
  // is missing from the other.
  ui_.main().menu()->set_item_shown(Main_Menu::Item::audit, on);
  ui_.main().main_editor()->set_audition_available(on);
}

void Device_Screen::set_riff_controls_active(bool on) {
  ui_.main().main_editor()->set_riff_controls_active(on);
  ui_.main().program_editor()->set_riff_active(on);
}

void Device_Screen::set_arp_post_delay_shown(bool on) {
  // The arpeggiator has controls in two places, the master arpeggiator and the program editor. The
  // delay methods and show_arp_rom address both, or the two would show different things.
  ui_.main().main_editor()->master_arp->set_post_delay_shown(on);
  ui_.main().program_editor()->set_post_delay_shown(on);
}

void Device_Screen::set_arp_pre_delay_label(const std::string& label) {
  ui_.main().main_editor()->master_arp->set_pre_delay_label(label);
  ui_.main().program_editor()->set_pre_delay_label(label.c_str());
}

void Device_Screen::add_output_port(const std::string& name) {
  ui_.open_device_dialog()->add_output_port(name);
}

void Device_Screen::add_input_port(const std::string& name) {
  ui_.open_device_dialog()->add_input_port(name);
  // An input port may also be chosen as the controller port, so the preferences list it too. Both
  // lists take the name in the same call and so receive these ports in the same order.
  ui_.preferences()->add_controller_port(name);
}

void Device_Screen::show_port_problems(const std::string& text) {
  ui_.open_device_dialog()->show_port_problems(text);
}

void Device_Screen::show_open_device_dialog() { ui_.open_device_dialog()->show(); }

bool Device_Screen::open_device_dialog_shown() { return ui_.open_device_dialog()->shown(); }

void Device_Screen::activate_open_button() { ui_.open_device_dialog()->activate_open(); }

void Device_Screen::set_device_info(const std::string& text) {
  ui_.open_device_dialog()->set_info(text);
}

// Only the dialog is addressed here. The cache dialog is connected to the dialog's
// on_device_id_changed, which Editor_UI sets up.
void Device_Screen::set_dialog_device_id(int id) { ui_.open_device_dialog()->set_device_id(id); }

void Device_Screen::select_output_port(int index) {
  ui_.open_device_dialog()->select_output_port(index);
}

void Device_Screen::select_input_port(int index) {
  ui_.open_device_dialog()->select_input_port(index);
}

void Device_Screen::select_controller_port(int index) {
  // The index counts in the preferences' list of controller ports, not in the dialog's list of
  // input ports, so the two selections can differ.
  ui_.preferences()->select_controller_port(index);
}

void Device_Screen::add_rom(int id, const std::string& name, bool sound_rom) {
  // A device has been identified (its user bank comes first): whether it is
  // a bank file shows in the title and the status line.
  if (!sound_rom) Bank_Actions::show_bank_state(ui_);
  // These first three choices take every ROM, the user bank included. With sound_rom false a call
  // reaches them and the program editor; with true it also reaches the riff choice, the cache
  // dialog and each voice's instrument choice.
  ui_.main().program_panel()->rom->add_rom(id, name.c_str());
  ui_.copy_dialog()->rom_choice()->add_rom(id, name.c_str());
  ui_.main().main_editor()->master_arp->rom->add_rom(id, name.c_str());
  if (sound_rom) ui_.main().main_editor()->riff_rom->add_rom(id, name.c_str());
  if (sound_rom) ui_.cache_dialog()->add_rom(id, name.c_str());
  // sound_rom stands in the loop condition, so for a user bank the loop ends before the first
  // voice.
  for (int v = 0; sound_rom && v < Tab_Row::voices; ++v)
    ui_.main().voice_editor(v)->instrument_rom()->add_rom(id, name.c_str());
  ui_.main().program_editor()->add_rom(id, name.c_str());
}

void Device_Screen::show_arp_rom(int id) {
  ui_.main().main_editor()->master_arp->rom->show_arp_rom(id);
  ui_.main().program_editor()->show_arp_rom(id);
}

// Empties every choice add_rom can fill, whether or not a sound ROM was added. A choice added to
// one method belongs in the other as well, or entries of an earlier device would stay or pile up.
void Device_Screen::clear_rom_choices() {
  ui_.main().program_panel()->rom->clear_roms();
  ui_.copy_dialog()->rom_choice()->clear_roms();
  ui_.main().main_editor()->master_arp->rom->clear_roms();
  ui_.main().main_editor()->riff_rom->clear_roms();
  ui_.cache_dialog()->clear_roms();
  for (int v = 0; v < Tab_Row::voices; ++v)
    ui_.main().voice_editor(v)->instrument_rom()->clear_roms();
  ui_.main().program_editor()->clear_rom_choices();
}

void Device_Screen::clear_name_lists() {
  // Editor_UI makes the copy dialog's program browser the mirror of this one, but both are cleared
  // here explicitly. The ROM choices are left alone: clear_rom_choices empties those.
  ui_.main().program_panel()->browser->clear();
  ui_.copy_dialog()->program_browser()->clear();
  ui_.copy_dialog()->pattern_browser()->clear();
  for (int v = 0; v < Tab_Row::voices; ++v)
    ui_.main().voice_editor(v)->instrument_browser()->clear();
  ui_.main().program_editor()->clear_name_lists();
  ui_.main().main_editor()->master_arp->browser->clear();
  ui_.main().main_editor()->riff_browser->clear();
  // The setup panel has its names replaced as a whole, so an empty list takes the place of a clear
  // call.
  ui_.main().setup_panel()->set_setup_names({});
}

void Device_Screen::close_cache_dialog() { ui_.cache_dialog()->close(); }

void Device_Screen::reset_cache_rom_choice() { ui_.cache_dialog()->reset_rom_choice(); }
