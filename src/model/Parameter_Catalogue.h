#pragma once

#include <string>

#include "model/Value_Lists.h"

// Every program and layer parameter the editors bind: its control, label,
// range, the names of its values, how the value display writes them and the
// scale of its knob. Multisetup parameters (ids below 899) and arpeggiator
// pattern steps belong to their own images; the catalogue knows only how the
// multisetup settings are shown (their value names, formats and scales).

// The kind of control that edits a parameter.
enum class Param_Kind {
  none,         // not edited: kept as received
  input,        // text field (name characters)
  slider,       // vertical slider
  choice,       // drop-down list
  browser,      // name list of a ROM
  rom_choice,   // ROM selector of a name list
  radio_group,  // buttons for consecutive values from the minimum
  toggle,       // two-state button
  knob,         // rotary control
  cord_source,  // layer patchcord source choice
  cord_destination,
  program_cord_source,
  program_cord_destination,
  value_output,    // patchcord amount
  keyboard_range,  // edited on the keyboard range display
  envelope,        // edited in the envelope editor
};

enum class Param_Level { multisetup, program, layer, other };

// How the value display writes a parameter's values (in its unit and
// vocabulary; see Formatted_Value). number: the bare number.
enum class Value_Format {
  number,
  channel_selected,   // "Channel  1 selected"
  channel_pan,        // centred at 64
  pan,                // centred at 0
  fx_channel,         // "Master FX" for -1
  bpm,                // 0 is the external MIDI clock
  transpose,          // note name and semitones
  fine_tune,          // cents, in 1/64 semitone steps
  tempo_controller,   // pitch wheel, mono pressure, off or a controller
  effect_delay,       // tempo-based below 0, 5 ms steps from 0
  as_played,          // 0 is "As played"
  controller_amount,  // -1 keeps the controller's current value
  cord_amount,        // with the semitone hint of pitch modulation
  percent,
  arp_note,  // note values counting down from the end of the list
  decibel,
  semitones,
  tempo_delay,       // tempo-based below 0
  lfo_rate,          // Hz from the device's rate table, tempo-based below 0
  bend_range,        // -1 is the master bend range
  glide_rate,        // seconds per octave
  glide_curve,       // linear or exponential
  filter_frequency,  // Hz by the scale of the layer's filter type
};

// Scale intervals of a knob whose parameter sets none.
constexpr int default_knob_ticks = 12;

// One parameter, or a block of parameters of the same kind every stride ids
// from first to last (name characters, patchcords).
struct Param_Info {
  int first;
  int last;
  int stride;
  const char* label;  // the control's own label, "" when it shows none
  const char* name;   // what the parameter is; "%d" stands for the index (1-based) in a block
  Param_Kind kind;
  bool ranged;  // false when the values are numbers of a list kept elsewhere (ROMs, names)
  int min;
  int max;
  const Text_List* options;  // names of consecutive values, or nullptr
  bool pressed_at_zero;      // toggles that show pressed for the value 0 ("Sync")
  Value_Format format;       // how the value display writes the values
  int ticks;                 // scale intervals of a knob (ticks + 1 marks)
};

extern const Param_Info param_catalogue[];
extern const int param_catalogue_size;

// The catalogue entry of an id, or nullptr when the editors do not know it.
const Param_Info* find_param(int id);
// The name of a parameter with a block index filled in; "" when unknown.
std::string param_name(int id);
// The full name of a parameter whose controls carry an abbreviated label
// ("S.Delay" is "Sample start delay"); nullptr for the others.
const char* param_full_name(int id);
// The control range of a parameter; false when it has none.
bool param_range(int id, int* min, int* max);
// Program, layer or multisetup parameter, by id range.
Param_Level param_level(int id);
// The name of a value of a parameter from its value list (options, filter
// types, patchcord lists, effect types); nullptr when the parameter has no
// list or the list has no entry for the value.
const char* param_value_text(int id, int value);
// How the value display writes the values of a parameter, multisetup
// settings included; Value_Format::number for an id it does not know.
Value_Format param_format(int id);
// The scale intervals of a knob bound to a parameter, multisetup settings
// included; default_knob_ticks for an id that sets none.
int param_ticks(int id);

// Builds the tables that are laid out at run time (the menu positions of the
// filter types and of the patchcord lists). Lookups build them on first use
// too; calling this at start-up moves the work out of the first edit.
void fill_static_tables();
