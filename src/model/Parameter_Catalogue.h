#pragma once

#include <string>

#include "model/Value_Lists.h"

// Every program and layer parameter the editors bind: its control, label,
// range and the names of its values. Multisetup parameters (ids below 899)
// and arpeggiator pattern steps belong to their own images.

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
};

extern const Param_Info param_catalogue[];
extern const int param_catalogue_size;

// The catalogue entry of an id, or nullptr when the editors do not know it.
const Param_Info* find_param(int id);
// The name of a parameter with a block index filled in; "" when unknown.
std::string param_name(int id);
// The control range of a parameter; false when it has none.
bool param_range(int id, int* min, int* max);
// Program, layer or multisetup parameter, by id range.
Param_Level param_level(int id);
// The name of a value of a parameter from its value list (options, filter
// types, patchcord lists, effect types); nullptr when the parameter has no
// list or the list has no entry for the value.
const char* param_value_text(int id, int value);

// Builds the tables that are laid out at run time (the menu positions of the
// filter types and of the patchcord lists). Lookups build them on first use
// too; calling this at start-up moves the work out of the first edit.
void fill_static_tables();
