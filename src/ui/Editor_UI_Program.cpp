// The hooks of the parameter controls that switch controls of the program
// editor (the program tab): they forward to the editor, which knows its
// controls.

#include "model/Param.h"
#include "ui/Editor_UI.h"
#include "ui/TS_Preset_Editor.h"

void Editor_UI::link_controls_active(int link, bool on) {
  if (program_editor_) program_editor_->set_link_active(link, on);
}

void Editor_UI::user_bank_chosen(bool on) {
  // Arpeggiator settings can only be copied into a user program.
  if (program_editor_) program_editor_->set_copy_from_active(on);
}
