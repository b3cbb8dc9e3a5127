#pragma once

#include <cstdint>

// What the simulated device knows about the family: the models it can be
// and the sound ROMs it can carry. The counts are this simulator's own
// invention (plausible sizes, not taken from any real unit).

struct Sim_Model {
  int code;  // member code of the inquiry reply
  const char* name;
  int user_programs;       // user program count of the hardware configuration
  int setups;              // multisetups held
  bool riffs;              // the model has riffs (the Audity 2000 has none)
  bool extended_programs;  // program images carry the extra controller block
};

struct Sim_Rom {
  int id;
  const char* name;
  int programs;
  int instruments;
  int riffs;
  int patterns;  // arpeggiator patterns; the list ends with a "(not used)" pattern
};

const Sim_Model* sim_find_model(int code);
const Sim_Rom* sim_find_rom(int id);

// Codes and ids outside the tables still make a device (the editor must
// show them as unknown): they get the sizes of an ordinary model or ROM.
Sim_Model sim_model_or_default(int code);
Sim_Rom sim_rom_or_default(int id);

// A ROM of the caller's own sizes, found by its id before the table's: for
// benchmarks that need a ROM no table entry describes. Register it before
// any device is made; it stays for the rest of the process.
void sim_register_rom(const Sim_Rom& rom);

// Every model and ROM, for the command line's help text and tests.
const Sim_Model* sim_models(int& count);
const Sim_Rom* sim_roms(int& count);
