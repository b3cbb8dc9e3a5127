#pragma once

#include <string>
#include <vector>

class Program_Dump;

// What differs between two program images (the edit buffer and another
// program), parameter by parameter, and taking the other program's values
// into the edit buffer.

// The parts of a program the differences are grouped by, in the order the
// list shows them: the program-level sections, then those of each layer.
enum class Program_Section {
  general,  // controllers, keyboard tuning, riff, tempo offset
  program_cords,
  arpeggiator,
  effects,
  links,
  voice,
  filter,
  lfos,
  envelopes,
  patchcords,
};

// "Arpeggiator", "Patchcords", ...
const char* section_name(Program_Section section);
// The ROM selector beside a parameter that names a sound of a ROM (an
// instrument, a riff, an arpeggiator pattern, a linked program); 0 for other
// ids.
int rom_selector_of(int id);
// The same, and a ROM selector gives itself.
int rom_pair_of(int id);
// The section of a program or layer parameter id.
Program_Section section_of(int id);

// One parameter that holds different values in the two programs.
struct Program_Difference {
  int id = 0;
  int layer = -1;  // 0-3 for layer parameters, -1 for program parameters
  Program_Section section = Program_Section::general;
  int value = 0;        // in the first program (the edit buffer)
  int other_value = 0;  // in the second
  std::string text;     // both values as the value display writes them
  std::string other_text;
  std::string name;  // the parameter's full name
};

// Every edited parameter present in both images whose values differ, grouped
// by layer (program parameters first) and section, in id order within a
// section. A parameter whose ROM differs between the two (instrument, riff,
// arpeggiator pattern, linked program) counts as different even when its
// number is the same: it names another sound. The name characters are left
// out (the name is no sound), and so are parameters only one of the images
// holds (short and long dump forms): there is nothing to take. Identical
// programs give an empty list.
std::vector<Program_Difference> compare_programs(const Program_Dump& first,
                                                 const Program_Dump& second);

// Writes the second program's values of rows into edit through the ordinary
// parameter edit path (the device hears each value as an edit), ROM
// selectors before the parameters that name their sounds, shows them in the
// controls and records the whole take as one undo step. Layer values are
// written one layer at a time, so nothing is taken while all layers are
// edited at once. Returns the number of parameters written; -1 when edit-all
// mode refused the take.
int take_differences(Program_Dump& edit, const std::vector<Program_Difference>& rows);
