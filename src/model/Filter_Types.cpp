/*
 * Lists the filter types and translates between three ways of naming one: its id, its row in the
 * table and its position in the menu. The table is the single source: row lookups search it
 * directly, and the menu map is filled from it on first use. Nothing here assumes that a row
 * number equals a menu position, so the two must not be interchanged.
 */
#include "model/Filter_Types.h"

// The ids are neither sorted nor equal to the row numbers: row 0 holds id 127, row 4 id 1 and row
// 5 id 0. Moving a row changes what filter_list_position returns but leaves the ids alone. A new
// row needs filter_type_count raised with it: too many rows do not compile, while too high a count
// leaves empty rows at the end that the loops would still visit.
const Filter_Type filter_types[filter_type_count] = {
    {127, "Off", "Unfiltered sound"},
    {138, "FuzziFace   12 DST",
     "Nasty clipped distortion.\nQ functions as mid-frequency tone\ncontrol."},
    {162, "EarBender   12 WAH", "12th-order wah-wah filter."},
    {163, "KlangKling  12 SFX", "12th-order special-effect filter with a ringing tone."},
    {1, "Lowpass/Smooth       2 LPF", "2-pole low-pass filter,\n12 dB/octave rolloff."},
    {0, "Lowpass/Classic      4 LPF",
     "4-pole low-pass filter,\nthe standard filter on classic\nanalog synths.\n24 dB/octave "
     "rolloff."},
    {2, "Lowpass/Steeper      6 LPF", "6-pole low-pass filter,\n36 dB/octave rolloff."},
    {132, "Lowpass/MegaSweepz  12 LPF", "12th-order low-pass filter for wide sweeps."},
    {133, "Lowpass/EarlyRizer  12 LPF", "12th-order low-pass filter with rising resonance."},
    {136, "Lowpass/KlubKlassi  12 LPF", "12th-order low-pass filter in a club style."},
    {137, "Lowpass/BassBox-303 12 LPF", "12th-order low-pass filter in a classic bass-box style."},
    {134, "Lowpass/Millennium  12 LPF", "12th-order low-pass filter with a modern tone."},
    {8, "Highpass/Shallow      2 HPF", "2-pole high-pass filter,\n12 dB/octave rolloff."},
    {9, "Highpass/Deeper       4 HPF", "4-pole high-pass filter,\n24 dB/octave rolloff."},
    {16, "Bandpass/Band-pass1   2 BPF", "2-pole band-pass filter,\n6 dB/octave on each side."},
    {17, "Bandpass/Band-pass2   4 BPF", "4-pole band-pass filter,\n12 dB/octave on each side."},
    {18, "Bandpass/ContraBand   6 BPF", "6-pole band-pass filter with a wide band."},
    {32, "EQ/Swept1>oct   6 EQ+", "6-pole swept equalizer boost, narrow band."},
    {33, "EQ/Swept2>1oct  6 EQ+", "6-pole swept equalizer boost, one octave wide."},
    {34, "EQ/Swept3>1oct  6 EQ+", "6-pole swept equalizer boost, wider than one octave."},
    {140, "EQ/TB-OrNot-TB 12 EQ+", "12th-order equalizer boost with a bass-synth character."},
    {142, "EQ/RolandBass  12 EQ+", "12th-order equalizer boost voiced for bass."},
    {147, "EQ/BassTracer  12 EQ+", "12th-order equalizer boost that follows the bass."},
    {148, "EQ/RogueHertz  12 EQ+", "12th-order equalizer boost with a peaky tone."},
    {146, "EQ/DJAlkaline  12 EQ+", "12th-order equalizer boost for DJ-style sweeps."},
    {131, "EQ/AceOfBass   12 EQ+", "12th-order equalizer boost for deep bass."},
    {149, "EQ/RazorBlades 12 EQ-", "12th-order equalizer cut with sharp notches."},
    {150, "EQ/RadioCraze  12 EQ-", "12th-order equalizer cut with a narrow, radio-like band."},
    {64, "Phaser/PhazeShift1  6 PHA", "6-pole phaser, first variant."},
    {65, "Phaser/PhazeShift2  6 PHA", "6-pole phaser, second variant."},
    {66, "Phaser/BlissBlatz   6 PHA", "6-pole phaser with a bright tone."},
    {154, "Phaser/FreakShifta 12 PHA", "12th-order phaser with wide sweeps."},
    {155, "Phaser/CruzPusher  12 PHA", "12th-order phaser with strong notches."},
    {72, "Flanger/FlangerLite  6 FLG", "6-pole flanger with gentle combing."},
    {156, "Flanger/AngelzHairz 12 FLG", "12th-order flanger with airy combing."},
    {157, "Flanger/DreamWeava  12 FLG", "12th-order flanger with dense combing."},
    {80, "Vowel/Aah-Ay-Eeh   6 VOW", "Vowel filter moving from Aah through Ay to Eeh."},
    {81, "Vowel/Ooh-To-Aah   6 VOW", "Vowel filter moving from Ooh to Aah."},
    {141, "Vowel/Ooh-To-Eee  12 VOW", "12th-order vowel filter moving from Ooh to Eee."},
    {143, "Vowel/MultiQVox   12 VOW", "12th-order vowel filter with several formant peaks."},
    {144, "Vowel/TalkingHedz 12 VOW", "12th-order vowel filter with a talking tone."},
    {151, "Vowel/Eeh-To-Aah  12 VOW", "12th-order vowel filter moving from Eeh to Aah."},
    {152, "Vowel/UbuOrator   12 VOW", "12th-order vowel filter with a speaking tone."},
    {153, "Vowel/DeepBouche  12 VOW", "12th-order vowel filter with deep formants."},
    {135, "Resonance/MeatyGizmo  12 REZ", "12th-order resonant filter with a full tone."},
    {139, "Resonance/DeadRinger  12 REZ", "12th-order resonant filter with ringing peaks."},
    {145, "Resonance/ZommPeaks   12 REZ", "12th-order resonant filter with moving peaks."},
    {158, "Resonance/AcidRavage  12 REZ", "12th-order resonant filter for acid bass lines."},
    {159, "Resonance/BassOMatic  12 REZ", "12th-order resonant filter voiced for bass."},
    {160, "Resonance/LucifersQ   12 REZ", "12th-order resonant filter with extreme resonance."},
    {161, "Resonance/ToothComb   12 REZ", "12th-order resonant filter with comb-like peaks."},
};

// The pointer leads into the constant table, so the caller does not own it and it stays valid
// while the program runs. An unknown id gives nullptr.
const Filter_Type* find_filter_type(int id) {
  const int i = filter_list_position(id);
  return i < 0 ? nullptr : &filter_types[i];
}

// Searches from the top, so a repeated id would find only its first row. Id 2 gives 6. Failure is
// -1 because 0 is a real result, the row of "Off".
int filter_list_position(int id) {
  for (int i = 0; i < filter_type_count; ++i)
    if (filter_types[i].id == id) return i;
  return -1;
}

const Menu_Map& filter_menu() {
  // The lambda runs once, on the first call, and later calls return the same map. The language
  // makes this initialization happen once even when several threads arrive together.
  static const Menu_Map map = [] {
    Menu_Map m;
    // Entries are added in table order, so the order of the rows is also the order the map
    // receives them in.
    for (const Filter_Type& f : filter_types) m.add(f.id, f.text);
    return m;
  }();
  return map;
}

// An unknown id is answered by Menu_Map itself; the -1 of filter_list_position is not applied
// here.
int filter_menu_position(int id) { return filter_menu().menu_position(id); }

// Goes the opposite way to filter_menu_position. Callers must test for a negative result and not
// for zero, since 0 is the id of a real filter, "Lowpass/Classic".
int filter_id_at_menu_position(int menu_position) {
  int id = -1;
  // The return value of value_at decides, so a failed lookup gives -1 whatever id holds by then.
  return filter_menu().value_at(menu_position, &id) ? id : -1;
}
