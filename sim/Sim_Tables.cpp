/*
 * Answers lookups of models and sound ROMs by code or id, searching small constant tables from
 * front to back. A find returns a pointer into static storage, or null for an unknown number; the
 * variants with a default turn that null into an invented entry, returned by value, so their
 * callers need no null test. ROMs registered at run time sit in a list of their own, which is
 * searched before the table.
 */
#include "sim/Sim_Tables.h"

#include <deque>
#include <iterator>

namespace {

// Models with the extra controllers (the keyboard and command-station
// models) send the extended program image; the others the standard one.
constexpr Sim_Model models[] = {
    {2, "Audity 2000", 128, 16, false, false},
    {3, "Proteus 2000", 512, 64, true, false},
    {4, "B-3", 512, 64, true, false},
    {5, "XL-1", 512, 64, true, false},
    {6, "Virtuoso 2000", 512, 64, true, false},
    {7, "Mo'Phatt", 512, 64, true, false},
    {8, "B-3 Turbo", 512, 64, true, false},
    {9, "XL-1 Turbo", 512, 64, true, false},
    {10, "Mo'Phatt Turbo", 512, 64, true, false},
    {11, "Planet Earth", 512, 64, true, false},
    {12, "Planet Earth Turbo", 512, 64, true, false},
    {13, "XL-7", 512, 64, true, true},
    {14, "MP-7", 512, 64, true, true},
    {15, "Proteus 2500", 512, 64, true, true},
    {16, "Orbit 3", 512, 64, true, false},
    {17, "PK-6", 512, 64, true, true},
    {18, "XK-6", 512, 64, true, true},
    {19, "MK-6", 512, 64, true, true},
    {20, "Halo", 512, 64, true, true},
    {21, "Proteus 1000", 512, 64, true, false},
    {22, "Vintage Pro", 512, 64, true, false},
    {23, "Vintage Keys", 512, 64, true, false},
    {24, "PX-7", 512, 64, true, true},
};

constexpr Sim_Rom roms[] = {
    {2, "XTREM", 512, 700, 60, 120},      {3, "Audity", 384, 500, 0, 100},
    {4, "Composer", 512, 640, 80, 200},   {5, "Protozoa", 384, 450, 40, 80},
    {6, "B3", 256, 300, 40, 60},          {7, "XL-1", 512, 600, 60, 150},
    {8, "ZR-76", 256, 400, 40, 80},       {9, "World Exp.", 384, 500, 60, 100},
    {10, "Orch 1", 256, 400, 30, 60},     {11, "Orch 2", 256, 400, 30, 60},
    {13, "Mo'Phatt", 512, 800, 120, 250}, {14, "XL-2", 512, 650, 60, 150},
    {15, "Mo'Phatt", 512, 800, 120, 250}, {16, "Ensoniq", 256, 350, 20, 40},
    {17, "PROM1", 128, 200, 10, 20},      {18, "Vintage", 512, 700, 80, 160},
    {19, "DRUM", 256, 900, 150, 100},     {64, "Holy Grail", 128, 150, 10, 20},
    {65, "TSCY", 256, 400, 60, 100},      {66, "Sound ROM 66", 256, 400, 40, 80},
    {67, "Beat", 256, 600, 200, 120},
};

}  // namespace

const Sim_Model* sim_find_model(int code) {
  for (const Sim_Model& m : models)
    if (m.code == code) return &m;
  return nullptr;
}

// Registered ROMs; a deque keeps the addresses handed out valid.
static std::deque<Sim_Rom>& registered_roms() {
  // Built on the first call, so registering works even from another file's static initialiser.
  static std::deque<Sim_Rom> extra;
  return extra;
}

// Added at the front, so the latest registration of an id wins. Only the pointer to the name is
// copied: its text must last as long as the process.
void sim_register_rom(const Sim_Rom& rom) { registered_roms().push_front(rom); }

const Sim_Rom* sim_find_rom(int id) {
  for (const Sim_Rom& r : registered_roms())
    if (r.id == id) return &r;
  // Reached only when no registered ROM has this id, so registering id 3 hides the table's entry
  // 3.
  for (const Sim_Rom& r : roms)
    if (r.id == id) return &r;
  return nullptr;
}

Sim_Model sim_model_or_default(int code) {
  if (const Sim_Model* m = sim_find_model(code)) return *m;
  // The unknown code is kept in the entry, so code 99 is still reported as 99.
  return Sim_Model{code, "Unknown", 512, 64, true, false};
}

Sim_Rom sim_rom_or_default(int id) {
  if (const Sim_Rom* r = sim_find_rom(id)) return *r;
  return Sim_Rom{id, "Unknown", 256, 400, 40, 80};
}

const Sim_Model* sim_models(int& count) {
  count = static_cast<int>(std::size(models));
  return models;
}

const Sim_Rom* sim_roms(int& count) {
  // Counts the table alone; registered ROMs are not in it.
  count = static_cast<int>(std::size(roms));
  return roms;
}
