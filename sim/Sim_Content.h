#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Sim_Multisetup.h"
#include "sim/Sim_Pattern.h"
#include "sim/Sim_Program.h"
#include "sim/Sim_Random.h"

// Everything the simulated device holds before anyone edits it, made up
// deterministically from one seed: names in the family's "Cat:Name" style,
// programs whose every parameter lies within the editor's ranges, patterns
// and multisetups. Each object is derived from the seed and its own
// coordinates, so the device makes them on demand and never stores a ROM.
class Sim_Content {
 public:
  Sim_Content(uint64_t seed, std::vector<int> roms, Sim_Program_Form form, int user_programs);

  uint64_t seed() const { return seed_; }
  Sim_Program_Form form() const { return form_; }
  const std::vector<int>& roms() const { return roms_; }

  std::string program_name(int rom, int number) const;     // 16 characters
  std::string instrument_name(int rom, int number) const;  // 16 characters
  std::string riff_name(int rom, int number) const;        // 16 characters
  std::string pattern_name(int rom, int number) const;     // 12 characters
  std::string setup_name(int number) const;                // 16 characters

  Sim_Program program(int rom, int number) const;
  // A fresh random program (randomize), drawn from rng.
  Sim_Program random_program(Sim_Random& rng) const;
  Sim_Pattern pattern(int rom, int number) const;
  Sim_Multisetup setup(int number) const;

  // The ROM a generated reference may point to: 0 (user) or an installed ROM.
  int any_rom(Sim_Random& rng, bool with_user) const;

 private:
  Sim_Program make_program(Sim_Random& rng, const std::string& name, int rom) const;
  int program_value(Sim_Random& rng, int id, const Sim_Program& p, int layer) const;
  int count_of(int rom, int kind) const;

  uint64_t seed_;
  std::vector<int> roms_;
  Sim_Program_Form form_;
  int user_programs_;
};
