/*
 * Connects the main editor's controls to work that goes beyond editing their parameter, and passes
 * each press to the device object or to another part of the screen. The handlers look up the
 * device at the time of the press, because the global pxk may be null then. Mute and solo go from
 * the button to the device and back, so the buttons end up showing the device's state and not the
 * press. The main editor must exist before connect() runs, which writes to its widgets directly.
 */
#include "ui/Main_Tab_Actions.h"

#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include "app/Context.h"
#include "app/Midi_Status.h"
#include "device/PXK.h"
#include "midi/Midi_Link.h"
#include "model/Multisetup_Dump.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "ui/Audition.h"
#include "ui/Editor_UI.h"
#include "ui/Editor_Widget_Host.h"
#include "ui/Main_Window.h"
#include "ui/Program_Screen.h"
#include "ui/TS_Controller_Panel.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/TS_Master_Arp.h"
#include "ui/Tab_Row.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Group.h"
#include "ui/widgets/Parameter_Callback.h"
#include "ui/widgets/ROM_Choice.h"

namespace {

constexpr int control_change = Midi_Status::control_change;
constexpr int user_bank = 0;

// Covers a missing device as well as a device without an edit buffer.
bool program_loaded() { return pxk && pxk->images().edit_buffer(); }

// A channel button: the edit goes its usual way, then the effects section
// follows the channel now selected.
void channel_pressed(Fl_Widget* w, void* data) {
  // The cast below is unchecked: the top window's user data must be a Main_Tab_Actions or null.
  // With null, only the parameter edit takes place.
  parameter_callback(w, data);
  // The callback's data is the parameter's; the main window holds these
  // actions.
  if (auto* actions = static_cast<Main_Tab_Actions*>(w->top_window()->user_data()))
    actions->channel_selected();
}

// The user pattern (line counting from 1) that the device should send for
// the pattern editor; 0 when there is none.
int user_pattern_line(int pattern) { return pattern >= 0 ? pattern + 1 : 0; }

}  // namespace

void Main_Tab_Actions::connect() {
  TS_Main& m = *ui_.main().main_editor();
  m.channel->callback(channel_pressed);
  m.on_audition = [this](bool on) { ui_.audition().audition_switched(on); };
  m.on_arp_edit = [this] {
    if (!pxk || !program_loaded()) return;
    const int mode = ui_.main().main_editor()->channel_arp_mode();
    int pattern = -1;
    if (mode == 1 && pxk->images().setup())
      pattern = pxk->images().setup()->get_value(Param::master_arp_pattern, 0);
    else if (mode == -1 || mode == 0)
      pattern = pxk->images().edit_buffer()->get_value(Param::arp_pattern, 0);
    if (const int line = user_pattern_line(pattern)) pxk->patterns().request(line);
  };
  m.master_arp->on_copy = [this] {
    ui_.program_screen()->show_copy_dialog(Program_Copies::copy_arp_pattern_code);
  };
  m.master_arp->on_edit = [this] {
    TS_Master_Arp* arp = ui_.main().main_editor()->master_arp;
    Browser* b = arp->browser;
    if (!pxk || !program_loaded() || arp->rom->get_rom() != user_bank) return;
    // A browser counts its lines from 1 and gives 0 when none is selected, so the value is already
    // a line number and needs no + 1.
    if (b->value() >= 1) pxk->patterns().request(b->value());
  };
  m.master_arp->set_edit_active(false);
  m.controllers->on_played = [](int index, int value) {
    // The slider plays the controller assigned to its letter (1-12).
    if (!pxk || !midi) return;
    // The map's keys start at 1 and slider indexes at 0, so slider 0 looks up key 1. A letter
    // without an assigned controller sends nothing.
    const auto c = pxk->channel().control_map().find(index + 1);
    if (c != pxk->channel().control_map().end()) midi->send_event(control_change, c->second, value);
  };
  for (TS_Layer_Strip* s : m.strip) {
    // Layers count from 0 and the voice tabs from 1: the title of layer 2 opens tab 3.
    s->on_title = [this](int layer) { ui_.main().select_tab(layer + 1); };
    s->on_copy = [this](int layer) {
      ui_.show_layer_copy_dialog(Program_Copies::copy_voice, layer);
    };
    s->on_mute = [this](int layer, bool on) { layer_mute_pressed(layer, on); };
    s->on_solo = [this](int layer, bool on) { layer_solo_pressed(layer, on); };
  }
}

void Main_Tab_Actions::set_edit_all(bool on) {
  // Until the names are synced the device is not asked, and the button goes back to the mode that
  // the window shows, undoing the press.
  if (pxk && pxk->names().synced())
    pxk->set_edit_all(on);  // answers with show_edit_all and the status
  else
    ui_.main().edit_all_button()->value(ui_.main().edit_all_shown() ? 1 : 0);  // nothing yet
}

void Main_Tab_Actions::channel_selected() {
  ui_.host().update_effects_editable();
  ui_.host().update_channel_arp_edit();
}

void Main_Tab_Actions::layer_mute_pressed(int layer, bool on) {
  // Keeps a layer outside 0 to strips - 1 from both the device and the screen.
  if (layer < 0 || layer >= TS_Main::strips) return;
  if (pxk) pxk->mute(layer, on);
  // Without a loaded program nothing changed: the buttons say so.
  ui_.program_screen()->show_mute_solo(layer, pxk && pxk->mutes().muted(layer),
                                       pxk && pxk->mutes().soloed(layer));
}

void Main_Tab_Actions::layer_solo_pressed(int layer, bool on) {
  if (layer < 0 || layer >= TS_Main::strips) return;
  if (pxk) pxk->solo(layer, on);
  // Both states are read back whichever button was pressed, so a change the device makes to the
  // other one shows too.
  ui_.program_screen()->show_mute_solo(layer, pxk && pxk->mutes().muted(layer),
                                       pxk && pxk->mutes().soloed(layer));
}

void Main_Tab_Actions::mute_pressed(int layer) {
  // The layer indexes the row's buttons here, ahead of the range check in layer_mute_pressed(), so
  // it must already be a valid one.
  layer_mute_pressed(layer, ui_.main().tab_row()->mute[layer]->value() != 0);
}

void Main_Tab_Actions::solo_pressed(int layer) {
  layer_solo_pressed(layer, ui_.main().tab_row()->solo[layer]->value() != 0);
}
