/*
 * Turns numeric ids and codes into text by a linear search of two constant tables, with a fallback
 * that shows the number itself, so the result is never empty.
 */
#include "device/Rom_Tables.h"

#include <cstdio>

namespace {

struct Named_Code {
  int code;
  const char* name;
};

// Names are not unique: 13 and 15 share one, so a name cannot be turned back into an id.
constexpr Named_Code rom_names[] = {
    {0, "User"},
    {2, "XTREM"},
    {3, "Audity"},
    {4, "Composer"},
    {5, "Protozoa"},
    {6, "B3"},
    {7, "XL-1"},
    {8, "ZR-76"},
    {9, "World Exp."},
    {10, "Orch 1"},
    {11, "Orch 2"},
    {13, "Mo'Phatt"},
    {14, "XL-2"},
    {15, "Mo'Phatt"},
    {16, "Ensoniq"},
    {17, "PROM1"},
    {18, "Vintage"},
    {19, "DRUM"},
    {64, "Holy Grail"},
    {65, "TSCY"},
    // The device does not name this one; a plain label keeps it apart.
    {66, "Sound ROM 66"},
    {67, "Beat"},
};

constexpr Named_Code model_names[] = {
    {2, "Audity 2000"},
    {3, "Proteus 2000"},
    {4, "B-3"},
    {5, "XL-1"},
    {6, "Virtuoso 2000"},
    {7, "Mo'Phatt"},
    {8, "B-3 Turbo"},
    {9, "XL-1 Turbo"},
    {10, "Mo'Phatt Turbo"},
    {11, "Planet Earth"},
    {12, "Planet Earth Turbo"},
    {13, "XL-7"},
    {14, "MP-7"},
    {15, "Proteus 2500"},
    {16, "Orbit 3"},
    {17, "PK-6"},
    {18, "XK-6"},
    {19, "MK-6"},
    {20, "Halo"},
    {21, "Proteus 1000"},
    {22, "Vintage Pro"},
    {23, "Vintage Keys"},
    {24, "PX-7"},
};

// N is deduced from the array, so a new row needs no change here. Were a code listed twice, the
// first row would win.
template <std::size_t N>
const char* find(const Named_Code (&table)[N], int code) {
  for (const auto& row : table)
    if (row.code == code) return row.name;
  return nullptr;
}

}  // namespace

std::string rom_name(int id) {
  if (const char* name = find(rom_names, id)) return name;
  // Large enough for any 32-bit id: "Unknown (-2147483648)" takes 21 characters and a terminator.
  char text[32];
  std::snprintf(text, sizeof text, "Unknown (%d)", id);
  return text;
}

std::string model_name(int code) {
  if (const char* name = find(model_names, code)) return name;
  char text[32];
  // The cast matches what %X expects; code 25 shows as "Unknown (19)".
  std::snprintf(text, sizeof text, "Unknown (%X)", static_cast<unsigned>(code));
  return text;
}
