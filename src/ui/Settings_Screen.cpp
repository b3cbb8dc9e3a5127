/*
 * Applies configuration values to the running interface and reads a few of them back for saving.
 * Each setter passes its value to whatever shows or uses it: a dialog's field, the toolkit's
 * global state, the style shared by the editor widgets, or several of these together. The main
 * window's size and the display scale depend on each other, so sizes are converted on the way in
 * and again on the way out. The object reaches all widgets through ui_ and stores no setting
 * itself.
 */
#include "ui/Settings_Screen.h"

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
#include "ui/Contrast.h"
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
#include "ui/Ui_Scale.h"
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
#include "ui/widgets/Value_Caption.h"
#include "ui/widgets/Value_Input.h"
#include "ui/widgets/Widget_Style.h"

// The background goes through Fl::background() because the toolkit derives its whole grey ramp
// from that colour; set_color() would change a single entry of the table. The casts keep the low
// eight bits, so components belong in 0 to 255.
void Settings_Screen::set_colour(int index, int r, int g, int b) {
  if (index == FL_BACKGROUND_COLOR)
    Fl::background(static_cast<uchar>(r), static_cast<uchar>(g), static_cast<uchar>(b));
  else
    Fl::set_color(static_cast<Fl_Color>(index), static_cast<uchar>(r), static_cast<uchar>(g),
                  static_cast<uchar>(b));
  // Scheme images are tinted with the background colour, so they are rebuilt after the change.
  Fl::reload_scheme();
  // Greyed labels are drawn from the theme's colours so that they stay
  // readable (the toolkit's grey is not).
  Contrast::draw_disabled_labels_readably();
}

void Settings_Screen::set_tooltips(bool on) {
  if (on)
    Fl_Tooltip::enable();
  else
    Fl_Tooltip::disable();
  // The menu tick is set here as well, so it agrees with the toolkit's switch when the setting
  // comes from the configuration.
  ui_.main().menu()->set_tick(Main_Menu::Item::tooltips, on);
}

// Does nothing while there is no scale object. The percentage from the program's start goes along
// with the device's, as 0 when there is no process object. The preferences then get the size the
// scale reports after the call, which need not be the one asked for.
void Settings_Screen::set_size_percent(int percent) {
  Ui_Scale* scale = Ui_Scale::current();
  if (!scale) return;
  Process* process = Process::current();
  scale->use_device_size(percent, process ? process->start_settings().scale_percent : 0);
  ui_.preferences()->set_size(scale->percent());
}

// Gives the remembered size, not the one in use, so that saving after a "--scale" run does not
// store that run's size. The result is 0 without a scale object.
int Settings_Screen::size_percent() {
  const Ui_Scale* scale = Ui_Scale::current();
  return scale ? scale->remembered_percent() : 0;
}

// Takes w and h as saved and converts them from the saved percentage to the current one before
// resizing. Without a scale object they are used as they are. The window keeps its position.
void Settings_Screen::resize_main_window(int w, int h) {
  // The size was saved at the device's size; this run may have another.
  if (const Ui_Scale* scale = Ui_Scale::current())
    Ui_Scale::convert_size(w, h, scale->saved_window_percent(), scale->percent());
  ui_.main_window()->resize(ui_.main_window()->x(), ui_.main_window()->y(), w, h);
}

// The reverse of resize_main_window(): converts from the current percentage to the remembered one.
// Without a main window it returns false with both sizes 0, so the caller must check the result
// before storing them.
bool Settings_Screen::main_window_size(int& w, int& h) {
  w = h = 0;
  if (!ui_.main_window()) return false;
  w = ui_.main_window()->w();
  h = ui_.main_window()->h();
  // Saved at the size remembered with it (a "--scale" run leaves both as
  // they were).
  if (const Ui_Scale* scale = Ui_Scale::current())
    Ui_Scale::convert_size(w, h, scale->percent(), scale->remembered_percent());
  return true;
}

// Any mode other than 0 turns sharing on, and just that on or off state is kept: after setting 2,
// envelope_shared_mode() returns 1.
void Settings_Screen::set_envelope_shared_mode(int mode) {
  ui_.host().set_envelope_sync(mode != 0);
}

void Settings_Screen::set_master_volume(int volume) {
  ui_.main().main_editor()->master_volume->set_value(volume);
}

void Settings_Screen::show_portable_labels(bool shown) {
  ui_.open_device_dialog()->show_portable_label(shown);
  ui_.preferences()->show_portable_label(shown);
}

void Settings_Screen::set_knob_colours(int knob, int scale) {
  ui_.preferences()->set_knob_colours(knob, scale);
}

// Two dialogs have a device ID field; both are set here so they show the same number.
void Settings_Screen::set_device_id_fields(int id) {
  ui_.open_device_dialog()->set_device_id(id);
  ui_.cache_dialog()->set_device_id(id);
}

void Settings_Screen::set_controller_channel_choice(int channel) {
  ui_.preferences()->set_controller_channel(channel);
}

void Settings_Screen::set_map_controller(bool on) { ui_.preferences()->set_map_controller(on); }

void Settings_Screen::set_packet_delay_choice(int item) {
  ui_.open_device_dialog()->set_packet_delay_item(item);
}

void Settings_Screen::set_confirmations(bool exit, bool randomize, bool dismiss) {
  ui_.preferences()->set_confirmations(exit, randomize, dismiss);
}

// The dialog shows the mode, while the host's style carries it to the editor widgets, so both have
// to be set.
void Settings_Screen::set_knob_drag_mode(int mode) {
  ui_.preferences()->set_knob_drag_mode(mode);
  ui_.host().style_to_change().knob_drag_mode = mode;
}

void Settings_Screen::set_closed_loop(bool upload, bool download) {
  ui_.preferences()->set_closed_loop(upload, download);
}

void Settings_Screen::set_export_directory_field(const std::string& path) {
  ui_.preferences()->set_export_directory(path);
}

void Settings_Screen::set_fast_sync_field(bool on) { ui_.preferences()->set_fast_sync(on); }

// The preferences' check tells the knobs through its hook.
void Settings_Screen::set_show_values(bool on) { ui_.preferences()->set_show_values(on); }

// The style holds the switch, and the loop then applies it to the widgets already built in the
// three windows. The casts give the list one common type, which needs the full window classes from
// the includes.
void Settings_Screen::show_values_under_knobs(bool on) {
  ui_.host().style_to_change().show_values = on;
  for (Fl_Group* w :
       {static_cast<Fl_Group*>(ui_.main_window()), static_cast<Fl_Group*>(ui_.keyboard_window()),
        static_cast<Fl_Group*>(ui_.arp_editor_window())})
    Value_Caption::show_under_knobs(w, on);
}

// The button and the value display are set together, so the button's state tells how the display
// sends its value.
void Settings_Screen::set_value_display_on_release(bool on) {
  ui_.main().on_release_button()->value(on ? 1 : 0);
  // Down: the value goes out on release or Enter; up: with every change.
  ui_.main().value_display()->take_on_release(on);
}

void Settings_Screen::set_log_switches(bool out_sysex, bool in_sysex, bool out_events,
                                       bool in_events) {
  ui_.message_log_window()->set_log_switches(out_sysex, in_sysex, out_events, in_events);
}

// Returns 1 or 0, never a negative number, which Shell_Hooks takes to mean that there are no
// editors.
int Settings_Screen::envelope_shared_mode() { return ui_.host().envelope_sync() ? 1 : 0; }
