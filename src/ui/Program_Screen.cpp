/*
 * Carries changes in the edited program over to the widgets that show them: names, envelopes, mute
 * and solo, the value displays, the program list and the edit-all state. Everything is reached
 * through ui_, and the functions here keep no state of their own, so what is shown lives in the
 * widgets. Where one fact appears in several places, such as a button, a menu item and a layer
 * strip, a single function updates them together. selected_pattern goes the other way and reads a
 * choice back from the screen.
 */
#include "ui/Program_Screen.h"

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

namespace {
// The ROM number of the user bank. Lists that have this one loaded are the ones to reload when
// user programs or patterns change.
constexpr int user_bank = 0;
}  // namespace

// Blocking stops after the first step. Unblocking also moves the focus and lets a waiting file in,
// so a call with false does more than undo a call with true. Input is freed first, because the two
// later steps need a window that accepts it.
void Program_Screen::block_main_input(bool blocked) {
  ui_.main_window()->block_input(blocked);
  if (blocked) return;
  ui_.focus().rest_focus();
  // The end of showing a program: a file from the command line goes in
  // now, once the device is synchronised, the way a dropped file does.
  ui_.imports().program_shown();
}

void Program_Screen::set_category_label(const std::string& text) {
  ui_.main().name_bar()->set_category_label(text);
}

void Program_Screen::set_category_text(const std::string& text) {
  ui_.main().name_bar()->set_text(0, text);
}

void Program_Screen::set_name_text(const std::string& text) {
  ui_.main().name_bar()->set_text(1, text);
}

// Part 0 is the category and any other part the name, matching the indexes set_text gets above.
// The cursor is placed last because setting an input's value moves it.
void Program_Screen::correct_name_input(int part, const std::string& text, int cursor) {
  Fl_Input* input = part == 0 ? ui_.main().name_bar()->category : ui_.main().name_bar()->name;
  input->value(text.c_str());
  input->position(cursor);
}

// The button and the menu item offer the same action, so both change here and cannot disagree.
void Program_Screen::set_undo_active(bool on) {
  on ? ui_.main().undo_button()->activate() : ui_.main().undo_button()->deactivate();
  ui_.main().menu()->set_item_active(Main_Menu::Item::undo, on);
}

void Program_Screen::set_redo_active(bool on) {
  on ? ui_.main().redo_button()->activate() : ui_.main().redo_button()->deactivate();
  ui_.main().menu()->set_item_active(Main_Menu::Item::redo, on);
}

void Program_Screen::stop_audition() { ui_.audition().audition_off(); }

void Program_Screen::show_arp_pattern(int number, const std::string& name) {
  ui_.arp_editor()->show_pattern(number, name);
  ui_.show_window(ui_.arp_editor_window());
}

// Both results are cleared first, so a caller gets 0 and 0 when the browser or the ROM choice is
// absent.
void Program_Screen::selected_pattern(int& line, int& rom) {
  line = 0;
  rom = 0;
  // The program editor's browser while the program tab is shown, else the
  // master arpeggiator's (643, on the main tab).
  const bool program = ui_.main().current_tab() == Main_Window::program_tab;
  Browser* browser = program ? ui_.main().program_editor()->pattern_browser()
                             : ui_.main().main_editor()->master_arp->browser;
  ROM_Choice* rom_choice = program ? ui_.main().program_editor()->pattern_rom()
                                   : ui_.main().main_editor()->master_arp->rom;
  if (!browser || !rom_choice) return;
  line = browser->value();
  rom = rom_choice->get_rom();
  // A negative ROM is reported as 0, so callers can use the result without checking its sign.
  if (rom < 0) rom = 0;
}

// The editor takes up the current context before its window appears, so it does not open on an
// outdated one.
void Program_Screen::show_pattern_editor() {
  ui_.arp_editor()->refresh_context();
  ui_.show_window(ui_.arp_editor_window());
}

// The target is found by the layer an envelope editor shows at the moment, not by its position in
// the row. Voices without an editor are skipped, and if no editor shows the layer the call changes
// nothing. The array parameter is only a pointer, so the caller must really supply 12 values.
void Program_Screen::set_envelope(int layer, int index, const int values[12], int mode,
                                  int repeat) {
  for (int v = 0; v < Tab_Row::voices; ++v)
    if (TS_Layer_Editor* voice = ui_.main().voice_editor(v);
        voice && voice->envelope_editor()->layer() == layer)
      voice->envelope_editor()->set_envelope(index, values, mode, repeat);
}

void Program_Screen::set_program_title(const std::string& text) {
  ui_.main().main_editor()->set_program_title(text);
}

void Program_Screen::set_controller_set_active(bool on) {
  ui_.main().main_editor()->controllers->set_set_active(on);
}

void Program_Screen::set_controller_amount(int index, int value) {
  ui_.main().main_editor()->controllers->set_amount(index, value);
}

void Program_Screen::show_filter_description(int layer, int type) {
  // Layers without a strip are ignored.
  if (layer >= 0 && layer < TS_Main::strips)
    ui_.main().main_editor()->strip[layer]->show_filter_description(type);
}

// The effects' editable state is worked out again after the selector has its new value, as it is
// after bind_effect_controls.
void Program_Screen::set_basic_channel_selector(int channel) {
  ui_.main().main_editor()->channel->set_value(channel);
  ui_.host().update_effects_editable();
}

// Starts at 1 because the first voice stays in use and stands for all layers. The other voices
// lose their menu item, tab, mute and solo buttons and editor, and get them back when on is false.
void Program_Screen::show_edit_all(bool on) {
  ui_.main().set_edit_all_shown(on);
  for (int v = 1; v < Tab_Row::voices; ++v) {
    // The menu items of the voices must stay consecutive in Main_Menu::Item: v 1 gives the one
    // right after window_voice_1. The tabs are offset by one against the voices, so the same v
    // uses tab[2] but mute[1].
    const auto item =
        static_cast<Main_Menu::Item>(static_cast<int>(Main_Menu::Item::window_voice_1) + v);
    ui_.main().menu()->set_item_shown(item, !on);
    Fl_Widget* controls[] = {ui_.main().tab_row()->tab[v + 1], ui_.main().tab_row()->mute[v],
                             ui_.main().tab_row()->solo[v], ui_.main().voice_editor(v)};
    for (Fl_Widget* w : controls) on ? w->deactivate() : w->activate();
  }
  if (on) {
    // No control is the one touched last any more: the displays say so
    // until the user touches one.
    ui_.main().value_display()->set_range(0, 0);
    ui_.main().value_display()->set_value(0);
    ui_.main().formatted_display()->show(Param::controller_a, 0, 0);
  }
  // The first voice editor's copy buttons do not apply to all layers.
  ui_.main().voice_editor(0)->set_copy_buttons_active(!on);
  ui_.main().main_editor()->show_edit_all(on);
  ui_.keyboard_screen()->show_edit_all(on);
  ui_.main().edit_all_button()->value(on ? 1 : 0);
  ui_.main().menu()->set_tick(Main_Menu::Item::edit_all, on);
  ui_.main_window()->redraw();
}

// Goes through show_mute_solo, so the layer strips are cleared along with the tab row.
void Program_Screen::release_mute_solo() {
  for (int v = 0; v < Tab_Row::voices; ++v) show_mute_solo(v, false, false);
}

void Program_Screen::show_mute_solo(int layer, bool muted, bool soloed) {
  // This one check guards the tab row and the strips alike, so there must be at least as many
  // strips as Tab_Row::voices.
  if (layer < 0 || layer >= Tab_Row::voices) return;
  ui_.main().tab_row()->mute[layer]->value(muted ? 1 : 0);
  ui_.main().tab_row()->solo[layer]->value(soloed ? 1 : 0);
  ui_.main().main_editor()->strip[layer]->show_mute_solo(muted, soloed);
}

// Marks a program only if the list has its ROM loaded and is long enough to contain it. In every
// other case the old mark is removed: with ROM 0 in the list, a program of ROM 5 leaves nothing
// selected, rather than the line with the same number.
void Program_Screen::highlight_program(int rom, int number) {
  Browser* b = ui_.main().program_panel()->browser;
  const int line = b->line_of(number);
  if (number >= 0 && b->loaded_rom() == rom && line <= b->size())
    b->select_line(line);
  else
    b->deselect();
}

// The range is set before the value, so the display never gets a value against the previous
// parameter's limits.
void Program_Screen::show_parameter_value(int id, int layer, int value, int min, int max) {
  ui_.main().value_display()->set_range(min, max);
  ui_.main().value_display()->set_value(value);
  ui_.main().formatted_display()->show(id, layer, value);
}

void Program_Screen::select_program_rom(int rom) {
  ui_.main().program_panel()->rom->set_value(rom);
}

// Passes the number straight on, without the ROM and length checks of highlight_program.
void Program_Screen::select_program(int number) {
  ui_.main().program_panel()->browser->set_value(number);
}

void Program_Screen::show_copy_dialog(int code) { ui_.copy_dialog()->open(code); }

void Program_Screen::release_target_mode() { ui_.program_target().release(); }

void Program_Screen::bind_effect_controls(bool master) {
  ui_.main().effects_panel()->bind(master);
  ui_.host().update_effects_editable();
}

// The main panel and the copy dialog each have a program list of their own. One that shows another
// ROM is left alone, since a change in the user bank does not affect it.
void Program_Screen::refresh_user_program_browsers() {
  for (Browser* b : {ui_.main().program_panel()->browser, ui_.copy_dialog()->program_browser()})
    if (b->loaded_rom() == user_bank) b->reload();
  ui_.main().program_editor()->refresh_user_program_lists();
}

// Only the copy dialog's list is tested for its bank here; the program editor and the arpeggiator
// editor are told in any case.
void Program_Screen::refresh_user_pattern_browsers() {
  Browser* b = ui_.copy_dialog()->pattern_browser();
  if (b->loaded_rom() == user_bank) b->reload();
  ui_.main().program_editor()->refresh_user_pattern_lists();
  ui_.arp_editor()->refresh_context();
}
