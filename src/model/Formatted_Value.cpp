/*
 * Turns a parameter's numeric value into its display text. The entry point limits the value to an
 * int, looks up the parameter's format by id and branches on it; the tables above supply texts and
 * scales that no simple formula gives. Values outside a table's range are shown as bare numbers
 * instead of being used as an index. Nothing is stored between calls.
 */
#include "model/Formatted_Value.h"

#include <cstdio>
#include <cstdlib>

#include "model/Parameter_Catalogue.h"
#include "model/Value_Lists.h"

namespace {

// Fine tuning in cents for 0-63 steps of 1/64 semitone, as the device shows them.
constexpr const char* cents[64] = {
    "0",    "1.2",  "3.5",  "4.7",  "6.0",  "7.2",  "9.5",  "10.7", "12.0", "14.2", "15.5",
    "17.7", "18.0", "20.2", "21.5", "23.7", "25.0", "26.2", "28.5", "29.7", "31.0", "32.2",
    "34.5", "35.7", "37.0", "39.2", "40.5", "42.7", "43.0", "45.2", "46.6", "48.7", "50.0",
    "51.2", "53.5", "54.7", "56.0", "57.2", "59.5", "60.7", "62.0", "64.2", "65.5", "67.7",
    "68.0", "70.2", "71.5", "73.7", "75.0", "76.2", "78.5", "79.7", "81.0", "82.2", "84.5",
    "85.7", "87.0", "89.2", "90.5", "92.7", "93.0", "95.2", "96.6", "98.7",
};

// LFO rates 0-127 in hundredths of a hertz.
constexpr int lfo_rate_centihertz[128] = {
    8,    11,   15,   18,   21,   25,   28,   32,   35,   39,   42,   46,   50,   54,   58,   63,
    67,   71,   76,   80,   85,   90,   94,   99,   104,  110,  115,  120,  125,  131,  137,  142,
    148,  154,  160,  167,  173,  179,  186,  193,  200,  207,  214,  221,  229,  236,  244,  252,
    260,  268,  277,  285,  294,  303,  312,  321,  331,  340,  350,  360,  370,  381,  391,  402,
    413,  425,  436,  448,  460,  472,  484,  497,  510,  523,  537,  551,  565,  579,  594,  608,
    624,  639,  655,  671,  688,  704,  721,  739,  757,  775,  793,  812,  832,  851,  871,  892,
    913,  934,  956,  978,  1000, 1023, 1047, 1071, 1095, 1120, 1146, 1171, 1198, 1225, 1252, 1280,
    1309, 1338, 1368, 1399, 1430, 1461, 1493, 1526, 1560, 1594, 1629, 1665, 1701, 1738, 1776, 1814,
};

// Glide rates 0-127 in milliseconds per octave.
constexpr int glide_ms_per_octave[128] = {
    0,     2,     4,     6,     8,     10,    12,    14,    16,    18,    20,    22,    24,
    26,    28,    30,    32,    34,    36,    38,    40,    42,    44,    46,    50,    52,
    56,    58,    64,    68,    72,    76,    82,    86,    92,    98,    104,   110,   116,
    124,   130,   140,   148,   158,   166,   176,   186,   196,   208,   220,   234,   248,
    262,   278,   294,   312,   330,   348,   368,   390,   412,   436,   462,   488,   518,
    546,   578,   612,   646,   684,   724,   764,   808,   856,   904,   956,   1010,  1068,
    1128,  1194,  1264,  1334,  1412,  1492,  1580,  1670,  1766,  1868,  1974,  2090,  2212,
    2340,  2476,  2622,  2776,  2940,  3112,  3298,  3496,  3706,  3930,  4170,  4426,  4700,
    4994,  5308,  5648,  6012,  6404,  6830,  7288,  7786,  8328,  8920,  9568,  10282, 11068,
    11940, 12912, 14006, 15244, 16656, 18280, 20174, 22418, 25130, 28472, 32738,
};

// Natural notes carry a trailing blank so that every name is two characters wide and the text
// after it lines up.
constexpr const char* note_names[12] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                        "F#", "G ", "G#", "A ", "A#", "B "};

// The effect delay's tempo-based values -1 to -12.
constexpr const char* delay_notes[12] = {
    "1/32  32nd",        "1/16t 16th triplet", "1/32d dotted 32th",  "1/16  16th",
    "1/8t  8th triplet", "1/16d dotted 16th",  "1/8   8th",          "1/4t  quarter triplet",
    "1/8d  dotted 8th",  "1/4   quarter",      "1/2t  half triplet", "1/4d  dotted quarter",
};

// Patchcord amounts that come close to whole semitones of pitch modulation.
struct Semitone_Hint {
  // Compared with the absolute amount, so one entry serves both signs.
  int magnitude;
  // Receives the signed amount; %0+4d pads with zeros after the sign, so 3 starts as +003 and -38
  // as -038.
  const char* format;
};
constexpr Semitone_Hint semitone_hints[] = {
    {3, "%0+4d ( 1 semitone)"},           {6, "%0+4d ( 2 semitones)"},
    {9, "%0+4d ( 3 semitones approx.)"},  {12, "%0+4d ( 4 semitones approx.)"},
    {16, "%0+4d ( 5 semitones)"},         {19, "%0+4d ( 6 semitones)"},
    {22, "%0+4d ( 7 semitones)"},         {25, "%0+4d ( 8 semitones)"},
    {28, "%0+4d ( 9  semitones)"},        {31, "%0+4d (10 semitones approx.)"},
    {35, "%0+4d (11 semitones)"},         {38, "%0+4d (12 semitones) [Pat]"},
    {41, "%0+4d (13 semitones)"},         {44, "%0+4d (14 semitones)"},
    {47, "%0+4d (15 semitones)"},         {50, "%0+4d (16 semitones)"},
    {53, "%0+4d (17 semitones approx.)"}, {57, "%0+4d (18 semitones)"},
    {60, "%0+4d (19 semitones)"},         {63, "%0+4d (20 semitones)"},
    {66, "%0+4d (21 semitones)"},         {69, "%0+4d (22 semitones)"},
    {72, "%0+4d (23 semitones approx.)"}, {76, "%0+4d (24 semitones approx.)"},
    {79, "%0+4d (25 semitones)"},         {82, "%0+4d (26 semitones)"},
    {88, "%0+4d (27 semitones)"},         {91, "%0+4d (28 semitones)"},
    {95, "%0+4d (29 semitones approx.)"}, {98, "%0+4d (30 semitones)"},
};

// The filter frequency scale of a group of filter types: the frequency at
// 255 and the factor (over 1024) of each step down.
struct Frequency_Scale {
  // Both ends of the range are inclusive. A type that falls between ranges, such as 3, or the "no
  // filter" type 127, has no scale and its frequency is shown as a bare number.
  int first_type;
  int last_type;
  int start_hz;
  int factor;
};
constexpr Frequency_Scale frequency_scales[] = {
    {0, 2, 20000, 1002},   {8, 9, 18000, 1003},   {16, 18, 10000, 1006},
    {32, 34, 10000, 1006}, {64, 66, 10000, 1006}, {72, 72, 10000, 1006},
};
constexpr int max_frequency_value = 255;

// The arguments must match the conversions in the format, since snprintf does not check them. Text
// beyond 95 characters is cut, still terminated.
template <typename... Args>
std::string print(const char* format, Args... args) {
  char text[96];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string number(int v) { return print("%d", v); }

// A tempo-based note value; the bare number when the value names none.
std::string note_value(int index, int v) {
  // A null name is the signal that the index has no note text; the caller's original value, not
  // the index, is then printed.
  const char* name = note_values.text_of(index);
  return name ? std::string(name) : number(v);
}

// c is the signed distance from the centre. Only its magnitude is printed, so the caller must pick
// the side that fits the sign.
std::string centered(int c, const char* side) {
  if (c == 0) return "Center";
  return print("%2d %s", std::abs(c), side);
}

std::string filter_frequency(int v, int filter_type) {
  for (const Frequency_Scale& s : frequency_scales) {
    if (filter_type < s.first_type || filter_type > s.last_type) continue;
    long g = s.start_hz;
    // Each step truncates to whole hertz before the next, so the loop can't be replaced by a
    // single power without changing results: for type 0, 255 gives 20000, 254 gives 19570 and 253
    // gives 19149. The factor is below 1024, so g keeps shrinking, and the g > 0 test ends the
    // loop early for hugely negative values. Values above 255 take no steps and show the start
    // frequency.
    for (int steps = max_frequency_value - v; steps > 0 && g > 0; --steps) g = g * s.factor / 1024;
    return print("%5d Hz", static_cast<int>(g));
  }
  return number(v);
}

}  // namespace

// filter_type matters only to the filter frequency format; the other formats ignore it.
std::string formatted_value(int id, int layer, double value, int filter_type) {
  (void)layer;
  // The toolkit's values are doubles; anything beyond a parameter's 14 bits
  // (or not a number) is clamped before it is truncated.
  const double limited = value >= -1e6 ? (value <= 1e6 ? value : 1e6) : -1e6;
  // NaN fails the first comparison above and becomes -1e6, so this cast always gets a value an int
  // can hold. It drops the fraction towards zero: 3.9 becomes 3 and -0.5 becomes 0.
  const int v = static_cast<int>(limited);
  // Every case returns, so the line after the switch serves only a format that none of them
  // handles.
  switch (param_format(id)) {
    case Value_Format::number:
      return number(v);
    case Value_Format::channel_selected:
      // Channels are stored from 0 and shown from 1.
      return print("Channel %2d selected", v + 1);
    case Value_Format::channel_pan:
      // Here 64 is the centre: 0 shows as "64 L", 127 as "63 R". The side passed for 64 itself is
      // not used.
      return centered(v - 64, v > 63 ? "R" : "L");
    case Value_Format::pan:
      // This pan is already signed around 0, unlike the channel pan.
      return centered(v, v < 0 ? "L" : "R");
    case Value_Format::fx_channel:
      return v == -1 ? "Master FX" : print("Channel %2d FX", v + 1);
    case Value_Format::bpm:
      return v == 0 ? "External MIDI Clock" : number(v);
    case Value_Format::transpose:
      // The remainder of a negative number is negative in C++, so 12 is added before the second
      // modulo: -1 gives index 11, "B", rather than a read before the table.
      return print("%s (%+4d semitones)", note_names[(v % 12 + 12) % 12], v);
    case Value_Format::fine_tune: {
      const int steps = std::abs(v);
      // The table ends at 63/64 of a semitone; this test keeps the index inside it.
      if (steps >= 64) return number(v);
      // The table holds magnitudes only, so the sign comes from the chosen format: -3 gives "- 4.7
      // cents ( -3/64)".
      return print(v >= 0 ? "+%4s cents (%+3d/64)" : "-%4s cents (%+3d/64)", cents[steps], v);
    }
    case Value_Format::tempo_controller:
      if (v == -1) return "Pitch Wheel";
      if (v == -2) return "Mono Pressure";
      if (v == -3) return "Off";
      return print("Ctrl %i", v);
    case Value_Format::effect_delay:
      if (v >= 0) return print("%d ms", v * 5);
      // -1 maps to index 0 and -12 to index 11, the last entry. Values from 0 up were handled
      // above as multiples of 5 ms.
      if (-v <= 12) return delay_notes[-v - 1];
      return number(v);
    case Value_Format::as_played:
      return v == 0 ? "As played" : number(v);
    case Value_Format::controller_amount:
      return v == -1 ? "Current Controller Value" : number(v);
    case Value_Format::cord_amount:
      // Only exact magnitudes get a hint: 3 does, while 4 falls through to the plain signed
      // number.
      for (const Semitone_Hint& h : semitone_hints)
        if (h.magnitude == std::abs(v)) return print(h.format, v);
      return print("%0+4d", v);
    case Value_Format::percent:
      return print("%3d %%", v);
    case Value_Format::arp_note:
      // Counts down from 25, so 1 reads entry 24 and larger values move towards the start of the
      // list. 0 must be caught first, as it means off.
      return v == 0 ? "Off" : note_value(25 - v, v);
    case Value_Format::decibel:
      return print("%+3d dB", v);
    case Value_Format::semitones:
      return print("%+3d semitones", v);
    case Value_Format::tempo_delay:
      // The negative counterpart of the arpeggiator note: -1 also reads entry 24.
      return v < 0 ? note_value(25 + v, v) : number(v);
    case Value_Format::lfo_rate:
      // Negative rates are tempo-based and must leave here, before v is used as a table index.
      if (v < 0) return note_value(25 + v, v);
      if (v > 127) return number(v);
      // Hundredths are split into whole and fractional parts; %02d keeps the leading zero, so rate
      // 0, stored as 8, shows as 0.08 Hz and not 0.8.
      return print("%2d.%02d Hz", lfo_rate_centihertz[v] / 100, lfo_rate_centihertz[v] % 100);
    case Value_Format::bend_range:
      if (v == -1) return "Master Bend Range";
      if (v == 0) return "Disabled";
      return print("+/- %2d semitones", v);
    case Value_Format::glide_rate:
      if (v < 0 || v > 127) return number(v);
      // Milliseconds are split into seconds and a three-digit remainder: rate 1 gives 00.002 and
      // rate 127 gives 32.738.
      return print("%02d.%03d seconds/octave", glide_ms_per_octave[v] / 1000,
                   glide_ms_per_octave[v] % 1000);
    case Value_Format::glide_curve:
      return v == 0 ? "Linear" : print("Exponential %d", v);
    case Value_Format::filter_frequency:
      return filter_frequency(v, filter_type);
  }
  return number(v);
}
