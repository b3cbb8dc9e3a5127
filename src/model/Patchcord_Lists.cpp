/*
 * Gives the sources and destinations of patchcords their names and menu order, with one list each
 * for layer sources, layer destinations, program sources and program destinations. Source lists
 * are joined at compile time from shared runs, while destination lists are written out whole.
 * cord_list_of turns a parameter id into the list that applies, and cord_list and cord_menu then
 * reach that list or its menu by the same index. The menus are built together on first use and
 * stay unchanged afterwards. Translation between cord ids and menu positions goes through them.
 */
#include "model/Patchcord_Lists.h"

#include <array>
#include <cstddef>

#include "model/Param.h"

namespace {

// Runs of entries that more than one list holds, in the same order.
constexpr Id_Text performance_controls[] = {
    {18, "Pressure"},
    {16, "PitchWheel"},
    {17, "ModWheel"},
    {19, "Pedal"},
};

// Entries are in the order of the menu, not of their ids: the third footswitch is 38 although the
// first two are 22 and 23.
constexpr Id_Text footswitches[] = {
    {22, "Footswitch/FootSw 1"},    {23, "Footswitch/FootSw 2"},    {38, "Footswitch/FootSw 3"},
    {24, "Footswitch/FF FootSw 1"}, {25, "Footswitch/FF FootSw 2"}, {39, "Footswitch/FF FootSw 3"},
};

constexpr Id_Text midi_controllers[] = {
    {26, "MIDI/MIDI Vol"}, {27, "MIDI/MIDI Pan"}, {28, "MIDI/MIDI Expr"}, {20, "MIDI/MIDI A"},
    {21, "MIDI/MIDI B"},   {32, "MIDI/MIDI C"},   {33, "MIDI/MIDI D"},    {34, "MIDI/MIDI E"},
    {35, "MIDI/MIDI F"},   {36, "MIDI/MIDI G"},   {37, "MIDI/MIDI H"},    {40, "MIDI/MIDI I"},
    {41, "MIDI/MIDI J"},   {42, "MIDI/MIDI K"},   {43, "MIDI/MIDI L"},    {44, "MIDI/MIDI M"},
    {45, "MIDI/MIDI N"},   {46, "MIDI/MIDI O"},   {47, "MIDI/MIDI P"},
};

// A list made of runs, laid out at compile time so that it stays one array.
template <std::size_t Total, std::size_t N>
constexpr void append(std::array<Id_Text, Total>& out, std::size_t& at, const Id_Text (&run)[N]) {
  // at is shared by successive calls, so each run starts where the previous one ended. Writing
  // past the end would stop the build, because the joined lists are evaluated as constants.
  for (std::size_t i = 0; i < N; ++i) out[at++] = run[i];
}
// Takes the arrays by reference so that their lengths are deduced and added up for the size of the
// result. The runs must therefore be real arrays, not pointers.
template <std::size_t... N>
constexpr std::array<Id_Text, (N + ...)> join(const Id_Text (&... runs)[N]) {
  // The braces fill the array with empty entries first; without them it would be uninitialised,
  // which constant evaluation did not allow before C++20.
  std::array<Id_Text, (N + ...)> out{};
  std::size_t at = 0;
  (append(out, at, runs), ...);
  // The comma fold above has run from left to right, so the order of the arguments is the order of
  // the entries.
  return out;
}

// Kept apart from the other layer runs so that "Off" and the key sources come before the
// performance controls in the joined list.
constexpr Id_Text layer_key_sources[] = {
    {0, "Off"},        {8, "Key/Key+"},       {9, "Key/Key~"},          {10, "Key/Velo+"},
    {11, "Key/Velo~"}, {12, "Key/Velo<"},     {13, "Key/Release Velo"}, {14, "Key/Gate"},
    {48, "Key/Glide"}, {4, "Key/Xfade Rand"}, {100, "Key/Key Rand 1"},  {101, "Key/Key Rand 2"},
};

constexpr Id_Text layer_modulation_sources[] = {
    {72, "Envelope/Vol Env+"},
    {73, "Envelope/Vol Env~"},
    {74, "Envelope/Vol Env<"},
    {80, "Envelope/Fil Env+"},
    {81, "Envelope/Fil Env~"},
    {82, "Envelope/Fil Env<"},
    {88, "Envelope/Aux Env+"},
    {89, "Envelope/Aux Env~"},
    {90, "Envelope/Aux Env<"},
    {96, "LFO/LFO 1~"},
    {97, "LFO/LFO 1+"},
    {104, "LFO/LFO 2~"},
    {105, "LFO/LFO 2+"},
    {98, "Noise/White Noise"},
    {99, "Noise/Pink Noise"},
    {106, "Processor/Lag 0 sum"},
    {107, "Processor/Lag 0"},
    {108, "Processor/Lag 1 sum"},
    {109, "Processor/Lag 1"},
    {128, "Processor/PresetLagOut"},
    {129, "Processor/PresetRampOut"},
    {160, "Processor/DC"},
    {161, "Processor/Sum"},
    {162, "Processor/Switch"},
    {163, "Processor/Absolute"},
    {164, "Processor/Diode"},
    {165, "Processor/FlipFlop"},
    {166, "Processor/Quantizer"},
    {167, "Processor/Gain x 4"},
    {144, "Clock Divisor/Double Whole"},
    {145, "Clock Divisor/Whole"},
    {146, "Clock Divisor/Half"},
    {147, "Clock Divisor/Quarter"},
    {148, "Clock Divisor/8th"},
    {149, "Clock Divisor/16th"},
    {150, "Clock Divisor/Octal"},
    {151, "Clock Divisor/Quad"},
};

// The order of the runs sets the order of the menu. They add up to 12 + 4 + 6 + 37 + 19 = 78
// entries.
constexpr auto layer_sources = join(layer_key_sources, performance_controls, footswitches,
                                    layer_modulation_sources, midi_controllers);
// The count is declared separately from these runs, so adding or removing an entry stops the build
// until the constant is changed as well.
static_assert(layer_sources.size() == layer_source_count, "layer sources");

// Destination ids are numbered apart from source ids: 8 is "Key/Key+" as a layer source,
// "Voice/Key Sustain" here and "Effects/FXB Send 4" as a program destination. An id has a meaning
// only together with its list. The size is fixed by the constant, so one row too many fails to
// compile, while one too few leaves an empty entry at the end.
constexpr Id_Text layer_destinations[layer_destination_count] = {
    {0, "Off"},
    {8, "Voice/Key Sustain"},
    {47, "Voice/Fine Pitch"},
    {48, "Voice/Pitch"},
    {49, "Voice/Glide"},
    {50, "Voice/Chorus Amount"},
    {52, "Voice/'S.Offset"},
    {53, "Voice/S.Loop"},
    {54, "Voice/S.Retrig"},
    {66, "Voice/RT Xfade"},
    {56, "Voice/Filter Freq."},
    {57, "Voice/'Filter Q"},
    {64, "Voice/Amp Volume"},
    {65, "Voice/Amp Pan"},
    {72, "Envelope/Vol EnvRates"},
    {73, "Envelope/Vol EnvAtk"},
    {74, "Envelope/Vol EnvDcy"},
    {75, "Envelope/Vol EnvRls"},
    {76, "Envelope/Vol EnvSus"},
    {80, "Envelope/Fil EnvRates"},
    {81, "Envelope/Fil EnvAtk"},
    {82, "Envelope/Fil EnvDcy"},
    {83, "Envelope/Fil EnvRls"},
    {84, "Envelope/Fil EnvSus"},
    {86, "Envelope/Fil EnvTrig"},
    {88, "Envelope/Aux EnvRates"},
    {89, "Envelope/Aux EnvAtk"},
    {90, "Envelope/Aux EnvDcy"},
    {91, "Envelope/Aux EnvRls"},
    {92, "Envelope/Aux EnvSus"},
    {94, "Envelope/Aux EnvTrig"},
    {96, "LFO/LFO 1 Rate"},
    {97, "LFO/LFO 1 Trig"},
    {104, "LFO/LFO 2 Rate"},
    {105, "LFO/LFO 2 Trig"},
    {106, "Processor/Lag 0 in"},
    {108, "Processor/Lag 1 in"},
    {161, "Processor/Sum"},
    {162, "Processor/Switch"},
    {163, "Processor/Absolute"},
    {164, "Processor/Diode"},
    {165, "Processor/FlipFlop"},
    {166, "Processor/Quantize"},
    {167, "Processor/Gain x 4"},
    {168, "Attenuator/C 01 Amt"},
    {169, "Attenuator/C 02 Amt"},
    {170, "Attenuator/C 03 Amt"},
    {171, "Attenuator/C 04 Amt"},
    {172, "Attenuator/C 05 Amt"},
    {173, "Attenuator/C 06 Amt"},
    {174, "Attenuator/C 07 Amt"},
    {175, "Attenuator/C 08 Amt"},
    {176, "Attenuator/C 09 Amt"},
    {177, "Attenuator/C 10 Amt"},
    {178, "Attenuator/C 11 Amt"},
    {179, "Attenuator/C 12 Amt"},
    {180, "Attenuator/C 13 Amt"},
    {181, "Attenuator/C 14 Amt"},
    {182, "Attenuator/C 15 Amt"},
    {183, "Attenuator/C 16 Amt"},
    {184, "Attenuator/C 17 Amt"},
    {185, "Attenuator/C 18 Amt"},
    {186, "Attenuator/C 19 Amt"},
    {187, "Attenuator/C 20 Amt"},
    {188, "Attenuator/C 21 Amt"},
    {189, "Attenuator/C 22 Amt"},
    {190, "Attenuator/C 23 Amt"},
    {191, "Attenuator/C 24 Amt"},
};

constexpr Id_Text program_fixed_sources[] = {
    {0, "Off"},
    {160, "DC"},
};

// Uses the same shared runs as the layer list but puts the MIDI controllers before the
// footswitches, giving 2 + 4 + 19 + 6 = 31 entries. Moving a run changes menu positions, not ids.
constexpr auto program_sources =
    join(program_fixed_sources, performance_controls, midi_controllers, footswitches);
static_assert(program_sources.size() == program_source_count, "program sources");

constexpr Id_Text program_destinations[program_destination_count] = {
    {0, "Off"},
    {1, "Effects/FXA Send 1"},
    {2, "Effects/FXA Send 2"},
    {3, "Effects/FXA Send 3"},
    {4, "Effects/FXA Send 4"},
    {5, "Effects/FXB Send 1"},
    {6, "Effects/FXB Send 2"},
    {7, "Effects/FXB Send 3"},
    {8, "Effects/FXB Send 4"},
    {96, "Arpeggiator/Arp Resolution"},
    {97, "Arpeggiator/Arp Ext.Count"},
    {98, "Arpeggiator/Arp Velocity"},
    {99, "Arpeggiator/Arp Gate"},
    {100, "Arpeggiator/Arp Interval"},
    {112, "Beats/BeatsVelG1"},
    {113, "Beats/BeatsVelG2"},
    {114, "Beats/BeatsVelG3"},
    {115, "Beats/BeatsVelG4"},
    {116, "Beats/BeatsXpsG1"},
    {117, "Beats/BeatsXpsG2"},
    {118, "Beats/BeatsXpsG3"},
    {119, "Beats/BeatsXpsG4"},
    {120, "Beats/BeatsBusy"},
    {121, "Beats/BeatsVari"},
    {128, "Preset/Preset Lag In"},
    {129, "Preset/Preset Lag Amt"},
    {130, "Preset/Preset Ramp In"},
    {131, "Preset/Preset Ramp Rt"},
};

// Indexed by the numeric value of Cord_List, so the rows must stay in the order of its
// enumerators; a swap would compile and give cords the wrong names.
const Id_Text_List lists[] = {
    {layer_sources.data(), layer_source_count},
    {layer_destinations, layer_destination_count},
    {program_sources.data(), program_source_count},
    {program_destinations, program_destination_count},
};

}  // namespace

// The argument must be one of the four list enumerators, as it is used directly as an index. The
// reference stays valid for the whole run.
const Id_Text_List& cord_list(Cord_List which) { return lists[static_cast<int>(which)]; }

// Returns false for cord amounts and for ids outside both cord areas. The output may be null when
// only the answer is wanted, and it is written only on success.
bool cord_list_of(int id, Cord_List* which) {
  Cord_List found;
  if (id >= Param::layer_cord_first && id <= Param::layer_cord_last) {
    // Each cord takes three ids in a row: source, destination and amount. An id 4 above the first
    // gives 4 % 3 = 1, the destination of the second cord.
    const int role = (id - Param::layer_cord_first) % 3;
    // An amount is a plain number without named values, so no list applies to it.
    if (role == 2) return false;
    found = role == 0 ? Cord_List::layer_source : Cord_List::layer_destination;
  } else if (id >= Param::program_cord_first && id <= Param::program_cord_last) {
    const int role = (id - Param::program_cord_first) % 3;
    if (role == 2) return false;
    found = role == 0 ? Cord_List::program_source : Cord_List::program_destination;
  } else {
    return false;
  }
  if (which) *which = found;
  return true;
}

const Menu_Map& cord_menu(Cord_List which) {
  // A function-local static is initialised once, on the first call, even if several threads arrive
  // together. The vector is constant after that, so the references returned below do not become
  // invalid.
  static const std::vector<Menu_Map> maps = [] {
    std::vector<Menu_Map> all;
    // Follows the order of lists, so one enumerator picks the matching entry in both.
    for (const Id_Text_List& list : lists) {
      Menu_Map m;
      // Entries are handed over in array order with their ids, which lets the menu be arranged
      // independently of the id numbers.
      for (int i = 0; i < list.count; ++i) m.add(list.entries[i].id, list.entries[i].text);
      all.push_back(m);
    }
    return all;
  }();
  return maps[static_cast<int>(which)];
}

int cord_menu_position(Cord_List which, int id) { return cord_menu(which).menu_position(id); }

// Counterpart of cord_menu_position. A position that holds no value gives -1, which cannot be
// mistaken for an entry because no list uses a negative id.
int cord_id_at_menu_position(Cord_List which, int menu_position) {
  int id = -1;
  return cord_menu(which).value_at(menu_position, &id) ? id : -1;
}
