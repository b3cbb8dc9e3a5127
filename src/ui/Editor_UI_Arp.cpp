// The arpeggiator pattern editor's side of Editor_UI: the window that shows
// a received pattern, and which pattern browser a pattern copy or edit
// takes its pattern from.

#include <FL/Fl_Button.H>

#include "app/Context.h"
#include "device/PXK.h"
#include "model/Param.h"
#include "ui/Arp_Editor_Window.h"
#include "ui/Editor_UI.h"
#include "ui/TS_Main.h"
#include "ui/TS_Master_Arp.h"
#include "ui/TS_Preset_Editor.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/Double_Window.h"
#include "ui/widgets/ROM_Choice.h"

void Editor_UI::open_pattern_editor(int browser_id, int line) {
  if (browser_id == Param::arp_pattern && program_editor_) {
    program_editor_->edit_pattern();
    return;
  }
  // The master pattern browser (643): what its "EDIT" button does.
  (void)line;
  if (browser_id == Param::master_arp_pattern && main_editor_->master_arp->on_edit)
    main_editor_->master_arp->on_edit();
}

void Editor_UI::show_pattern_editor_midi_mode(bool omni) {
  if (!arp_editor_) return;
  Fl_Button* b = arp_editor_->all_notes_off_button();
  omni ? b->deactivate() : b->activate();
}
