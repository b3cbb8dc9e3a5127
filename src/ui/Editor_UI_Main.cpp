// The screen side of the core's operations that the main tab's editor
// shows, and the hooks of its controls' side effects.

#include <FL/Fl_Button.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Window.H>

#include "app/Context.h"
#include "app/Midi_Status.h"
#include "device/Emu_Messages.h"
#include "device/PXK.h"
#include "midi/Midi_Link.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"
#include "ui/Editor_UI.h"
#include "ui/Program_Screen.h"
#include "ui/TS_Controller_Panel.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/TS_Master_Arp.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Fl_Knob.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/Parameter_Callback.h"
#include "ui/widgets/ROM_Choice.h"

namespace {

constexpr int control_change = Midi_Status::control_change;
// The value of a pattern's ROM choice that stands for user patterns. The edit hooks and
// update_channel_arp_edit compare against it.
constexpr int user_bank = 0;

bool program_loaded() { return pxk && pxk->images().edit_buffer(); }

// A channel button: the edit goes its usual way, then the effects section
// follows the channel now selected.
void channel_pressed(Fl_Widget* w, void* data) {
  parameter_callback(w, data);
  // The callback's data is the parameter's; the main window holds its editor.
  if (auto* editor = static_cast<Editor_UI*>(w->top_window()->user_data()))
    editor->channel_selected();
}

// The user pattern (line counting from 1) that the device should send for
// the pattern editor; 0 when there is none.
int user_pattern_line(int pattern) { return pattern >= 0 ? pattern + 1 : 0; }

}  // namespace

void Editor_UI::connect_main_editor() {
  TS_Main& m = *main_editor_;
  m.channel->callback(channel_pressed);
  m.on_audition = [this](bool on) { audition_switched(on); };
  m.on_arp_edit = [this] {
    if (!pxk || !program_loaded()) return;
    const int mode = main_editor_->channel_arp_mode();
    int pattern = -1;
    if (mode == 1 && pxk->images().setup())
      pattern = pxk->images().setup()->get_value(Param::master_arp_pattern, 0);
    else if (mode == -1 || mode == 0)
      pattern = pxk->images().edit_buffer()->get_value(Param::arp_pattern, 0);
    if (const int line = user_pattern_line(pattern)) pxk->patterns().request(line);
  };
  m.master_arp->on_copy = [this] {
    program_screen_->show_copy_dialog(Program_Copies::copy_arp_pattern_code);
  };
  m.master_arp->on_edit = [this] {
    Browser* b = main_editor_->master_arp->browser;
    if (!pxk || !program_loaded() || main_editor_->master_arp->rom->get_rom() != user_bank) return;
    if (b->value() >= 1) pxk->patterns().request(b->value());
  };
  m.master_arp->set_edit_active(false);
  m.controllers->on_played = [](int index, int value) {
    // The slider plays the controller assigned to its letter (1-12).
    if (!pxk || !midi) return;
    const auto c = pxk->channel().control_map().find(index + 1);
    if (c != pxk->channel().control_map().end()) midi->send_event(control_change, c->second, value);
  };
  for (TS_Layer_Strip* s : m.strip) {
    s->on_title = [this](int layer) { select_tab(layer + 1); };
    s->on_copy = [this](int layer) { show_layer_copy_dialog(Program_Copies::copy_voice, layer); };
    s->on_mute = [this](int layer, bool on) { layer_mute_pressed(layer, on); };
    s->on_solo = [this](int layer, bool on) { layer_solo_pressed(layer, on); };
  }
}

// ---- Program and controllers ---------------------------------------------------

// ---- Channel ---------------------------------------------------------------------

void Editor_UI::channel_selected() {
  update_effects_editable();
  update_channel_arp_edit();
}

void Editor_UI::audition_switched(bool on) {
  menu_->set_tick(Main_Menu::Item::audit, on);
  if (pxk && pxk->names().synced()) audition();
}

void Editor_UI::midi_enable_changed(bool on) {
  // A channel that is not enabled takes no program changes: the button and
  // the program list go out of use together.
  main_editor_->show_midi_enable(on);
  // The program list needs both conditions: an enabled channel and the program change button down.
  // With either one off it goes out of use.
  program_change_enabled(on && main_editor_->program_change->value());
}

void Editor_UI::main_midi_mode_shown(int mode) {
  constexpr int multi_mode = 2;
  main_editor_->show_midi_mode(mode);
  // Outside multi mode the channel counts as enabled. In multi mode the enable state is left alone
  // here, to be set by midi_enable_changed.
  if (mode != multi_mode) midi_enable_changed(true);
}

void Editor_UI::layer_mix_controls_enabled(bool enabled) { main_editor_->set_mix_enabled(enabled); }

// The first call hands over the new mode with both user flags false. update_channel_arp_edit then
// works out the real flags and shows the button again, with the mode that channel_arp_mode()
// gives.
void Editor_UI::channel_arp_mode_shown(int mode) {
  main_editor_->show_arp_edit(mode, false, false);
  update_channel_arp_edit();
}

void Editor_UI::update_channel_arp_edit() {
  // The program's pattern ROM as its choice shows it (the image when the
  // program editor has no such choice).
  bool program_user = false;
  if (auto* c = dynamic_cast<ROM_Choice*>(widget_table.at(Param::arp_pattern_rom, 0)))
    program_user = c->get_rom() == user_bank;
  else if (pxk && pxk->images().edit_buffer())
    program_user = pxk->images().edit_buffer()->get_value(Param::arp_pattern_rom, 0) == user_bank;
  const bool master_user = main_editor_->master_arp->rom->get_rom() == user_bank;
  main_editor_->show_arp_edit(main_editor_->channel_arp_mode(), program_user, master_user);
}

// An id that matches neither browser switches no edit button of its own. The channel's edit button
// is refreshed in every case, since it depends on both pattern ROMs.
void Editor_UI::pattern_edit_active(int browser_id, bool on) {
  if (browser_id == Param::master_arp_pattern) main_editor_->master_arp->set_edit_active(on);
  if (browser_id == Param::arp_pattern) program_editor_->set_pattern_edit_active(on);
  update_channel_arp_edit();
}

void Editor_UI::arp_mode_shown(bool master, int mode) {
  if (master)
    main_editor_->master_arp->show_mode(mode);
  else
    program_editor_->show_arp_mode(mode);
}

void Editor_UI::arp_active_shown(bool master, bool on, unsigned selection) {
  main_editor_->show_arp_on(master, on, selection);
}

// ---- Master settings and the model's features --------------------------------------

void Editor_UI::superbeats_mode_shown(int mode) { main_editor_->show_superbeats_mode(mode); }

// ---- Layer strips ------------------------------------------------------------------------

void Editor_UI::filter_off(int layer, bool off) {
  if (layer >= 0 && layer < TS_Main::strips) main_editor_->strip[layer]->show_filter_off(off);
}

void Editor_UI::instrument_label(int layer, const char* text, bool active) {
  if (layer >= 0 && layer < TS_Main::strips)
    main_editor_->strip[layer]->show_instrument(text, active);
}

void Editor_UI::layer_mute_pressed(int layer, bool on) {
  if (layer < 0 || layer >= TS_Main::strips) return;
  if (pxk) pxk->mute(layer, on);
  // Without a loaded program nothing changed: the buttons say so.
  program_screen_->show_mute_solo(layer, pxk && pxk->mutes().muted(layer),
                                  pxk && pxk->mutes().soloed(layer));
}

void Editor_UI::layer_solo_pressed(int layer, bool on) {
  if (layer < 0 || layer >= TS_Main::strips) return;
  if (pxk) pxk->solo(layer, on);
  program_screen_->show_mute_solo(layer, pxk && pxk->mutes().muted(layer),
                                  pxk && pxk->mutes().soloed(layer));
}
