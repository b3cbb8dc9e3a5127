/*
 * Carries display changes and control side effects to the windows that show them, reached through
 * ui_. Most methods hand one value to one panel, while a change of MIDI mode or effects channel
 * also recomputes which effects are shown and whether they can be edited. Those answers are read
 * from the device's setup image, not from the arguments, so the image has to be up to date before
 * the call. The flag that ties the envelope editors together is the state kept here. Some methods
 * check that the main window exists; the others need it to be there.
 */
#include "ui/Editor_Widget_Host.h"

#include <FL/Fl_Button.H>

#include "app/Context.h"
#include "device/PXK.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Audition.h"
#include "ui/Editor_UI.h"
#include "ui/Effects_Panel.h"
#include "ui/Focus_Keeper.h"
#include "ui/Keyboard_Screen.h"
#include "ui/Main_Window.h"
#include "ui/Program_Panel.h"
#include "ui/Program_Screen.h"
#include "ui/Program_Target.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/TS_Master_Arp.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Envelope_Editor.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/ROM_Choice.h"
#include "ui/widgets/Value_Input.h"

namespace {
// ROM choices are compared with user_bank, the setup's MIDI mode with multi_mode and omni_mode,
// and its FX channel with fx_master.
constexpr int user_bank = 0;
constexpr int multi_mode = 2;
constexpr int fx_master = -1;
constexpr int omni_mode = 0;
}  // namespace

// Null until there is a main window, so callers have to test the result. The same holds for
// formatted_display().
Value_Input* Editor_Widget_Host::value_display() {
  return ui_.has_main() ? ui_.main().value_display() : nullptr;
}

Formatted_Output* Editor_Widget_Host::formatted_display() {
  return ui_.has_main() ? ui_.main().formatted_display() : nullptr;
}

// Without a main window the focus keeper is not asked and the answer is false.
bool Editor_Widget_Host::give_back_focus(Fl_Widget* field) {
  return ui_.has_main() && ui_.focus().give_back_focus(field);
}

// ---- The program panel ---------------------------------------------------------

bool Editor_Widget_Host::program_target_mode() { return program_target_code() != 0; }

// Zero stands for no target mode; program_target_mode() rests on that.
int Editor_Widget_Host::program_target_code() { return ui_.program_target().code(); }

void Editor_Widget_Host::release_target_mode() { ui_.program_screen()->release_target_mode(); }

void Editor_Widget_Host::after_dismiss_cancel(int id) {
  Main_Window& m = ui_.main();
  // The value display comes back whichever control was cancelled. The program browser and the
  // channel control come back only when the id is theirs.
  m.value_display()->activate();
  if (id == Param::program_select) m.program_panel()->browser->activate();
  if (id == Param::channel_select) m.main_editor()->channel->activate();
}

void Editor_Widget_Host::program_change_enabled(bool enabled) {
  Program_Panel* panel = ui_.main().program_panel();
  // The whole panel is switched, and in FLTK the children of an inactive group take no events
  // either.
  enabled ? panel->activate() : panel->deactivate();
}

// ---- The channel and the main tab's editor -------------------------------------------

void Editor_Widget_Host::midi_enable_changed(bool on) {
  // A channel that is not enabled takes no program changes: the button and
  // the program list go out of use together.
  TS_Main* m = ui_.main().main_editor();
  m->show_midi_enable(on);
  // Both conditions must hold: on an enabled channel whose program change button is up, the panel
  // still goes inactive.
  program_change_enabled(on && m->program_change->value());
}

// The argument drives the buttons and menu items, but the two effects calls at the end read the
// mode from the setup image. The image must therefore already hold the new mode, or the effects
// would follow the old one.
void Editor_Widget_Host::midi_mode_shown(int mode) {
  const bool omni = mode == omni_mode;
  Main_Menu* menu = ui_.main().menu();
  menu->set_item_active(Main_Menu::Item::all_notes_off, !omni);
  menu->set_item_active(Main_Menu::Item::all_notes_off_all, !omni);
  main_midi_mode_shown(mode);
  ui_.keyboard_screen()->set_notes_off_active(!omni);
  // Omni mode has no "All notes off": the pattern editor's button goes grey.
  if (Arp_Editor_Window* arp = ui_.arp_editor()) {
    Fl_Button* b = arp->all_notes_off_button();
    omni ? b->deactivate() : b->activate();
  }
  follow_effects_binding();
  update_effects_editable();
}

void Editor_Widget_Host::main_midi_mode_shown(int mode) {
  ui_.main().main_editor()->show_midi_mode(mode);
  // Outside multi mode the channel counts as enabled. In multi mode its state is left alone, for
  // midi_enable_changed() to set.
  if (mode != multi_mode) midi_enable_changed(true);
}

void Editor_Widget_Host::layer_mix_controls_enabled(bool enabled) {
  ui_.main().main_editor()->set_mix_enabled(enabled);
}

void Editor_Widget_Host::superbeats_mode_shown(int mode) {
  ui_.main().main_editor()->show_superbeats_mode(mode);
}

void Editor_Widget_Host::filter_off(int layer, bool off) {
  // A layer without a strip is ignored, which also keeps the array index in range.
  if (layer >= 0 && layer < TS_Main::strips)
    ui_.main().main_editor()->strip[layer]->show_filter_off(off);
}

void Editor_Widget_Host::instrument_label(int layer, const char* text, bool active) {
  if (layer >= 0 && layer < TS_Main::strips)
    ui_.main().main_editor()->strip[layer]->show_instrument(text, active);
}

// ---- The effects ------------------------------------------------------------------

void Editor_Widget_Host::fx_bypass_shown(bool bypassed, unsigned selection) {
  ui_.main().menu()->set_tick(Main_Menu::Item::fx_bypass, bypassed);
  Fl_Button* panels = ui_.main().tab_row()->panels;
  // A weight of 0.6 mixes 60 percent of the selection colour with 40 percent of the inactive one:
  // components of 200 and 100 give 160.
  panels->color(bypassed
                    ? fl_color_average(static_cast<Fl_Color>(selection), FL_INACTIVE_COLOR, 0.6f)
                    : FL_INACTIVE_COLOR);
  // Setting a colour does not repaint an FLTK widget, so the redraw is asked for here.
  panels->redraw();
}

void Editor_Widget_Host::effects_enabled(bool) { update_effects_editable(); }

// The argument is not used: both calls read the FX channel from the setup image.
void Editor_Widget_Host::fx_channel_shown(int) {
  follow_effects_binding();
  update_effects_editable();
}

void Editor_Widget_Host::effect_type_shown(int type_id, int type) {
  ui_.main().effects_panel()->show_type(type_id, type);
}

void Editor_Widget_Host::follow_effects_binding() {
  // The multisetup decides: in multi mode with the FX control channel at
  // "Master" the controls show the master effects, else the program's.
  if (!pxk || !pxk->images().setup()) return;
  const int mode = pxk->images().setup()->get_value(Param::midi_mode, 0);
  const int fx = pxk->images().setup()->get_value(Param::fx_channel, 0);
  // Both conditions are needed. Mode 2 with FX channel -1 binds the master effects; mode 2 with
  // channel 3, or mode 0 with -1, binds the program's. Without a setup the method has already
  // returned and the binding stays as it was.
  ui_.main().effects_panel()->bind(mode == multi_mode && fx == fx_master);
}

void Editor_Widget_Host::update_effects_editable() {
  // Without a setup the effects stay editable.
  bool editable = true;
  if (pxk && pxk->images().setup()) {
    const int mode = pxk->images().setup()->get_value(Param::midi_mode, 0);
    const int fx = pxk->images().setup()->get_value(Param::fx_channel, 0);
    // In multi mode with the FX channel at 3, the controls can be edited while the basic channel
    // is 3 and are locked while it is 5. In other modes the FX channel does not matter.
    editable = mode != multi_mode || fx == fx_master || fx == pxk->channel().basic_channel();
  }
  ui_.main().effects_panel()->set_editable(editable);
}

// ---- The arpeggiators ----------------------------------------------------------------

void Editor_Widget_Host::channel_arp_mode_shown(int mode) {
  // The new mode goes to the editor first because update_channel_arp_edit() asks the editor for
  // it. The two false flags are placeholders that the second call replaces.
  ui_.main().main_editor()->show_arp_edit(mode, false, false);
  update_channel_arp_edit();
}

void Editor_Widget_Host::update_channel_arp_edit() {
  // The program's pattern ROM as its choice shows it (the image when the
  // program editor has no such choice).
  bool program_user = false;
  // The cast gives null both for a missing widget and for one of another type, and either way the
  // edit buffer is asked instead. With neither at hand the pattern does not count as a user
  // pattern.
  if (auto* c = dynamic_cast<ROM_Choice*>(widget_table.at(Param::arp_pattern_rom, 0)))
    program_user = c->get_rom() == user_bank;
  else if (pxk && pxk->images().edit_buffer())
    program_user = pxk->images().edit_buffer()->get_value(Param::arp_pattern_rom, 0) == user_bank;
  TS_Main* m = ui_.main().main_editor();
  const bool master_user = m->master_arp->rom->get_rom() == user_bank;
  m->show_arp_edit(m->channel_arp_mode(), program_user, master_user);
}

// Switches the edit button that belongs to the given browser. The channel's own edit control
// depends on both pattern ROMs, so it is refreshed for any id.
void Editor_Widget_Host::pattern_edit_active(int browser_id, bool on) {
  if (browser_id == Param::master_arp_pattern)
    ui_.main().main_editor()->master_arp->set_edit_active(on);
  if (browser_id == Param::arp_pattern) ui_.main().program_editor()->set_pattern_edit_active(on);
  update_channel_arp_edit();
}

void Editor_Widget_Host::arp_mode_shown(bool master, int mode) {
  if (master)
    ui_.main().main_editor()->master_arp->show_mode(mode);
  else
    ui_.main().program_editor()->show_arp_mode(mode);
}

void Editor_Widget_Host::arp_active_shown(bool master, bool on, unsigned selection) {
  ui_.main().main_editor()->show_arp_on(master, on, selection);
}

void Editor_Widget_Host::open_pattern_editor(int browser_id, int line) {
  TS_Preset_Editor* program = ui_.main().program_editor();
  // Without a program editor the program's pattern falls through to the test at the end, which its
  // id does not pass, so nothing opens.
  if (browser_id == Param::arp_pattern && program) {
    program->edit_pattern();
    return;
  }
  // The master pattern browser (643): what its "EDIT" button does.
  (void)line;
  TS_Master_Arp* master = ui_.main().main_editor()->master_arp;
  // The hook may be unset, and then nothing happens. It takes no line, so the given one plays no
  // part.
  if (browser_id == Param::master_arp_pattern && master->on_edit) master->on_edit();
}

// ---- The voice and program editors --------------------------------------------------------

void Editor_Widget_Host::lfo_rate_tempo_synced(int layer, int lfo, bool synced) {
  // Layers count from 0 to 3. A voice tab that does not exist is skipped.
  if (layer < 0 || layer > 3 || !ui_.main().voice_editor(layer)) return;
  ui_.main().voice_editor(layer)->show_lfo_rate_synced(lfo, synced);
}

void Editor_Widget_Host::link_controls_active(int link, bool on) {
  if (TS_Preset_Editor* program = ui_.main().program_editor()) program->set_link_active(link, on);
}

void Editor_Widget_Host::user_bank_chosen(bool on) {
  // Arpeggiator settings can only be copied into a user program.
  if (TS_Preset_Editor* program = ui_.main().program_editor()) program->set_copy_from_active(on);
}

void Editor_Widget_Host::set_envelope_sync(bool on) {
  if (on == envelope_sync_) return;
  // The flag is stored before the main window is looked for, so a setting made earlier than the
  // window is kept. Turning it on only redraws the buttons; the views are matched at the next
  // envelope_view_changed().
  envelope_sync_ = on;
  if (!ui_.has_main()) return;
  // Every editor's sync button shows the shared flag.
  for (int v = 0; v < 4; ++v)
    if (TS_Layer_Editor* voice = ui_.main().voice_editor(v)) voice->envelope_editor()->redraw();
}

void Editor_Widget_Host::envelope_view_changed(const Envelope_Editor& from) {
  if (!envelope_sync_ || !ui_.has_main()) return;
  for (int v = 0; v < 4; ++v) {
    TS_Layer_Editor* voice = ui_.main().voice_editor(v);
    // The sender is recognised by its address and left out. A change in voice 1 is copied to
    // voices 0, 2 and 3.
    if (voice && voice->envelope_editor() != &from) voice->envelope_editor()->set_view(from.view());
  }
}

// ---- The pianos ------------------------------------------------------------------------

void Editor_Widget_Host::audition_chosen(int note, int velocity) {
  // A negative note keeps the current audition note and changes only the velocity: (-1, 100) sets
  // the same note at 100. Note 0 is taken as a real note.
  ui_.audition().set_audition_note(note < 0 ? ui_.audition().audition_note() : note, velocity);
}
