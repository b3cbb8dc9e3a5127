#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Program_Dump;

// The sound ROMs a program's sounds come from: the ROM of each layer's
// instrument, for the layers that have one (instrument 0 is none). Sorted,
// each once; the user bank (0) is not among them. A device without one of
// these ROMs cannot play the program as it was made.
std::vector<int> sound_roms_of(const Program_Dump& dump);
// The same from a program image (header and data packets); empty for bytes
// that are no program image.
std::vector<int> sound_roms_of(const uint8_t* image, std::size_t length);
