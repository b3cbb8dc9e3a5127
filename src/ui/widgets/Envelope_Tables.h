/*
 * Constant data for an envelope editor, with one small lookup that turns a tempo-based rate into a
 * note name. The tables are tied together by position: stage arrays share one index from 0 to 5,
 * while button labels and shapes follow the editor's control numbers. An entry moved in one table
 * must therefore be moved in the tables that share its index.
 */
#pragma once

// The texts and shapes of the envelope editor.

namespace Envelope_Tables {

constexpr int stage_count = 6;  // A1, D1, R1, A2, D2, R2
// The three stages numbered 1 are stored before the three numbered 2. time_order maps a step in
// time to this index: steps 0 to 5 give 0, 3, 1, 4, 2, 5, which reads A1, A2, D1, D2, R1, R2.
constexpr const char* stage_labels[stage_count] = {"A1", "D1", "R1", "A2", "D2", "R2"};
// The stages in the order they follow each other in time.
constexpr int time_order[stage_count] = {0, 3, 1, 4, 2, 5};
constexpr const char* titles[3] = {"VOL", "FIL", "AUX"};

struct Stage_Value {
  int rate, level;
};
struct Shape {
  const char* label;
  // Indexed like stage_labels, not by time. In "Pr", A1 is rate 0 to level 100 and D1 is rate 32
  // to level 0; a walk through time_order meets A2 (0, 100) between them.
  Stage_Value stages[stage_count];
};
// Controls 11-14.
constexpr Shape shapes[4] = {
    {"Pr", {{0, 100}, {32, 0}, {32, 0}, {0, 100}, {0, 0}, {0, 0}}},
    {"Or", {{0, 100}, {0, 100}, {3, 0}, {0, 100}, {127, 100}, {0, 0}}},
    {"St", {{23, 100}, {0, 100}, {58, 0}, {0, 100}, {80, 100}, {0, 0}}},
    {"Pl", {{0, 100}, {64, 50}, {48, 0}, {0, 100}, {0, 0}, {0, 0}}},
};
// Positions in shapes, to be kept in step with its rows. Counting from control 11, plucked (3) is
// control 14.
constexpr int percussion = 0, string = 2, plucked = 3;

// Tempo-based rates that are exact note values.
struct Note_Value {
  int rate;
  const char* name;
};
// Adding 12 to a rate doubles the note length, for plain, dotted and triplet values alike: 31 is
// 1/16, 43 is 1/8, 55 is 1/4.
constexpr Note_Value note_values[] = {
    {7, "1/64"},  {12, "1/32t"}, {14, "1/64d"}, {19, "1/32"}, {24, "1/16t"}, {26, "1/32d"},
    {31, "1/16"}, {36, "1/8t"},  {38, "1/16d"}, {43, "1/8"},  {48, "1/4t"},  {50, "1/8d"},
    {55, "1/4"},  {60, "1/2t"},  {62, "1/4d"},  {67, "1/2"},  {72, "1/1t"},  {74, "1/2d"},
    {79, "1/1"},  {84, "2/1t"},  {86, "1/1d"},  {91, "2/1"},  {96, "4/1t"},  {98, "2/1d"},
};
// The note value a tempo-based rate names, null for other rates.
inline const char* note_value(int rate) {
  for (const Note_Value& n : note_values)
    if (n.rate == rate) return n.name;
  // Rates between the rows, such as 56, end here, so callers must test for null before using the
  // text.
  return nullptr;
}

// Labels of controls 0-14 (control 0 reads "Repeat" on the filter and
// auxiliary envelopes).
constexpr const char* control_labels[15] = {
    "Factory", "Time", "Tempo", "/\\\\//\\\\", "(( Y ))", "V",  "F",  "A",
    "V",       "F",    "A",     "Pr",          "Or",      "St", "Pl",
};
constexpr const char* repeat_label = "Repeat";

constexpr const char* plot_tip =
    "Drag: zoom\nMousewheel: cycle envelopes\nMousewheel over overlapping values: value "
    "selection";
constexpr const char* factory_tip =
    "Factory: Uses the factory preset envelope contained in each instrument. If you select this "
    "mode, the volume envelope parameters are disabled and the factory defined settings are used "
    "instead. Factory mode is useful for instruments containing multiple drums, since each drum "
    "can have its own envelope settings.";
constexpr const char* repeat_tip =
    "Repeat: When the envelope repeat function is on, the attack (A1 & A2) and decay (D1 & D2) "
    "stages will continue to repeat as long as the key is held. As soon as the key is released, "
    "the envelope continues through its normal release stages (R1 & R2).";
constexpr const char* time_tip =
    "Time: Defines the envelope rates from 0 to 127 (approximately 1 ms to 160 seconds). The "
    "master clock has no affect on timebased rates. If two adjacent segments have the same level "
    "in a time-based envelope, the segment will be skipped. Adjacent segments must have "
    "different levels for the rate control to work.";
constexpr const char* tempo_tip =
    "Tempo: The envelope times vary based on the master tempo setting. Note values are displayed "
    "instead of a number when the time corresponds to an exact note value. Tempo-based envelopes "
    "are useful when using external sequencers and arpeggiators because the envelope rates "
    "compress and expand according to the master tempo setting, keeping the envelopes in sync "
    "with the sequence or arpeggio.";
constexpr const char* superimpose_tip = "Superimpose: Always show all voice envelopes.";
constexpr const char* sync_tip =
    "Keep envelope selection, zoom level and superimpose settings in sync between voices.";
constexpr const char* select_tip =
    "Select volume-, filter- or auxillary envelope (shortcut: Mousewheel).";
constexpr const char* copy_tip = "Copy current envelope values to this envelope.";
constexpr const char* shape_tip =
    "Some common envelope shapes: Plucked, String, Organ and Percussion.";

}  // namespace Envelope_Tables
