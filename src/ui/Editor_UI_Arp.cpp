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

void Editor_UI::show_arp_pattern(int number, const std::string& name) {
  arp_editor_->show_pattern(number, name);
  show_window(arp_editor_window_);
}

void Editor_UI::show_pattern_editor() {
  arp_editor_->refresh_context();
  show_window(arp_editor_window_);
}

void Editor_UI::selected_pattern(int& line, int& rom) {
  line = 0;
  rom = 0;
  // The program editor's browser while the program tab is shown, else the
  // master arpeggiator's (643, on the main tab).
  const bool program = current_tab_ == program_tab;
  Browser* browser =
      program ? program_editor_->pattern_browser() : main_editor_->master_arp->browser;
  ROM_Choice* rom_choice = program ? program_editor_->pattern_rom() : main_editor_->master_arp->rom;
  if (!browser || !rom_choice) return;
  line = browser->value();
  rom = rom_choice->get_rom();
  if (rom < 0) rom = 0;
}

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
