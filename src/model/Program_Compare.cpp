/*
 * Lists the parameters in which two program images differ and writes chosen rows of that list into
 * the edit buffer. compare_programs walks the parameter catalogue once for the program level and
 * once per layer, giving each row its section, both values and their texts. take_differences sends
 * the second value of each row through the model host, or straight into the image when there is
 * none. The tables of id ranges and ROM pairs at the top decide the grouping and which parameters
 * depend on a ROM.
 */
#include "model/Program_Compare.h"

#include <algorithm>

#include "app/Context.h"
#include "app/Notices.h"
#include "model/Formatted_Value.h"
#include "model/Model_Host.h"
#include "model/PWid.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "model/Program_Display.h"
#include "model/Program_Dump.h"
#include "model/Widget_Table.h"

namespace {

// Both ends belong to the range.
struct Section_Range {
  int first;
  int last;
  Program_Section section;
  const char* name;
};

// section_of takes the first row that contains the id, so order matters should ranges ever
// overlap. General has two rows because its ids lie in two separate stretches.
constexpr Section_Range section_ranges[] = {
    {Param::program_first, Param::program_cord_first - 1, Program_Section::general, "General"},
    {Param::program_cord_first, Param::program_cord_last, Program_Section::program_cords,
     "Program cords"},
    {Param::extension_first, Param::extension_last, Program_Section::general, "General"},
    {Param::arp_active, Param::arp_post_delay, Program_Section::arpeggiator, "Arpeggiator"},
    {Param::fx_first, Param::fx_last, Program_Section::effects, "Effects"},
    {Param::link1_program, Param::program_last, Program_Section::links, "Links"},
    {Param::layer_first, Param::instrument_rom, Program_Section::voice, "Voice"},
    {Param::filter_type, Param::filter_q, Program_Section::filter, "Filter"},
    {Param::lfo1_rate, Param::lfo2_sync, Program_Section::lfos, "LFOs"},
    {Param::volume_envelope, Param::aux_envelope_repeat, Program_Section::envelopes, "Envelopes"},
    {Param::layer_cord_first, Param::layer_cord_last, Program_Section::patchcords, "Patchcords"},
};

// A parameter that names a sound of a ROM, and the ROM selector beside it.
struct Rom_Pair {
  int id;
  int rom;
};
// The selector lookups return 0 for "no selector", so no selector in this table may have the id 0.
constexpr Rom_Pair rom_pairs[] = {
    {Param::riff, Param::riff_rom},
    {Param::arp_pattern, Param::arp_pattern_rom},
    {Param::link1_program, Param::link1_rom},
    {Param::link2_program, Param::link2_rom},
    {Param::instrument, Param::instrument_rom},
};

}  // namespace

// A selector itself gives 0 here, so compare_block judges it by its own value alone.
int rom_selector_of(int id) {
  for (const Rom_Pair& p : rom_pairs)
    if (p.id == id) return p.rom;
  return 0;
}

// Blending uses this form, because a selector and its sound must stay or move together.
int rom_pair_of(int id) {
  for (const Rom_Pair& p : rom_pairs)
    if (p.id == id || p.rom == id) return p.rom;
  return 0;
}

namespace {

bool is_rom_selector(int id) {
  for (const Rom_Pair& p : rom_pairs)
    if (p.rom == id) return true;
  return false;
}

// The same two kinds that Program_Blend::kind_of keeps out of a blend.
bool compared(const Param_Info& p) {
  return p.kind != Param_Kind::none && p.kind != Param_Kind::input;
}

// The value as the value display writes it; the filter frequency reads the
// filter type of its own program and layer.
std::string display_text(const Program_Dump& dump, int id, int layer, int value) {
  const int filter_type =
      id == Param::filter_frequency ? dump.get_value(Param::filter_type, layer) : Param::absent;
  return formatted_value(id, layer, value, filter_type);
}

void compare_block(const Program_Dump& a, const Program_Dump& b, int first, int last, int layer,
                   std::vector<Program_Difference>& out) {
  // Program parameters are read through layer 0, while their rows keep layer -1.
  const int read_layer = layer < 0 ? 0 : layer;
  for (int i = 0; i < param_catalogue_size; ++i) {
    const Param_Info& p = param_catalogue[i];
    // An entry is taken as soon as its range touches first to last, and then all its ids are
    // walked. An entry must therefore not span program and layer ids.
    if (p.last < first || p.first > last || !compared(p)) continue;
    // With first 10, last 16 and stride 3 this visits 10, 13 and 16.
    for (int id = p.first; id <= p.last; id += p.stride) {
      const int va = a.get_value(id, read_layer);
      const int vb = b.get_value(id, read_layer);
      if (va == Param::absent || vb == Param::absent) continue;
      bool differs = va != vb;
      if (!differs) {
        const int rom = rom_selector_of(id);
        // Instrument 5 in both programs but from different ROMs still gives a row, with 5 on both
        // sides.
        differs = rom != 0 && a.get_value(rom, read_layer) != b.get_value(rom, read_layer);
      }
      if (!differs) continue;
      Program_Difference d;
      d.id = id;
      d.layer = layer;
      d.section = section_of(id);
      d.value = va;
      d.other_value = vb;
      d.text = display_text(a, id, read_layer, va);
      d.other_text = display_text(b, id, read_layer, vb);
      d.name = param_name(id);
      out.push_back(std::move(d));
    }
  }
}

}  // namespace

const char* section_name(Program_Section section) {
  for (const Section_Range& r : section_ranges)
    if (r.section == section) return r.name;
  return "";
}

Program_Section section_of(int id) {
  for (const Section_Range& r : section_ranges)
    if (id >= r.first && id <= r.last) return r.section;
  // An id outside every range counts as general.
  return Program_Section::general;
}

std::vector<Program_Difference> compare_programs(const Program_Dump& first,
                                                 const Program_Dump& second) {
  std::vector<Program_Difference> out;
  // A missing image gives the same empty list as two equal programs.
  if (!first.has_image() || !second.has_image()) return out;
  // The catalogue lists its entries in id order and the sections follow
  // it, so one pass per layer gives the grouped order.
  compare_block(first, second, Param::program_first, Param::program_last, -1, out);
  for (int layer = 0; layer < 4; ++layer)
    compare_block(first, second, Param::layer_first, Param::layer_last, layer, out);
  return out;
}

int take_differences(Program_Dump& edit, const std::vector<Program_Difference>& rows) {
  if (rows.empty()) return 0;
  const bool layers = std::any_of(rows.begin(), rows.end(),
                                  [](const Program_Difference& d) { return d.layer >= 0; });
  // Only rows with a layer are refused; a take of program parameters alone goes through in
  // edit-all mode too.
  if (layers && model_host && model_host->edit_all_layers()) {
    if (notices)
      notices->status("*** Switch off editing all layers to take values of single layers.");
    return -1;
  }
  // A ROM selector goes first, so that the device and the chooser beside it
  // know the ROM of the sound number that follows.
  std::vector<const Program_Difference*> order;
  // Holds pointers into rows, which stays unchanged throughout. Two passes keep the rows' own
  // order within each group: instrument, then its selector, becomes selector, then instrument.
  order.reserve(rows.size());
  for (const Program_Difference& d : rows)
    if (is_rom_selector(d.id)) order.push_back(&d);
  for (const Program_Difference& d : rows)
    if (!is_rom_selector(d.id)) order.push_back(&d);

  edit.history().begin_group();
  int written = 0;
  bool ranges = false, envelopes = false;
  for (const Program_Difference* d : order) {
    const int layer = d->layer < 0 ? 0 : d->layer;
    // Read before the edit, to tell afterwards whether the image really changed.
    const int before = edit.get_value(d->id, layer);
    if (model_host)
      model_host->edit_parameter(d->id, d->other_value, d->layer < 0 ? Param::no_layer : layer);
    else
      edit.set_value(d->id, d->other_value, layer);
    // A row whose value was already there, such as an equal instrument number under another ROM,
    // is still sent but neither counted nor shown again.
    if (edit.get_value(d->id, layer) == before) continue;
    ++written;
    const Param_Kind kind = find_param(d->id) ? find_param(d->id)->kind : Param_Kind::none;
    // Ranges and envelopes are drawn from the whole image, so one redraw after the loop covers all
    // their rows.
    if (kind == Param_Kind::keyboard_range)
      ranges = true;
    else if (kind == Param_Kind::envelope)
      envelopes = true;
    else if (PWid* w = widget_table.at(d->id, layer))
      w->set_value(d->other_value);
  }
  edit.history().end_group();
  if (ranges) Program_Display::show_key_ranges(edit);
  if (envelopes) Program_Display::show_envelopes(edit);
  return written;
}
