#pragma once

#include <string>
#include <vector>

#include "sim/Sim_Config.h"

// The command line of tessaran-sim.
struct Sim_Options {
  Sim_Config config;
  bool log = false;
  bool help = false;
  std::string system;  // MIDI system ("jack", "alsa"); empty: the first usable
  std::string client = "tessaran-sim";
};

class Sim_Command_Line {
 public:
  // False with error filled when an argument is not understood.
  static bool parse(const std::vector<std::string>& args, Sim_Options& out, std::string& error);
  static std::string usage();
};
