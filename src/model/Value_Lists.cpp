/*
 * Holds the name tables for parameter values and the lookups over them. A consecutive value
 * becomes an array position by subtracting the list's first value; a sparse id is found by a
 * linear search. The order of a table is its meaning: inserting or removing a text shifts the
 * names of the values after it. The header has to be included here, since its extern declarations
 * give the const lists at the end external linkage.
 */
#include "model/Value_Lists.h"

#include <cstring>

// Example: lfo_shapes starts at -1 and has 17 entries, so value 0 gives position 1, "Triangle",
// value 15 gives 16, "Hemi-quaver", and value 16 gives 17, which is past the end and returns
// nullptr.
const char* Text_List::text_of(int value) const {
  const int i = value - first_value;
  if (i < 0 || i >= count) return nullptr;
  return texts[i];
}

// Searches from the front, so the entries need no order and the first of two equal ids wins.
int Id_Text_List::position_of(int id) const {
  for (int i = 0; i < count; ++i)
    if (entries[i].id == id) return i;
  return -1;
}

const char* Id_Text_List::text_of(int id) const {
  const int i = position_of(id);
  return i < 0 ? nullptr : entries[i].text;
}

// Cuts at the first slash only: "A/B/C" gives submenu length 1 and item "B/C". The pointers lead
// into text, which must not be null and must outlive the result; the submenu part is not
// terminated, so readers need submenu_length.
Menu_Path split_menu_path(const char* text) {
  const char* slash = std::strchr(text, '/');
  if (!slash) return {text, 0, text};
  return {text, static_cast<int>(slash - text), slash + 1};
}

namespace {

// Runs from longest to shortest. A plain value is followed by the dotted form of the next shorter
// one and then by its own triplet: 8/1 lasts 8 whole notes, 4/1d lasts 6 and 8/1t lasts 5 1/3,
// then 4/1 follows with 4.
constexpr const char* note_value_texts[] = {
    "8/1   octal whole",  "4/1d  dotted quad whole",   "8/1t  octal whole triplet",
    "4/1   quad whole",   "2/1d  dotted double whole", "4/1t  quad whole triplet",
    "2/1   double whole", "1/1d  dotted whole",        "2/1t  double triplet",
    "1/1   whole note",   "1/2d  dotted half",         "1/1t  whole triplet",
    "1/2   half",         "1/4d  dotted quarter",      "1/2t  half triplet",
    "1/4   quarter",      "1/8d  dotted 8th",          "1/4t  quarter triplet",
    "1/8   8th",          "1/16d dotted 16th",         "1/8t  8th triplet",
    "1/16  16th",         "1/32d dotted 32th",         "1/16t 16th triplet",
    "1/32  32nd",
};

// Position 0 is value -1, so the value of a shape is one less than its position.
constexpr const char* lfo_shape_texts[] = {
    "Random",
    "Triangle",
    "Sine",
    "Sawtooth",
    "Square",
    "33% Pulse",
    "25% Pulse",
    "16% Pulse",
    "12% Pulse",
    "Pat: Octaves",
    "Pat: Fifth+Octave",
    "Pat: Sus4Trip",
    "Pat: Neener",
    "Sine 1,2",
    "Sine 1,3,5",
    "Sine+Noise",
    "Hemi-quaver",
};

constexpr const char* solo_mode_texts[] = {
    "off",        "multi trigger", "melody last", "melody low",     "melody high",
    "synth last", "synth low",     "synth high",  "fingered glide",
};

constexpr const char* assign_group_texts[] = {
    "poly all", "poly 16 A", "poly 16 B", "poly 8 A", "poly 8 B", "poly 8 C",
    "poly 8 D", "poly 4 A",  "poly 4 B",  "poly 4 C", "poly 4 D", "poly 2 A",
    "poly 2 B", "poly 2 C",  "poly 2 D",  "mono A",   "mono B",   "mono C",
    "mono D",   "mono E",    "mono F",    "mono G",   "mono H",   "mono I",
};

constexpr const char* keyboard_tuning_texts[] = {
    "Equal Temperament", "Just C",     "Just C2",   "Just C minor",
    "Just C3",           "Valloti",    "19-tone",   "Gamelan",
    "Werkmeister III",   "Kirnberger", "Scarlatti", "Repeating Octave",
};

// Position 0 is type 1: "Room 1" is 1 and "DelayVerb 9" is 44. Type 0 has no text here, so
// text_of(0) returns nullptr.
constexpr const char* effect_a_texts[] = {
    "Room 1",       "Room 2",         "Room 3",        "Hall 1",         "Hall 2",
    "Plate",        "Delay",          "Panning Delay", "Multitap 1",     "Multitap Pan",
    "3 Tap",        "3 Tap Pan",      "Soft Room",     "Warm Room",      "Perfect Room",
    "Tiled Room",   "Hard Plate",     "Warm Hall",     "Spacious Hall",  "Bright Hall",
    "Brt Hall Pan", "Bright Plate",   "BBall Court",   "Gymnasium",      "Cavern",
    "Concert 9",    "Concert 10 Pan", "Reverse Gate",  "Gate 2",         "Gate Pan",
    "Concert 11",   "MediumConcert",  "Large Concert", "Lg Concert Pan", "Canyon",
    "DelayVerb 1",  "DelayVerb 2",    "DelayVerb 3",   "DelayVerb4Pan",  "DelayVerb5Pan",
    "DelayVerb 6",  "DelayVerb 7",    "DelayVerb 8",   "DelayVerb 9",
};

constexpr const char* effect_b_texts[] = {
    "Chorus 1",        "Chorus 2",        "Chorus 3",       "Chorus 4",       "Chorus 5",
    "Doubling",        "Slapback",        "Flange 1",       "Flange 2",       "Flange 3",
    "Flange 4",        "Flange 5",        "Flange 6",       "Flange 7",       "Big Chorus",
    "Symphonic",       "Ensemble",        "Delay",          "Delay Stereo",   "Delay Stereo 2",
    "Panning Delay",   "Delay Chorus",    "Pan Dly Chrs 1", "Pan Dly Chrs 2", "DualTap 1/3",
    "DualTap 1/4",     "Vibrato",         "Distortion 1",   "Distortion 2",   "DistortedFlange",
    "DistortedChorus", "DistortedDouble",
};

constexpr const char* velocity_curve_texts[] = {
    "linear",
    "compress",
    "emphasize medium",
    "expand",
    "expand ++",
    "shift up",
    "shift up ++",
    "shift up +",
    "shift up, emphasize mid",
    "extreme compression",
    "extreme compression with lows",
    "extreme compression, no lows",
    "extreme compression, no lows 2",
    "extreme expansion",
};

constexpr const char* superbeats_mode_texts[] = {"Off", "On", "Preset", "Master"};
constexpr const char* arp_midi_transmit_texts[] = {"Off", "Arps", "Riffs", "Both"};
constexpr const char* midi_mode_texts[] = {"Omni", "Poly", "Multi"};

// Taking the array by reference lets N be deduced from the table, so count follows when a text is
// added.
template <int N>
constexpr Text_List make_list(const char* const (&texts)[N], int first_value) {
  return Text_List{texts, N, first_value};
}

}  // namespace

const Text_List note_values = make_list(note_value_texts, 0);
const Text_List lfo_shapes = make_list(lfo_shape_texts, -1);
const Text_List solo_modes = make_list(solo_mode_texts, 0);
const Text_List assign_groups = make_list(assign_group_texts, 0);
const Text_List keyboard_tunings = make_list(keyboard_tuning_texts, 0);
const Text_List effect_a_types = make_list(effect_a_texts, 1);
const Text_List effect_b_types = make_list(effect_b_texts, 1);
const Text_List velocity_curves = make_list(velocity_curve_texts, 0);
const Text_List superbeats_modes = make_list(superbeats_mode_texts, 0);
const Text_List arp_midi_transmit_modes = make_list(arp_midi_transmit_texts, 0);
const Text_List midi_modes = make_list(midi_mode_texts, 0);
