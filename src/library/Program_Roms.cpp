/*
 * Collects the sound ROMs a program draws on from the instruments of its four layers. The image
 * overload checks the bytes, wraps them in a detached dump and hands that to the dump overload, so
 * both follow the same rules.
 */
#include "library/Program_Roms.h"

#include <algorithm>

#include "model/Param.h"
#include "model/Program_Dump.h"
#include "model/Program_File.h"

std::vector<int> sound_roms_of(const Program_Dump& dump) {
  std::vector<int> roms;
  for (int layer = 0; layer < 4; ++layer) {
    const int instrument = dump.get_value(Param::instrument, layer);
    const int rom = dump.get_value(Param::instrument_rom, layer);
    if (instrument != 0 && instrument != Param::absent && rom > 0) roms.push_back(rom);
  }
  std::sort(roms.begin(), roms.end());
  // unique drops only equal neighbours, so the sort must come first: 5, 3, 5 ends as 3, 5.
  roms.erase(std::unique(roms.begin(), roms.end()), roms.end());
  return roms;
}

std::vector<int> sound_roms_of(const uint8_t* image, std::size_t length) {
  int packet_size = 0;
  if (!image ||
      Program_File::check(image, length, packet_size) == Program_File::Verdict::unsupported)
    return {};
  // The library reads images on its import thread too: the device is not
  // asked which program is selected.
  const Program_Dump dump(static_cast<int>(length), image, packet_size, Program_Dump::Detached{});
  return sound_roms_of(dump);
}
