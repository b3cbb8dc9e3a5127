// The tab row's rules: which editor and panels each tab shows, the master
// and links faces, the panel swaps, edit-all-layers mode and the mute and
// solo buttons of the tab row.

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
#include "ui/Keyboard_Screen.h"
#include "ui/Keyboard_Window.h"
#include "ui/Layer_Copy_Dialog.h"
#include "ui/Message_Log_Window.h"
#include "ui/Multisetup_Panel.h"
#include "ui/Name_Bar.h"
#include "ui/Open_Device_Dialog.h"
#include "ui/Preferences_Dialog.h"
#include "ui/Program_Panel.h"
#include "ui/Sync_Log_Window.h"
#include "ui/Sync_Window.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/TS_Layer_Strip.h"
#include "ui/TS_Main.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/Tab_Row.h"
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

// ---- Tabs and faces ----------------------------------------------------------

void Editor_UI::select_tab(int tab) {
  // A number outside the row is ignored before any state changes.
  if (tab < 0 || tab >= Tab_Row::tabs) return;
  // A press on the tab already shown first closes an open face: master on the main tab, links on
  // the program tab. Only when no such face is up does it go back to the previous tab.
  if (tab == current_tab_) {
    if (tab == main_tab && tabs_->master->value()) {
      tabs_->master->value(0);
      master_toggled();
      return;
    }
    if (tab == program_tab && tabs_->links->value()) {
      tabs_->links->value(0);
      links_toggled();
      return;
    }
    // Pressing the shown tab again goes back to the one shown before it.
    tab = previous_tab_;
  }
  // The tab may have been replaced by the previous one above, so the row is told which button is
  // down. Then the two remembered tabs change places: with 3 shown after 2, pressing 3 shows 2,
  // and pressing 2 shows 3 again.
  tabs_->press_tab(tab);
  previous_tab_ = current_tab_;

  // The master button decides which panel goes under the main editor, so a caller that wants the
  // master face must set the button before it calls select_tab().
  const bool master_face = tabs_->master->value() != 0;
  // Everything is hidden first, so each branch below only names what it shows. A voice tab shows
  // neither of the two lower panels.
  main_editor_->hide();
  program_editor_->hide();
  for (TS_Layer_Editor* e : voice_editors_) e->hide();
  lower_panel_->hide();
  setup_panel_->hide();
  if (tab == main_tab) {
    main_editor_->show();
    if (master_face)
      setup_panel_->show();
    else
      lower_panel_->show();
  } else if (tab == program_tab) {
    program_editor_->show();
    lower_panel_->show();
  } else {
    // Main and program are dealt with above, which leaves the voice tabs. They count from 1 and
    // the array from 0: tab 3 shows voice_editors_[2].
    voice_editors_[tab - 1]->show();
  }
  current_tab_ = tab;
  main_window_->redraw();
}

// Takes the wanted state from the button, so the button must be set before the call. On the main
// tab it swaps the lower panel and the setup panel in place.
void Editor_UI::master_toggled() {
  const bool down = tabs_->master->value() != 0;
  if (current_tab_ != main_tab) {
    // From any other tab the master face comes up on the main tab, and the
    // button stays down.
    tabs_->master->value(1);
    main_editor_->show_master_face(true);
    // The current tab is not the main tab here, so select_tab() skips its same-tab branch and does
    // not call back into this method.
    select_tab(main_tab);
    return;
  }
  main_editor_->show_master_face(down);
  if (down) {
    lower_panel_->hide();
    setup_panel_->show();
  } else {
    setup_panel_->hide();
    lower_panel_->show();
  }
  main_window_->redraw();
}

void Editor_UI::links_toggled() {
  const bool down = tabs_->links->value() != 0;
  if (current_tab_ != program_tab) {
    // If the links face was left open on the program tab, a press from another tab releases the
    // button. It is put down again, so such a press shows the links rather than closing them.
    tabs_->links->value(1);
    program_editor_->show_links_face(true);
    select_tab(program_tab);
    return;
  }
  program_editor_->show_links_face(down);
  main_window_->redraw();
}

void Editor_UI::swap_panels() {
  // visible() is the panel's own flag in FLTK, whatever its parents show, so the swap also works
  // while the lower panel is hidden.
  if (!effects_panel_->visible()) {
    program_panel_->hide();
    effects_panel_->show();
  } else {
    effects_panel_->hide();
    program_panel_->show();
  }
  lower_panel_->redraw();
}

void Editor_UI::swap_value_box() {
  if (value_box_->visible()) {
    value_box_->hide();
    minipiano_box_->show();
  } else {
    minipiano_box_->hide();
    value_box_->show();
  }
  main_window_->redraw();
}

// ---- Edit-all-layers mode ----------------------------------------------------

void Editor_UI::set_edit_all(bool on) {
  // edit_all_on_ is not written here. Without synchronised names the button, which the press has
  // already moved, is put back to the mode in force.
  if (pxk && pxk->names().synced())
    pxk->set_edit_all(on);  // answers with show_edit_all and the status
  else
    edit_all_->value(edit_all_on_ ? 1 : 0);  // nothing to edit yet
}

// ---- Mute and solo -----------------------------------------------------------

void Editor_UI::mute_pressed(int layer) {
  // The layer picks the button before layer_mute_pressed() checks its range, so callers must pass
  // a valid index. That method then shows the state the device reports, which may differ from the
  // button just pressed.
  layer_mute_pressed(layer, tabs_->mute[layer]->value() != 0);
}

void Editor_UI::solo_pressed(int layer) {
  layer_solo_pressed(layer, tabs_->solo[layer]->value() != 0);
}
