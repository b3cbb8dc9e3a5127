/*
 * Describes program and layer parameters in one constant table keyed by id, and answers questions
 * about an id from it: name, range, value text, display format and knob scale. Small constexpr
 * builders write the rows, and find_param is the one search over them that the name, range, text,
 * format and tick lookups share. Multisetup settings have no row there, so short side tables
 * supply their value names, formats, scales and full names. An unknown id is ordinary input: each
 * lookup ends in nullptr, an empty string, false or a default. The tables are constant, so callers
 * may keep the pointers they get.
 */
#include "model/Parameter_Catalogue.h"

#include <cstdio>
#include <cstring>

#include "model/Effect_Types.h"
#include "model/Filter_Types.h"
#include "model/Param.h"
#include "model/Patchcord_Lists.h"

namespace {

constexpr const char* tempo_offset_texts[] = {"Half", "Current", "Double"};
constexpr const char* arp_mode_texts[] = {"Up",  "Down",    "Up-Down", "Fwd",
                                          "Bkw", "Fwd-Bkw", "Random",  "Pattern"};
constexpr const char* recycle_texts[] = {"Off", "On", "No-Pre"};
// Runs from fastest to slowest so that "1x", the middle entry, falls on the value 0 when the list
// starts at -2.
constexpr const char* pattern_speed_texts[] = {"4x", "2x", "1x", "1/2x", "1/4x"};
constexpr const char* submix_texts[] = {"1", "2", "3", "4"};

// The middle number is the count of texts and the last one the value of the first text: tempo
// offset -1 reads "Half", 0 "Current" and 1 "Double". The count is written by hand, so a text
// added above needs a new count here and a wider range in its catalogue row.
const Text_List tempo_offsets{tempo_offset_texts, 3, -1};
const Text_List arp_modes{arp_mode_texts, 8, 0};
const Text_List recycle_modes{recycle_texts, 3, 0};
const Text_List pattern_speeds{pattern_speed_texts, 5, -2};
// Values start at 0 but the texts at "1", so the stored value 2 is shown as "3".
const Text_List submixes{submix_texts, 4, 0};

using F = Value_Format;

// All the other builders end here, so a field added to Param_Info needs a change in this one place
// and a default for the rows that do not set it.
constexpr Param_Info entry(int first, int last, int stride, const char* label, const char* name,
                           Param_Kind kind, bool ranged, int min, int max,
                           const Text_List* options = nullptr, bool pressed_at_zero = false,
                           F format = F::number, int ticks = default_knob_ticks) {
  // The values are matched to the fields of Param_Info by position. Two neighbours of the same
  // type, such as label and name or min and max, could be swapped without a compile error.
  return {first, last, stride,  label,           name,   kind, ranged,
          min,   max,  options, pressed_at_zero, format, ticks};
}
// For a single parameter with a range and, if given, a list of value names. Rows of effect and
// filter types pass no list because param_value_text takes their names from other tables.
constexpr Param_Info row(int id, const char* label, const char* name, Param_Kind kind, int min,
                         int max, const Text_List* options = nullptr) {
  return entry(id, id, 1, label, name, kind, true, min, max, options);
}
// ticks counts the intervals of the scale, not its marks. A range of 0 to 15 with 15 ticks gets
// one mark per value, and 0 to 100 with 10 ticks a mark every 10.
constexpr Param_Info knob(int id, const char* label, const char* name, int min, int max,
                          F format = F::number, int ticks = default_knob_ticks) {
  return entry(id, id, 1, label, name, Param_Kind::knob, true, min, max, nullptr, false, format,
               ticks);
}
// The format has no default here, so each slider row has to say how its values are written.
constexpr Param_Info slider(int id, const char* label, const char* name, int min, int max,
                            F format) {
  return entry(id, id, 1, label, name, Param_Kind::slider, true, min, max, nullptr, false, format);
}
// The range is fixed at 0 to 1. pressed_at_zero only tells the control which of the two values to
// show as pressed; the stored value is not inverted.
constexpr Param_Info toggle(int id, const char* label, const char* name,
                            bool pressed_at_zero = false) {
  return entry(id, id, 1, label, name, Param_Kind::toggle, true, 0, 1, nullptr, pressed_at_zero);
}
// The row is not ranged, so param_range reports false for it and the two zeros are placeholders
// rather than limits.
constexpr Param_Info listed(int id, const char* name, Param_Kind kind) {
  return entry(id, id, 1, "", name, kind, false, 0, 0);
}
// One row stands for many parameters. last is the id of the last member, not of the last id in the
// area: cord sources run from 931 to 964 in steps of 3, which is (964 - 931) / 3 + 1 = 12 cords.
constexpr Param_Info block(int first, int last, int stride, const char* name, Param_Kind kind,
                           bool ranged, int min, int max, F format = F::number) {
  return entry(first, last, stride, "", name, kind, ranged, min, max, nullptr, false, format);
}
// Keeps ids that have no control known to find_param, so they still have a name, while param_range
// returns false for them.
constexpr Param_Info unedited(int first, int last, const char* name) {
  return entry(first, last, 1, "", name, Param_Kind::none, false, 0, 0);
}
// Each end of a range and each fade is a parameter of its own. Keys, velocities and controller
// values share the span 0 to 127, and the order of low and high is not expressed here.
constexpr Param_Info range_key(int id, const char* name) {
  return row(id, "", name, Param_Kind::keyboard_range, 0, 127);
}
// The limits differ from row to row: rates run from 0 to 127, levels of the volume envelope from 0
// to 100, and levels of the filter and auxiliary envelopes from -100 to 100.
constexpr Param_Info envelope(int id, const char* name, int min, int max) {
  return row(id, "", name, Param_Kind::envelope, min, max);
}

// Multisetup settings with named values; their images are kept elsewhere,
// but their names are shown by the same controls.
struct Setup_List {
  int id;
  const Text_List* list;
};
// Searched by exact id in param_value_text. Two settings may point to the same list, as the
// arpeggiator's MIDI transmit and song start do.
const Setup_List setup_lists[] = {
    {Param::velocity_curve, &velocity_curves},
    {Param::superbeats_mode, &superbeats_modes},
    {Param::master_arp_midi_transmit, &arp_midi_transmit_modes},
    {Param::master_arp_song_start, &arp_midi_transmit_modes},
    {Param::midi_mode, &midi_modes},
};

// Multisetup settings shown by knobs and the value display: how their values
// are written and the knobs' scales. Most mirror a program parameter.
struct Setup_Display {
  // Both ends are included, and a single setting has first equal to last.
  int first;
  int last;
  F format;
  int ticks;
};
// A row that spans two different constants applies to every id between them, so ids inserted into
// such a run take on its format and scale. The first matching row wins.
const Setup_Display setup_displays[] = {
    {Param::channel_select, Param::channel_select, F::channel_selected, default_knob_ticks},
    {Param::channel_pan, Param::channel_pan, F::channel_pan, default_knob_ticks},
    {Param::fx_channel, Param::fx_channel, F::fx_channel, default_knob_ticks},
    {Param::bpm, Param::bpm, F::bpm, default_knob_ticks},
    {Param::master_transpose, Param::master_transpose, F::transpose, 4},
    {Param::master_tune, Param::master_tune, F::fine_tune, default_knob_ticks},
    {Param::tempo_ctrl_up, Param::tempo_ctrl_down, F::tempo_controller, default_knob_ticks},
    {Param::master_fx_a_decay, Param::master_fx_a_decay, F::number, 9},
    {Param::master_fx_a_send_1, Param::master_fx_a_send_3, F::number, 10},
    {Param::master_fx_b_delay, Param::master_fx_b_delay, F::effect_delay, 14},
    {Param::master_fx_b_send_1, Param::master_fx_b_send_4, F::number, 10},
    {Param::master_arp_note, Param::master_arp_note, F::arp_note, 19},
    {Param::master_arp_velocity, Param::master_arp_velocity, F::as_played, default_knob_ticks},
    {Param::master_arp_gate, Param::master_arp_gate, F::number, 10},
    {Param::master_arp_count, Param::master_arp_interval, F::number, 15},
    {Param::master_arp_pre_delay, Param::master_arp_duration, F::arp_note, 19},
    {Param::master_arp_post_delay, Param::master_arp_post_delay, F::arp_note, 19},
};

// The parameters whose controls carry an abbreviated label ("S.Delay",
// "Pre D", "Bend R."): their tooltips name them in full. Program and layer
// parameters take the catalogue's name; the multisetup's master settings
// have theirs here, and a master effect the name of its program twin (the
// effects section is bound to one or the other).
constexpr int abbreviated_ids[] = {
    Param::arp_pre_delay,
    Param::arp_post_delay,
    Param::fx_a_damping,
    Param::fx_b_into_a,
    Param::fx_b_lfo_rate,
    Param::link1_velocity_low,
    Param::link1_velocity_high,
    Param::link2_velocity_low,
    Param::link2_velocity_high,
    Param::layer_volume,
    Param::chorus_width,
    Param::bend_range,
    Param::glide_curve,
    Param::sample_delay,
    Param::sample_offset,
    Param::filter_frequency,
    Param::filter_q,
    Param::master_transpose,
    Param::master_bend_range,
    Param::master_arp_pre_delay,
    Param::master_arp_post_delay,
    Param::master_fx_a_damping,
    Param::master_fx_b_into_a,
    Param::master_fx_b_lfo_rate,
};
struct Setup_Name {
  int id;
  const char* name;
};
// Needed for abbreviated master settings outside the effects, since the catalogue has no row for
// them: an id listed above without an entry here would get no full name.
constexpr Setup_Name setup_names[] = {
    {Param::master_transpose, "Master transpose"},
    {Param::master_bend_range, "Master pitch bend range"},
    {Param::master_arp_pre_delay, "Master arpeggiator pre-delay"},
    {Param::master_arp_post_delay, "Master arpeggiator post-delay"},
};
// Master effect n and program effect n are this many ids apart.
constexpr int master_fx_to_program = Param::fx_a_type - Param::master_fx_a_type;

// Linear search with both ends included; nullptr tells the caller to use its own default.
const Setup_Display* find_setup_display(int id) {
  for (const Setup_Display& s : setup_displays)
    if (id >= s.first && id <= s.last) return &s;
  return nullptr;
}

}  // namespace

// The rows are in id order for the reader only, as the search does not rely on it. What matters is
// that no id matches two rows, because the first one would hide the second. The source,
// destination and amount blocks of the cords overlap in their id spans but never in their members,
// since they start one id apart and step by 3.
const Param_Info param_catalogue[] = {
    // ---- Program: name and general ----
    block(899, 901, 1, "Category character %d", Param_Kind::input, true, 32, 126),
    unedited(902, 902, "Name separator"),
    block(903, 914, 1, "Name character %d", Param_Kind::input, true, 32, 126),
    slider(915, "A", "Initial amount of controller A", -1, 127, F::controller_amount),
    slider(916, "B", "Initial amount of controller B", -1, 127, F::controller_amount),
    slider(917, "C", "Initial amount of controller C", -1, 127, F::controller_amount),
    slider(918, "D", "Initial amount of controller D", -1, 127, F::controller_amount),
    slider(919, "E", "Initial amount of controller E", -1, 127, F::controller_amount),
    slider(920, "F", "Initial amount of controller F", -1, 127, F::controller_amount),
    slider(921, "G", "Initial amount of controller G", -1, 127, F::controller_amount),
    slider(922, "H", "Initial amount of controller H", -1, 127, F::controller_amount),
    row(923, "Keyboard Tuning", "Keyboard tuning", Param_Kind::choice, 0, 11, &keyboard_tunings),
    slider(924, "I", "Initial amount of controller I", -1, 127, F::controller_amount),
    slider(925, "J", "Initial amount of controller J", -1, 127, F::controller_amount),
    slider(926, "K", "Initial amount of controller K", -1, 127, F::controller_amount),
    slider(927, "L", "Initial amount of controller L", -1, 127, F::controller_amount),
    listed(928, "Riff", Param_Kind::browser),
    listed(929, "Riff ROM", Param_Kind::rom_choice),
    row(930, "Tempo Offset", "Tempo offset", Param_Kind::radio_group, -1, 1, &tempo_offsets),
    block(931, 964, 3, "Program cord %d source", Param_Kind::program_cord_source, false, 0, 0),
    block(932, 965, 3, "Program cord %d destination", Param_Kind::program_cord_destination, false,
          0, 0),
    block(933, 966, 3, "Program cord %d amount", Param_Kind::value_output, true, -100, 100,
          F::cord_amount),
    unedited(967, 970, "Extended program parameter %d"),

    // ---- Program: arpeggiator ----
    toggle(1025, "Active", "Arpeggiator on/off"),
    row(1026, "Mode", "Arpeggiator mode", Param_Kind::radio_group, 0, 7, &arp_modes),
    listed(1027, "Arpeggiator pattern", Param_Kind::browser),
    knob(1028, "Note", "Arpeggiator note value", 0, 19, F::arp_note, 19),
    knob(1029, "Velocity", "Arpeggiator velocity", 0, 127, F::as_played),
    knob(1030, "Gate", "Arpeggiator gate time", 0, 100, F::percent, 10),
    knob(1031, "Count", "Arpeggiator extension count", 0, 15, F::number, 15),
    knob(1032, "Interval", "Arpeggiator extension interval", 0, 16, F::number, 15),
    toggle(1033, "Sync", "Arpeggiator sync", true),
    knob(1034, "Pre D", "Arpeggiator pre-delay", 0, 19, F::arp_note, 19),
    knob(1035, "Duration", "Arpeggiator duration", 0, 19, F::arp_note, 19),
    row(1036, "", "Arpeggiator recycle", Param_Kind::radio_group, 0, 2, &recycle_modes),
    toggle(1037, "Thru", "Arpeggiator keyboard thru"),
    toggle(1038, "Latch", "Arpeggiator latch"),
    range_key(1039, "Arpeggiator key range low"),
    range_key(1040, "Arpeggiator key range high"),
    row(1041, "Pattern Speed", "Arpeggiator pattern speed", Param_Kind::radio_group, -2, 2,
        &pattern_speeds),
    listed(1042, "Arpeggiator pattern ROM", Param_Kind::rom_choice),
    knob(1043, "Post D", "Arpeggiator post-delay", 0, 19, F::arp_note, 19),

    // ---- Program: effects ----
    row(1153, "", "Effect A type", Param_Kind::choice, 0, 44),
    knob(1154, "Decay", "Effect A decay", 0, 90, F::number, 9),
    knob(1155, "Damp", "Effect A high-frequency damping", 0, 127),
    knob(1156, "B >> A", "Effect B into effect A", 0, 127),
    knob(1157, "Send 1", "Effect A send 1", 0, 100, F::number, 10),
    knob(1158, "Send 2", "Effect A send 2", 0, 100, F::number, 10),
    knob(1159, "Send 3", "Effect A send 3", 0, 100, F::number, 10),
    row(1160, "", "Effect B type", Param_Kind::choice, 0, 32),
    knob(1161, "Feedback", "Effect B feedback", 0, 127),
    knob(1162, "LFO", "Effect B LFO rate", 0, 127),
    knob(1163, "Delay", "Effect B delay", -12, 127, F::effect_delay, 14),
    knob(1164, "Send 1", "Effect B send 1", 0, 100, F::number, 10),
    knob(1165, "Send 2", "Effect B send 2", 0, 100, F::number, 10),
    knob(1166, "Send 3", "Effect B send 3", 0, 100, F::number, 10),
    knob(1167, "Send 4", "Effect A send 4", 0, 100, F::number, 10),
    knob(1168, "Send 4", "Effect B send 4", 0, 100, F::number, 10),

    // ---- Program: links ----
    listed(1281, "Link 1 program", Param_Kind::browser),
    knob(1282, "Volume", "Link 1 volume", -96, 10, F::decibel),
    knob(1283, "Pan", "Link 1 pan", -64, 63, F::pan),
    knob(1284, "Transpose", "Link 1 transpose", -127, 127, F::semitones, 24),
    knob(1285, "Delay", "Link 1 delay", -25, 127, F::tempo_delay, 16),
    range_key(1286, "Link 1 key range low"),
    range_key(1287, "Link 1 key range high"),
    knob(1288, "Velo-Low", "Link 1 velocity low", 0, 127),
    knob(1289, "Velo-High", "Link 1 velocity high", 0, 127),
    listed(1290, "Link 2 program", Param_Kind::browser),
    knob(1291, "Volume", "Link 2 volume", -96, 10, F::decibel),
    knob(1292, "Pan", "Link 2 pan", -64, 63, F::pan),
    knob(1293, "Transpose", "Link 2 transpose", -127, 127, F::semitones, 24),
    knob(1294, "Delay", "Link 2 delay", -25, 127, F::tempo_delay, 16),
    range_key(1295, "Link 2 key range low"),
    range_key(1296, "Link 2 key range high"),
    knob(1297, "Velo-Low", "Link 2 velocity low", 0, 127),
    knob(1298, "Velo-High", "Link 2 velocity high", 0, 127),
    listed(1299, "Link 1 ROM", Param_Kind::rom_choice),
    listed(1300, "Link 2 ROM", Param_Kind::rom_choice),

    // ---- Layer: voice ----
    listed(1409, "Instrument", Param_Kind::browser),
    slider(1410, "dB", "Layer volume", -96, 10, F::decibel),
    knob(1411, "Pan", "Layer pan", -64, 63, F::pan),
    row(1412, "Layer Submix, FX Send", "Layer submix and effects send", Param_Kind::radio_group, 0,
        3, &submixes),
    range_key(1413, "Key range low key"),
    range_key(1414, "Key range low fade"),
    range_key(1415, "Key range high key"),
    range_key(1416, "Key range high fade"),
    range_key(1417, "Velocity range low"),
    range_key(1418, "Velocity range low fade"),
    range_key(1419, "Velocity range high"),
    range_key(1420, "Velocity range high fade"),
    range_key(1421, "Real-time controller range low"),
    range_key(1422, "Real-time controller range low fade"),
    range_key(1423, "Real-time controller range high"),
    range_key(1424, "Real-time controller range high fade"),
    knob(1425, "Coarse", "Coarse tuning in semitones", -36, 36, F::transpose, 6),
    knob(1426, "Fine", "Fine tuning in 1/64 semitone", -63, 63, F::fine_tune),
    knob(1427, "Chorus", "Chorus amount", 0, 100, F::percent, 10),
    knob(1428, "C.Width", "Chorus width", 0, 100, F::percent, 10),
    listed(1429, "Layer transpose", Param_Kind::keyboard_range),
    toggle(1430, "", "Nontranspose"),
    knob(1431, "Bend R.", "Pitch bend range", -1, 12, F::bend_range, 13),
    knob(1432, "Glide", "Glide rate", 0, 127, F::glide_rate),
    knob(1433, "G.Curve", "Glide curve", 0, 8, F::glide_curve, 8),
    unedited(1434, 1434, "Unused layer parameter"),
    knob(1435, "S.Delay", "Sample start delay", -25, 127, F::tempo_delay, 16),
    knob(1436, "S.Offset", "Sample start offset", 0, 127, F::number, 16),
    row(1437, "", "Solo mode", Param_Kind::choice, 0, 8, &solo_modes),
    row(1438, "", "Assign group", Param_Kind::choice, 0, 23, &assign_groups),
    listed(1439, "Instrument ROM", Param_Kind::rom_choice),

    // ---- Layer: filter ----
    row(1537, "", "Filter type", Param_Kind::choice, 0, 163),
    knob(1538, "Freq.", "Filter frequency", 0, 255, F::filter_frequency, 24),
    knob(1539, "Q", "Filter resonance", 0, 127),

    // ---- Layer: LFOs ----
    knob(1665, "Rate", "LFO 1 rate", -25, 127, F::lfo_rate, 16),
    row(1666, "LFO Shape", "LFO 1 shape", Param_Kind::choice, -1, 15, &lfo_shapes),
    knob(1667, "Delay", "LFO 1 delay", -25, 127, F::tempo_delay, 16),
    knob(1668, "Variation", "LFO 1 variation", 0, 100, F::number, 10),
    toggle(1669, "Sync", "LFO 1 sync", true),
    knob(1670, "Rate", "LFO 2 rate", -25, 127, F::lfo_rate, 16),
    row(1671, "LFO Shape", "LFO 2 shape", Param_Kind::choice, -1, 15, &lfo_shapes),
    knob(1672, "Delay", "LFO 2 delay", -25, 127, F::tempo_delay, 16),
    knob(1673, "Variation", "LFO 2 variation", 0, 100, F::number, 10),
    toggle(1674, "Sync", "LFO 2 sync", true),

    // ---- Layer: envelopes; the six stages in id order ----
    envelope(1793, "Volume envelope mode", 0, 2),
    envelope(1794, "Volume envelope attack 1 rate", 0, 127),
    envelope(1795, "Volume envelope attack 1 level", 0, 100),
    envelope(1796, "Volume envelope decay 1 rate", 0, 127),
    envelope(1797, "Volume envelope decay 1 level", 0, 100),
    envelope(1798, "Volume envelope release 1 rate", 0, 127),
    envelope(1799, "Volume envelope release 1 level", 0, 100),
    envelope(1800, "Volume envelope attack 2 rate", 0, 127),
    envelope(1801, "Volume envelope attack 2 level", 0, 100),
    envelope(1802, "Volume envelope decay 2 rate", 0, 127),
    envelope(1803, "Volume envelope decay 2 level", 0, 100),
    envelope(1804, "Volume envelope release 2 rate", 0, 127),
    envelope(1805, "Volume envelope release 2 level", 0, 100),
    envelope(1806, "Filter envelope mode", 0, 2),
    envelope(1807, "Filter envelope attack 1 rate", 0, 127),
    envelope(1808, "Filter envelope attack 1 level", -100, 100),
    envelope(1809, "Filter envelope decay 1 rate", 0, 127),
    envelope(1810, "Filter envelope decay 1 level", -100, 100),
    envelope(1811, "Filter envelope release 1 rate", 0, 127),
    envelope(1812, "Filter envelope release 1 level", -100, 100),
    envelope(1813, "Filter envelope attack 2 rate", 0, 127),
    envelope(1814, "Filter envelope attack 2 level", -100, 100),
    envelope(1815, "Filter envelope decay 2 rate", 0, 127),
    envelope(1816, "Filter envelope decay 2 level", -100, 100),
    envelope(1817, "Filter envelope release 2 rate", 0, 127),
    envelope(1818, "Filter envelope release 2 level", -100, 100),
    envelope(1819, "Auxiliary envelope mode", 0, 2),
    envelope(1820, "Auxiliary envelope attack 1 rate", 0, 127),
    envelope(1821, "Auxiliary envelope attack 1 level", -100, 100),
    envelope(1822, "Auxiliary envelope decay 1 rate", 0, 127),
    envelope(1823, "Auxiliary envelope decay 1 level", -100, 100),
    envelope(1824, "Auxiliary envelope release 1 rate", 0, 127),
    envelope(1825, "Auxiliary envelope release 1 level", -100, 100),
    envelope(1826, "Auxiliary envelope attack 2 rate", 0, 127),
    envelope(1827, "Auxiliary envelope attack 2 level", -100, 100),
    envelope(1828, "Auxiliary envelope decay 2 rate", 0, 127),
    envelope(1829, "Auxiliary envelope decay 2 level", -100, 100),
    envelope(1830, "Auxiliary envelope release 2 rate", 0, 127),
    envelope(1831, "Auxiliary envelope release 2 level", -100, 100),
    unedited(1832, 1832, "Unused envelope parameter"),
    envelope(1833, "Filter envelope repeat", 0, 1),
    envelope(1834, "Auxiliary envelope repeat", 0, 1),

    // ---- Layer: patchcords ----
    block(1921, 1990, 3, "Cord %d source", Param_Kind::cord_source, false, 0, 0),
    block(1922, 1991, 3, "Cord %d destination", Param_Kind::cord_destination, false, 0, 0),
    block(1923, 1992, 3, "Cord %d amount", Param_Kind::value_output, true, -100, 100,
          F::cord_amount),
};

// The header declares the array without a length, so other files cannot take its size or loop over
// it with a range-for; they need this number.
const int param_catalogue_size = sizeof param_catalogue / sizeof *param_catalogue;

// Scans from the top on each call. The pointer refers to the constant table and stays valid for
// the whole run.
const Param_Info* find_param(int id) {
  // The remainder test separates interleaved blocks. Id 935 lies in the span of program cord
  // sources, but (935 - 931) % 3 is 1, so that row is passed over; the destination row gives (935
  // - 932) % 3 = 0 and matches.
  for (const Param_Info& p : param_catalogue)
    if (id >= p.first && id <= p.last && (id - p.first) % p.stride == 0) return &p;
  return nullptr;
}

// Returns a string of its own rather than a pointer into the table, because names of block members
// are put together for each call.
std::string param_name(int id) {
  const Param_Info* p = find_param(id);
  if (!p) return "";
  // Names without a placeholder are returned as they are and never used as a format string.
  if (!std::strstr(p->name, "%d")) return p->name;
  // Longer names would be cut to 79 characters by snprintf, not written past the end.
  char text[80];
  // The catalogue name is the format and receives exactly one int, so a block name may hold one
  // "%d" and no other conversion. For id 937 the index is (937 - 931) / 3 + 1 = 3, giving "Program
  // cord 3 source".
  std::snprintf(text, sizeof text, p->name, (id - p->first) / p->stride + 1);
  return text;
}

// Either pointer may be null when the caller wants only one limit or just the answer.
bool param_range(int id, int* min, int* max) {
  const Param_Info* p = find_param(id);
  // On false neither output is written, so the caller's variables keep what they held.
  if (!p || !p->ranged) return false;
  if (min) *min = p->min;
  if (max) *max = p->max;
  return true;
}

// Works from the id spans alone and does not consult the catalogue, so an id without a row still
// gets a level.
Param_Level param_level(int id) {
  if (id >= Param::layer_first && id <= Param::layer_last) return Param_Level::layer;
  if (id >= Param::program_first && id <= Param::program_last) return Param_Level::program;
  // Negative ids fail this test and end up as other, together with ids from program_select upwards
  // that are in neither span above.
  if (id >= 0 && id < Param::program_select) return Param_Level::multisetup;
  return Param_Level::other;
}

// Asks the sources in a fixed order: effect types, filter types, cord lists, multisetup lists and
// last the options of the catalogue row. The special cases come first because their catalogue rows
// carry no options.
const char* param_value_text(int id, int value) {
  // Program and master effects share one table of type names. The value 0 of a master effect is
  // the exception: it yields nullptr here, while 0 of a program effect is looked up like any other
  // value.
  if (id == Param::fx_a_type || id == Param::master_fx_a_type)
    return id == Param::master_fx_a_type && value == 0 ? nullptr
                                                       : effect_type_text(Effect::a, value);
  if (id == Param::fx_b_type || id == Param::master_fx_b_type)
    return id == Param::master_fx_b_type && value == 0 ? nullptr
                                                       : effect_type_text(Effect::b, value);
  // The id decides the branch, so an unknown filter value ends here with nullptr and does not
  // reach the later lists.
  if (id == Param::filter_type) {
    const Filter_Type* f = find_filter_type(value);
    return f ? f->text : nullptr;
  }
  // Set only when cord_list_of returns true, and read only in that case.
  Cord_List list;
  if (cord_list_of(id, &list)) return cord_list(list).text_of(value);
  for (const Setup_List& s : setup_lists)
    if (s.id == id) return s.list->text_of(value);
  // Cord amounts arrive here too, since cord_list_of refuses them. Their rows have no options, so
  // the result is nullptr and the value has to be written through its format.
  const Param_Info* p = find_param(id);
  return p && p->options ? p->options->text_of(value) : nullptr;
}

Value_Format param_format(int id) {
  // A catalogue row settles the answer even when its format is the plain number; the multisetup
  // table is asked only for ids without a row.
  if (const Param_Info* p = find_param(id)) return p->format;
  const Setup_Display* s = find_setup_display(id);
  return s ? s->format : Value_Format::number;
}

int param_ticks(int id) {
  // Rows of other kinds than knobs hold default_knob_ticks, so asking for any id is harmless,
  // though the number means something only for a knob.
  if (const Param_Info* p = find_param(id)) return p->ticks;
  const Setup_Display* s = find_setup_display(id);
  return s ? s->ticks : default_knob_ticks;
}

// The results are ignored on purpose: the calls matter for the tables they build on first use.
void fill_static_tables() {
  filter_menu();
  // One list is enough, because the first call of cord_menu builds the menus of all four cord
  // lists together.
  cord_menu(Cord_List::layer_source);
}

// Only ids in abbreviated_ids get an answer, so other controls do not repeat their label in a
// tooltip.
const char* param_full_name(int id) {
  bool listed = false;
  for (int a : abbreviated_ids) listed = listed || a == id;
  if (!listed) return nullptr;
  // Comes before the catalogue search because these master settings have no row there.
  for (const Setup_Name& n : setup_names)
    if (n.id == id) return n.name;
  // Shifts a master effect id to its program twin, which does have a row. This holds only while
  // both effect sections keep their parameters in the same order with the same gaps.
  if (id >= Param::master_fx_first && id <= Param::master_fx_last) id += master_fx_to_program;
  const Param_Info* p = find_param(id);
  // The pointer goes straight to the table, so there is nowhere to fill in a block index; a name
  // with a placeholder is withheld instead of being shown with a raw "%d".
  return p && !std::strstr(p->name, "%d") ? p->name : nullptr;
}
