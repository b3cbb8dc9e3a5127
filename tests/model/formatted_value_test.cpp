#include "model/Formatted_Value.h"

#include <gtest/gtest.h>

namespace {

constexpr int no_filter = -999;

struct Case {
  int id;
  int layer;
  double value;
  int filter_type;
  const char* text;
};

// The texts the formatted value display must show, one rule per group.
const Case cases[] = {
    // Channel selection and effects channel.
    {129, 0, 0, no_filter, "Channel  1 selected"},
    {129, 0, 15, no_filter, "Channel 16 selected"},
    {140, 0, -1, no_filter, "Master FX"},
    {140, 0, 9, no_filter, "Channel 10 FX"},
    // Pan: the channel pan is centred at 64, the others at 0.
    {132, 0, 64, no_filter, "Center"},
    {132, 0, 65, no_filter, " 1 R"},
    {132, 0, 0, no_filter, "64 L"},
    {132, 0, 127, no_filter, "63 R"},
    {1411, 2, 0, no_filter, "Center"},
    {1411, 2, -64, no_filter, "64 L"},
    {1283, 0, 5, no_filter, " 5 R"},
    {1292, 0, -7, no_filter, " 7 L"},
    // Tempo.
    {257, 0, 0, no_filter, "External MIDI Clock"},
    {257, 0, 120, no_filter, "120"},
    // Transpositions with note names; negative values count down from C.
    {1425, 0, 0, no_filter, "C  (  +0 semitones)"},
    {1425, 0, 13, no_filter, "C# ( +13 semitones)"},
    {1425, 1, -1, no_filter, "B  (  -1 semitones)"},
    {259, 0, -24, no_filter, "C  ( -24 semitones)"},
    {1425, 0, -36, no_filter, "C  ( -36 semitones)"},
    // Fine tuning in cents.
    {260, 0, 0, no_filter, "+   0 cents ( +0/64)"},
    {260, 0, -63, no_filter, "-98.7 cents (-63/64)"},
    {1426, 0, 1, no_filter, "+ 1.2 cents ( +1/64)"},
    {1426, 0, 63, no_filter, "+98.7 cents (+63/64)"},
    {1426, 0, -32, no_filter, "-50.0 cents (-32/64)"},
    // Tempo controllers.
    {402, 0, -1, no_filter, "Pitch Wheel"},
    {403, 0, -2, no_filter, "Mono Pressure"},
    {402, 0, -3, no_filter, "Off"},
    {403, 0, 7, no_filter, "Ctrl 7"},
    // Effect delay: tempo-based below 0, 5 ms steps from 0.
    {1163, 0, -1, no_filter, "1/32  32nd"},
    {523, 0, -12, no_filter, "1/4d  dotted quarter"},
    {1163, 0, 0, no_filter, "0 ms"},
    {523, 0, 127, no_filter, "635 ms"},
    // Velocity and controller amounts.
    {1029, 0, 0, no_filter, "As played"},
    {645, 0, 100, no_filter, "100"},
    {915, 0, -1, no_filter, "Current Controller Value"},
    {927, 0, 64, no_filter, "64"},
    {923, 0, 3, no_filter, "3"},  // 923 sits inside the controller block but has no rule
    // Patchcord amounts: sign and three digits, then the semitone hint.
    {1923, 0, 38, no_filter, "+038 (12 semitones) [Pat]"},
    {1923, 3, -3, no_filter, "-003 ( 1 semitone)"},
    {1992, 0, 4, no_filter, "+004"},
    {933, 0, 0, no_filter, "+000"},
    {966, 0, -100, no_filter, "-100"},
    {936, 0, 28, no_filter, "+028 ( 9  semitones)"},
    {1926, 0, -98, no_filter, "-098 (30 semitones)"},
    {1921, 0, 38, no_filter, "38"},  // a source, not an amount
    {1922, 0, 38, no_filter, "38"},  // a destination
    // Percentages, levels, semitones.
    {1030, 0, 5, no_filter, "  5 %"},
    {1428, 0, 100, no_filter, "100 %"},
    {1410, 0, -96, no_filter, "-96 dB"},
    {1282, 0, 0, no_filter, " +0 dB"},
    {1291, 0, 10, no_filter, "+10 dB"},
    {1284, 0, -12, no_filter, "-12 semitones"},
    {1293, 0, 127, no_filter, "+127 semitones"},
    // Arpeggiator note values count down from the end of the list.
    {644, 0, 0, no_filter, "Off"},
    {644, 0, 1, no_filter, "1/32  32nd"},
    {1028, 0, 19, no_filter, "2/1   double whole"},
    {1043, 0, 25, no_filter, "8/1   octal whole"},
    {661, 0, 10, no_filter, "1/4   quarter"},
    // Delays and LFO rates: negative values are tempo-based.
    {1285, 0, -1, no_filter, "1/32  32nd"},
    {1435, 0, -25, no_filter, "8/1   octal whole"},
    {1672, 0, 50, no_filter, "50"},
    {1665, 0, -10, no_filter, "1/4   quarter"},
    {1665, 0, 127, no_filter, "18.14 Hz"},
    {1670, 0, 0, no_filter, " 0.08 Hz"},
    {1670, 0, 100, no_filter, "10.00 Hz"},
    // Bend range, glide.
    {1431, 0, -1, no_filter, "Master Bend Range"},
    {1431, 0, 0, no_filter, "Disabled"},
    {1431, 0, 2, no_filter, "+/-  2 semitones"},
    {1432, 0, 127, no_filter, "32.738 seconds/octave"},
    {1432, 0, 0, no_filter, "00.000 seconds/octave"},
    {1432, 0, 24, no_filter, "00.050 seconds/octave"},
    {1433, 0, 0, no_filter, "Linear"},
    {1433, 0, 3, no_filter, "Exponential 3"},
    // Any other id: the bare number; the value is truncated toward zero.
    {1539, 0, -12, no_filter, "-12"},
    {1154, 0, 0, no_filter, "0"},
    {1154, 0, 12.9, no_filter, "12"},
    {1154, 0, -12.9, no_filter, "-12"},
    // Out-of-table values of table rules show the number rather than garbage.
    {1426, 0, 64, no_filter, "64"},
    {1665, 0, 128, no_filter, "128"},
    {1432, 0, 200, no_filter, "200"},
    {1285, 0, -26, no_filter, "-26"},
    {644, 0, 26, no_filter, "26"},
    {1163, 0, -13, no_filter, "-13"},
};

TEST(Formatted_Value, texts_of_every_rule) {
  for (const Case& c : cases)
    EXPECT_EQ(formatted_value(c.id, c.layer, c.value, c.filter_type), c.text)
        << "id " << c.id << " value " << c.value;
}

// The frequency scale depends on the filter type of the layer: three groups
// of types have one, every other type shows the bare number.
TEST(Formatted_Value, filter_frequency_by_filter_type) {
  const Case freq[] = {
      {1538, 0, 255, 0, "20000 Hz"},
      {1538, 0, 255, 2, "20000 Hz"},
      {1538, 0, 254, 1, "19570 Hz"},  // 20000 * 1002 / 1024
      {1538, 0, 253, 0, "19149 Hz"},  // then 19570 * 1002 / 1024
      {1538, 0, 255, 8, "18000 Hz"},
      {1538, 0, 254, 9, "17630 Hz"},  // 18000 * 1003 / 1024
      {1538, 0, 255, 16, "10000 Hz"},
      {1538, 0, 254, 34, " 9824 Hz"},  // 10000 * 1006 / 1024
      {1538, 0, 255, 18, "10000 Hz"},
      {1538, 0, 255, 32, "10000 Hz"},
      {1538, 0, 255, 64, "10000 Hz"},
      {1538, 0, 255, 66, "10000 Hz"},
      {1538, 0, 255, 72, "10000 Hz"},
      {1538, 0, 300, 0, "20000 Hz"},  // at or above 255 no step is taken
      {1538, 0, 255, 127, "255"},     // "Off"
      {1538, 0, 100, 132, "100"},     // a 12th-order type
      {1538, 0, 255, 3, "255"},
      {1538, 0, 255, 73, "255"},
      {1538, 0, 255, -999, "255"},  // no filter type known
  };
  for (const Case& c : freq)
    EXPECT_EQ(formatted_value(c.id, c.layer, c.value, c.filter_type), c.text)
        << "type " << c.filter_type << " value " << c.value;

  // All the way down the scale the frequency stays positive and falls.
  const std::string low = formatted_value(1538, 0, 0, 0);
  const std::string mid = formatted_value(1538, 0, 128, 0);
  EXPECT_LT(std::stoi(low), std::stoi(mid));
  EXPECT_GT(std::stoi(low), 0);
}

}  // namespace
