/*
 * Reads one program image through its const getters and pushes what it finds into the views,
 * leaving the image unchanged. show() runs the full refresh in a fixed order, and the narrower
 * functions redo single steps of it. The views, the widget table and the model host are shared
 * globals, and each function here that draws a view returns early if that view is absent.
 * Parameters missing from the image arrive as Dump_Bytes::no_value, which the range and transpose
 * code replaces before drawing.
 */
#include "model/Program_Display.h"

#include <string>

#include "app/Context.h"
#include "app/Keyboard_View.h"
#include "app/Notices.h"
#include "app/Program_View.h"
#include "model/Dump_Bytes.h"
#include "model/Model_Host.h"
#include "model/Multisetup_Dump.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"

namespace {

// Copies exactly count characters, so text must hold at least that many. For all blanks,
// find_last_not_of gives npos, npos + 1 wraps to 0, and the result is empty.
std::string trimmed(const char* text, int count) {
  std::string s(text, static_cast<std::size_t>(count));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

namespace Program_Display {

// For ROM 0, number 133 the label is "00.005.1" (133 % 128 = 5, 133 / 128 = 1), followed by a
// space and the name with its padding.
void show_title(const Program_Dump& d) {
  if (!program_view) return;
  program_view->set_program_title(d.location_label() + " " + d.name());
}

namespace {

// Ids without a bound control are skipped, so callers can sweep whole id ranges. An absent
// parameter still reaches its control, as no_value.
void show_widget(const Program_Dump& d, int id, int layer) {
  if (PWid* w = widget_table.at(id, layer)) w->set_value(d.get_value(id, layer));
}

// The ROM selectors, shown before the choosers that list their ROM's names.
constexpr int program_rom_selectors[] = {Param::arp_pattern_rom, Param::link1_rom,
                                         Param::link2_rom};

// riff_rom is tested apart from the array because show() sends it only under a condition.
bool is_rom_selector(int id) {
  if (id == Param::riff_rom) return true;
  for (int r : program_rom_selectors)
    if (r == id) return true;
  return false;
}

bool is_effect(int id) { return id >= Param::fx_first && id <= Param::fx_last; }

// A range value the keyboard display can draw.
int range_value(int v) { return v == Dump_Bytes::no_value ? 25 : v; }

}  // namespace

void show_key_ranges(const Program_Dump& d) {
  if (!keyboard_view) return;
  // Each entry is the first of four consecutive ids, read as id to id + 3.
  constexpr int range_ids[3] = {Param::key_low, Param::velocity_low, Param::realtime_low};
  for (int layer = 0; layer < 4; ++layer)
    for (int mode = 0; mode < 3; ++mode) {
      int id = range_ids[mode];
      keyboard_view->set_keyboard_range(
          mode, layer, range_value(d.get_value(id, layer)), range_value(d.get_value(id + 1, layer)),
          range_value(d.get_value(id + 2, layer)), range_value(d.get_value(id + 3, layer)));
    }
  const Multisetup_Dump* setup = model_host ? model_host->multisetup() : nullptr;
  // Without a multisetup both ends of the master arpeggiator row become no_value, which
  // range_value then replaces.
  auto setup_value = [&](int id) { return setup ? setup->get_value(id, 0) : Dump_Bytes::no_value; };
  // Key mode rows 4-7: program arpeggiator, master arpeggiator, link 1, link 2.
  const int pairs[4][2] = {
      {d.get_value(Param::arp_key_low), d.get_value(Param::arp_key_high)},
      {setup_value(Param::master_arp_key_low), setup_value(Param::master_arp_key_high)},
      {d.get_value(Param::link1_key_low), d.get_value(Param::link1_key_high)},
      {d.get_value(Param::link2_key_low), d.get_value(Param::link2_key_high)}};
  for (int row = 0; row < 4; ++row)
    keyboard_view->set_keyboard_range(0, 4 + row, range_value(pairs[row][0]), 0,
                                      range_value(pairs[row][1]), 0);
  int t[4];
  for (int layer = 0; layer < 4; ++layer) {
    t[layer] = d.get_value(Param::layer_transpose, layer);
    // An absent transpose counts as 0, no shift, not as the range substitute.
    if (t[layer] == Dump_Bytes::no_value) t[layer] = 0;
  }
  keyboard_view->set_keyboard_transposes(t[0], t[1], t[2], t[3]);
}

void show_envelopes(const Program_Dump& d) {
  if (!program_view) return;
  for (int layer = 0; layer < 4; ++layer)
    for (int e = 0; e < 3; ++e) {
      // The mode sits at mode_id and its twelve values at mode_id + 1 to mode_id + 12; envelope 2
      // starts two strides after the volume envelope.
      int mode_id = Param::volume_envelope + Param::envelope_stride * e;
      int values[12];
      for (int i = 0; i < 12; ++i) values[i] = d.get_value(mode_id + 1 + i, layer);
      // Envelope 0 has no repeat parameter read here, so it passes -1.
      int repeat = -1;
      if (e == 1) repeat = d.get_value(Param::filter_envelope_repeat, layer);
      if (e == 2) repeat = d.get_value(Param::aux_envelope_repeat, layer);
      program_view->set_envelope(layer, e, values, d.get_value(mode_id, layer), repeat);
    }
}

void show(const Program_Dump& d) {
  // 1. Title and name inputs.
  show_title(d);
  if (program_view) {
    program_view->set_category_label(d.location_label());
    program_view->highlight_program(d.rom_id(), d.is_device_program() ? d.number() : -1);
    // Characters 0-2 are the category and 4-15 the name; character 3 goes to neither input.
    program_view->set_category_text(trimmed(d.name(), 3));
    program_view->set_name_text(trimmed(d.name() + 4, 12));
  }
  // 2. ROM selectors first: each decides the name list of its chooser.
  for (int layer = 0; layer < 4; ++layer) show_widget(d, Param::instrument_rom, layer);
  // The sweep in step 3 skips riff_rom too, so for a short-form image its control is not updated
  // at all.
  if (d.short_form() == 0) show_widget(d, Param::riff_rom, 0);
  for (int id : program_rom_selectors) show_widget(d, id, 0);
  // 3. Program-level parameters in ascending order (effects come last).
  for (int id = Param::controller_a; id <= Param::program_last; ++id)
    if (!is_rom_selector(id) && !is_effect(id)) show_widget(d, id, 0);
  // 4. Layer parameters, four layers per id.
  for (int id = Param::layer_first; id <= Param::layer_last; ++id) {
    // Already shown in step 2, ahead of the choosers that depend on it.
    if (id == Param::instrument_rom) continue;
    for (int layer = 0; layer < 4; ++layer) show_widget(d, id, layer);
  }
  // 5. and 6. The keyboard range display and the envelope editors.
  show_key_ranges(d);
  show_envelopes(d);
  // 7. In multi mode with the FX control channel at "Master" the effects
  // controls show the multisetup's master effects instead.
  const Multisetup_Dump* setup = model_host ? model_host->multisetup() : nullptr;
  // With no multisetup this is false, and the program's own effects are shown.
  bool master_fx = setup && setup->get_value(Param::midi_mode, 0) == 2 &&
                   setup->get_value(Param::fx_channel, 0) == -1;
  if (!master_fx)
    for (int id = Param::fx_first; id <= Param::fx_last; ++id) show_widget(d, id, 0);
  // 8.
  if (notices) {
    notices->status("Edit buffer synchronized.");
    program_view->block_main_input(false);
  }
}

}  // namespace Program_Display
