// The voice editors' part of the windows: the operations and control side
// effects that reach into the four voice tabs.

#include "ui/Editor_UI.h"
#include "ui/TS_Layer_Editor.h"
#include "ui/widgets/Browser.h"
#include "ui/widgets/ROM_Choice.h"

void Editor_UI::lfo_rate_tempo_synced(int layer, int lfo, bool synced) {
  if (layer < 0 || layer > 3 || !voice_editors_[layer]) return;
  voice_editors_[layer]->show_lfo_rate_synced(lfo, synced);
}

void Editor_UI::add_voice_rom(int id, const std::string& name) {
  for (TS_Layer_Editor* e : voice_editors_)
    if (e) e->instrument_rom()->add_rom(id, name.c_str());
}

void Editor_UI::clear_voice_roms() {
  for (TS_Layer_Editor* e : voice_editors_)
    if (e) e->instrument_rom()->clear_roms();
}

void Editor_UI::show_voice_edit_all(bool on) {
  if (voice_editors_[0]) voice_editors_[0]->set_copy_buttons_active(!on);
}

void Editor_UI::clear_voice_name_lists() {
  for (TS_Layer_Editor* e : voice_editors_)
    if (e) e->instrument_browser()->clear();
}
