/*
 * Invents the names, programs, arpeggiator patterns and multisetups of the simulated device from a
 * seed. Nothing generated is stored: apart from random_program, which draws from the caller's
 * generator, each public object gets a generator made from seed, kind, ROM and number, so its
 * content does not depend on what was asked for before. Within an object the order of draws
 * matters, since an added or moved draw shifts the values after it. References to ROM objects are
 * kept in range by choosing the ROM first and then a number below its count.
 */
#include "sim/Sim_Content.h"

#include <algorithm>
#include <cstdio>

#include "sim/Sim_Codes.h"
#include "sim/Sim_Tables.h"

namespace {

// The kind goes into for_object together with the seed, so changing a value changes the
// generator's input for that kind. Names and bodies have separate kinds, which lets a name be
// produced alone without drawing the body. The name kinds carry the same numbers as sim_name_type.
enum Object_Kind {
  kind_program = 1,
  kind_instrument = 2,
  kind_pattern = 3,
  kind_setup = 4,
  kind_riff = 6,
  kind_program_body = 7,
  kind_pattern_body = 8,
  kind_setup_body = 9
};

// Word lists of the invented names.
constexpr const char* categories[] = {"Pad", "Bas", "Ld ", "Str", "Brs", "Key", "Org", "Syn",
                                      "Drm", "Prc", "Fx ", "Gtr", "Vox", "Arp", "Bel", "Wnd"};
// Adjectives have at most five letters and the nouns below three, so the longest pair, such as
// "Glass Str", just fills the 9 characters that program_name leaves for it. A longer word would be
// cut.
constexpr const char* adjectives[] = {"Warm", "Dark", "Soft", "Big",  "Deep",  "Airy", "Dry",
                                      "Wide", "Fat",  "Thin", "Cold", "Glass", "Rich", "Old",
                                      "Hot",  "Slow", "Fast", "Lush", "Pure",  "Wild"};
constexpr const char* nouns[] = {"Str", "Pad", "Saw", "Bow", "Hit", "Bel", "Vox", "Key",
                                 "Pno", "Sqr", "Sub", "Wah", "Pop", "Zap", "Fog", "Sky"};
constexpr const char* waves[] = {"Saw Wave", "Square", "Sine",    "Noise", "Piano", "Strings",
                                 "Choir",    "Brass",  "Flute",   "Organ", "Kick",  "Snare",
                                 "Hat",      "Pluck",  "Marimba", "Voice"};
constexpr const char* grooves[] = {"Groove", "Shuffle", "Break", "Swing", "March",
                                   "Stomp",  "Latin",   "Dub",   "Funk",  "Rock"};
constexpr const char* pattern_words[] = {"Up",    "Down",  "Walk",  "Jump", "Bass",
                                         "Trill", "Chord", "Pulse", "Skip", "Echo"};

// resize also cuts, so the result has exactly n characters even if the text was longer.
std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Builds a name of exactly width characters: text, a blank, the zero-padded number and trailing
// blanks. "Warm Pad" with number 7, two digits and width 12 has room for 9 characters and becomes
// "Warm Pad 07" plus one blank. Only the last two or three digits are kept, so 1234 with three
// digits shows as 234. width must exceed digits by more than one, or the unsigned room wraps
// around.
std::string numbered(const std::string& text, int number, int digits, std::size_t width) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%0*d", digits, number % (digits == 2 ? 100 : 1000));
  std::string out = text;
  std::size_t room = width - digits - 1;
  if (out.size() > room) out.resize(room);
  return pad(out + " " + buf, width);
}

// Value choices for the list-valued parameters: a selection of valid ids of
// each list (the device accepts every listed id; these are enough to look
// like real programs).
constexpr int filter_ids[] = {127, 0, 1, 2, 8, 9, 16, 17, 132, 133, 138, 64, 72, 80, 145};
// No source list contains 0, because program_value uses source 0 to mark an entry as off.
constexpr int layer_sources[] = {8, 9, 10, 16, 17, 18, 19, 72, 80, 88, 96, 104, 160, 22};
constexpr int layer_destinations[] = {47, 48, 56, 57, 64, 65, 72, 80, 96, 104, 50, 168};
constexpr int program_sources[] = {160, 16, 17, 18, 19, 20, 21, 26, 22};
constexpr int program_destinations[] = {1, 2, 5, 6, 96, 98, 99, 128};

// Plain numeric ranges of the program and layer parameters, as the editor's
// controls allow them. Ids handled by program_value's special cases are not
// listed here.
struct Range {
  // Both the ids and the values include their end points.
  int first;
  int last;
  int low;
  int high;
};
// program_value takes the first row that contains the id, so rows should not overlap. An id that
// needs another value already set belongs in program_value itself, as a row knows only fixed
// limits.
constexpr Range ranges[] = {
    {915, 922, -1, 127},     {923, 923, 0, 11},      {924, 927, -1, 127},    {930, 930, -1, 1},
    {967, 970, 0, 127},      {1025, 1025, 0, 1},     {1026, 1026, 0, 7},     {1028, 1028, 0, 19},
    {1029, 1029, 0, 127},    {1030, 1030, 0, 100},   {1031, 1031, 0, 15},    {1032, 1032, 0, 16},
    {1033, 1033, 0, 1},      {1034, 1035, 0, 19},    {1036, 1036, 0, 2},     {1037, 1038, 0, 1},
    {1041, 1041, -2, 2},     {1043, 1043, 0, 19},    {1153, 1153, 0, 44},    {1154, 1154, 0, 90},
    {1155, 1156, 0, 127},    {1157, 1159, 0, 100},   {1160, 1160, 0, 32},    {1161, 1162, 0, 127},
    {1163, 1163, -12, 127},  {1164, 1168, 0, 100},   {1282, 1282, -96, 10},  {1283, 1283, -64, 63},
    {1284, 1284, -127, 127}, {1285, 1285, -25, 127}, {1291, 1291, -96, 10},  {1292, 1292, -64, 63},
    {1293, 1293, -127, 127}, {1294, 1294, -25, 127}, {1410, 1410, -96, 10},  {1411, 1411, -64, 63},
    {1412, 1412, 0, 3},      {1425, 1425, -36, 36},  {1426, 1426, -63, 63},  {1427, 1428, 0, 100},
    {1429, 1429, -12, 12},   {1430, 1430, 0, 1},     {1431, 1431, -1, 12},   {1432, 1432, 0, 127},
    {1433, 1433, 0, 8},      {1434, 1434, 0, 0},     {1435, 1435, -25, 127}, {1436, 1436, 0, 127},
    {1437, 1437, 0, 8},      {1438, 1438, 0, 23},    {1538, 1538, 0, 255},   {1539, 1539, 0, 127},
    {1665, 1665, -25, 127},  {1666, 1666, -1, 15},   {1667, 1667, -25, 127}, {1668, 1668, 0, 100},
    {1669, 1669, 0, 1},      {1670, 1670, -25, 127}, {1671, 1671, -1, 15},   {1672, 1672, -25, 127},
    {1673, 1673, 0, 100},    {1674, 1674, 0, 1},     {1793, 1793, 0, 2},     {1806, 1806, 0, 2},
    {1819, 1819, 0, 2},      {1832, 1832, 0, 0},     {1833, 1834, 0, 1},
};

}  // namespace

// user_programs is what count_of reports for ROM 0, and so bounds every reference to a user
// program.
Sim_Content::Sim_Content(uint64_t seed, std::vector<int> roms, Sim_Program_Form form,
                         int user_programs)
    : seed_(seed), roms_(std::move(roms)), form_(form), user_programs_(user_programs) {}

// Three letters, a colon and the 12 characters from numbered make up the 16 of a program name.
std::string Sim_Content::program_name(int rom, int number) const {
  Sim_Random r = Sim_Random::for_object(seed_, kind_program, rom, number);
  std::string category = r.pick(categories);
  std::string proper = std::string(r.pick(adjectives)) + " " + r.pick(nouns);
  return category + ":" + numbered(proper, number, 2, 12);
}

std::string Sim_Content::instrument_name(int rom, int number) const {
  Sim_Random r = Sim_Random::for_object(seed_, kind_instrument, rom, number);
  return numbered(r.pick(waves), number, 3, 16);
}

// Three digits leave 12 characters for the words, so a long pair loses its end: "Shuffle Glass"
// becomes "Shuffle Glas" before the number.
std::string Sim_Content::riff_name(int rom, int number) const {
  Sim_Random r = Sim_Random::for_object(seed_, kind_riff, rom, number);
  return numbered(std::string(r.pick(grooves)) + " " + r.pick(adjectives), number, 3, 16);
}

std::string Sim_Content::pattern_name(int rom, int number) const {
  Sim_Random r = Sim_Random::for_object(seed_, kind_pattern, rom, number);
  return numbered(r.pick(pattern_words), number, 3, 12);
}

// Setups belong to no ROM, so the ROM part of the generator's key is fixed at 0.
std::string Sim_Content::setup_name(int number) const {
  Sim_Random r = Sim_Random::for_object(seed_, kind_setup, 0, number);
  return numbered(std::string("Setup ") + r.pick(adjectives), number, 2, 16);
}

// Picks a ROM id evenly from the configured ones, with the user bank (0) as one more choice if
// with_user is set. For ROMs 4 and 7 with the user bank, draws 0, 1 and 2 give 0, 4 and 7. With
// nothing to choose from it returns 0 without drawing.
int Sim_Content::any_rom(Sim_Random& rng, bool with_user) const {
  int choices = static_cast<int>(roms_.size()) + (with_user ? 1 : 0);
  if (choices == 0) return 0;
  int i = rng.range(0, choices - 1);
  if (with_user) return i == 0 ? 0 : roms_[i - 1];
  return roms_[i];
}

// Tells how many objects of a kind a ROM holds. The user bank has only programs and patterns, and
// unknown kinds count 0, so callers must check for 0 before drawing up to count - 1.
int Sim_Content::count_of(int rom, int kind) const {
  if (rom == 0) {
    if (kind == kind_program) return user_programs_;
    if (kind == kind_pattern) return sim_size::user_patterns;
    return 0;
  }
  const Sim_Rom r = sim_rom_or_default(rom);
  switch (kind) {
    case kind_program:
      return r.programs;
    case kind_instrument:
      return r.instruments;
    case kind_pattern:
      return r.patterns;
    case kind_riff:
      return r.riffs;
    default:
      return 0;
  }
}

// Draws a value for one parameter, looking first at the special ids, then at the three-part groups
// and envelopes, and last at the plain ranges. Some answers depend on values already in p: the ROM
// ids must be set beforehand, and the ids of a group must be filled in ascending order, as
// make_program does.
int Sim_Content::program_value(Sim_Random& rng, int id, const Sim_Program& p, int layer) const {
  // Gives a number that exists in the ROM stored at rom_id, or 0 if that ROM has no such objects.
  auto number_in = [&](int rom_id, int kind) {
    int n = count_of(p.get(rom_id, layer), kind);
    return n > 0 ? rng.range(0, n - 1) : 0;
  };
  // References: ROMs first (their ids are generated earlier in id order
  // within a layer only for 1439, so the caller fills ROM ids before this).
  switch (id) {
    case 928:
      return number_in(929, kind_riff);
    case 1027:
      return number_in(1042, kind_pattern);
    case 1281:
      return number_in(1299, kind_program);
    case 1290:
      return number_in(1300, kind_program);
    case 1409:
      return number_in(1439, kind_instrument);
    // These ids draw 0 to 48 and the id after each draws 72 to 127, so the first of a pair stays
    // below the second. The next two groups keep the same order with 0 to 20 and 100 to 127.
    case 1039:
    case 1286:
    case 1295:
      return rng.range(0, 48);
    case 1040:
    case 1287:
    case 1296:
      return rng.range(72, 127);
    case 1288:
    case 1297:
      return rng.range(0, 20);
    case 1289:
    case 1298:
      return rng.range(100, 127);
    // Here the partner lies two ids further on: 1413 with 1415 and 1421 with 1423, again drawn
    // from ranges that cannot cross.
    case 1413:
    case 1421:
      return rng.range(0, 36);
    case 1415:
    case 1423:
      return rng.range(84, 127);
    case 1417:
      return rng.range(0, 30);
    case 1419:
      return 127;
    case 1414:
    case 1416:
    case 1418:
    case 1420:
    case 1422:
    case 1424:
      return 0;
    case 1537:
      return rng.pick(filter_ids);
    default:
      break;
  }
  // Twelve groups of source, destination and amount. For id 935 the role is (935 - 931) % 3 = 1, a
  // destination, and its source is at 934. About one source in three is set; where it is 0,
  // destination and amount become 0 as well.
  if (id >= 931 && id <= 966) {
    int role = (id - 931) % 3;
    bool off = p.get(id - role, layer) == 0 && role > 0;
    if (role == 0) return rng.range(0, 2) == 0 ? rng.pick(program_sources) : 0;
    if (role == 1) return off ? 0 : rng.pick(program_destinations);
    return off ? 0 : rng.range(-100, 100);
  }
  // The same scheme with 24 groups for each layer, reading the source from the layer being filled.
  if (id >= 1921 && id <= 1992) {
    int role = (id - 1921) % 3;
    bool off = p.get(id - role, layer) == 0 && role > 0;
    if (role == 0) return rng.range(0, 2) == 0 ? rng.pick(layer_sources) : 0;
    if (role == 1) return off ? 0 : rng.pick(layer_destinations);
    return off ? 0 : rng.range(-100, 100);
  }
  // 1806 and 1819 lie inside the span but are not rates or levels; they get their values from the
  // range table.
  if (id >= 1794 && id <= 1831 && id != 1806 && id != 1819) {
    // Envelope (rate, level) pairs: the volume and auxiliary envelopes have
    // the rate at the even id, the filter envelope at the odd id.
    bool rate = (id <= 1805 || id >= 1820) ? id % 2 == 0 : id % 2 == 1;
    if (rate) return rng.range(0, 127);
    // Levels up to 1805 have no negative half, later ones do. For example 1807 is odd and in the
    // middle envelope, so it is a rate, and 1808 is a level from -100 to 100.
    return id <= 1805 ? rng.range(0, 100) : rng.range(-100, 100);
  }
  // An id without a row, such as 971, ends up as 0.
  for (const Range& r : ranges)
    if (id >= r.first && id <= r.last) return rng.range(r.low, r.high);
  return 0;
}

// Fills a blank program in three passes: ROM references, common parameters, then the layers. The
// program number is left to the caller.
Sim_Program Sim_Content::make_program(Sim_Random& rng, const std::string& name, int rom) const {
  Sim_Program p = Sim_Program::blank(form_);
  p.set_rom(rom);
  p.set_name(name);
  // ROM references first, so the numbers that depend on them stay in range.
  p.set(929, any_rom(rng, false));
  // The numbers that depend on these ROMs have lower ids (1027 before 1042, 1281 before 1299), so
  // a single ascending pass would look up a ROM that is not set yet.
  p.set(1042, any_rom(rng, true));
  p.set(1299, any_rom(rng, true));
  p.set(1300, any_rom(rng, true));
  // A ROM program plays instruments of its own ROM, while a user program (rom 0) draws a sound ROM
  // for each layer.
  for (int layer = 0; layer < sim_size::layers; ++layer)
    p.set(1439, rom != 0 ? rom : any_rom(rng, false), layer);
  for (int id = 915; id <= 1300; ++id) {
    // program_value has no case or row for these four ids and would overwrite the chosen ROMs with
    // 0. The layer loop leaves out 1439 for the same reason.
    if (id == 929 || id == 1042 || id == 1299 || id == 1300) continue;
    p.set(id, program_value(rng, id, p, 0));
  }
  for (int layer = 0; layer < sim_size::layers; ++layer)
    for (int id = sim_param::layer_first; id <= sim_param::layer_last; ++id)
      if (id != 1439) p.set(id, program_value(rng, id, p, layer), layer);
  return p;
}

// The name comes from program_name with its own generator, so the dump carries the same name as a
// separate name request.
Sim_Program Sim_Content::program(int rom, int number) const {
  Sim_Random rng = Sim_Random::for_object(seed_, kind_program_body, rom, number);
  Sim_Program p = make_program(rng, program_name(rom, number), rom);
  p.set_number(number);
  return p;
}

// Draws from the caller's generator and so moves it on, which lets repeated calls give different
// programs. The result counts as a user program, and its number is not set here.
Sim_Program Sim_Content::random_program(Sim_Random& rng) const {
  std::string name =
      std::string(rng.pick(categories)) + ":" + "Random " + std::to_string(rng.range(10, 99));
  return make_program(rng, pad(name, 16), 0);
}

Sim_Pattern Sim_Content::pattern(int rom, int number) const {
  Sim_Random rng = Sim_Random::for_object(seed_, kind_pattern_body, rom, number);
  Sim_Pattern a;
  a.set_number(number);
  a.set_rom(rom);
  a.set_name(pattern_name(rom, number));
  // A run of key, rest and tie steps closed by an End step.
  int used = rng.range(4, sim_size::pattern_steps - 1);
  // used is at most 31 of the 32 steps, so at least the last step keeps what a new Sim_Pattern
  // holds.
  for (int n = 0; n < used; ++n) {
    int kind = rng.range(0, 9);
    // Draws 0 to 6 give a key offset of up to 24 either way, 7 gives -50, and 8 and 9 give -49:
    // seven, one and two steps in ten on average.
    a.set_step(n, 0, kind < 7 ? rng.range(-24, 24) : (kind == 7 ? -50 : -49));
    a.set_step(n, 1, rng.range(0, 127));
    a.set_step(n, 2, rng.range(0, 19));
    a.set_step(n, 3, rng.range(0, 3));
  }
  return a;
}

// Parameters that refer to a ROM object are set after their ROM, which is read back from m to find
// the count. The remaining values are constants or independent draws.
Sim_Multisetup Sim_Content::setup(int number) const {
  Sim_Random rng = Sim_Random::for_object(seed_, kind_setup_body, 0, number);
  Sim_Multisetup m;
  m.set_name(setup_name(number));
  m.set_number(number);
  m.set(257, rng.range(60, 180));  // BPM
  m.set(260, rng.range(-10, 10));
  m.set(264, 2);
  m.set(265, rng.range(0, 13));
  m.set(271, rng.range(0, 3));
  m.set(272, -1);
  m.set(273, -1);
  m.set(277, any_rom(rng, false));
  // Without sound ROMs 277 is 0, for which count_of knows no riffs, so the riff number falls back
  // to 0.
  m.set(278, count_of(m.get(277), kind_riff) > 0 ? rng.range(0, count_of(m.get(277), kind_riff) - 1)
                                                 : 0);
  m.set(385, 2);  // multi mode
  m.set(386, 1);
  // Real-time controllers A–H, I–L, then the three footswitches.
  const int controllers[] = {1, 2, 3, 4, 5, 6, 7, 11};
  // The four loops fill 391 to 398, 399 to 401 (values 64 to 66), 406 to 409 (12 to 15) and 411 to
  // 414 (16 to 19). The gap at 405 is the packet delay, set just below.
  for (int i = 0; i < 8; ++i) m.set(391 + i, controllers[i]);
  for (int i = 0; i < 3; ++i) m.set(399 + i, 64 + i);
  for (int i = 0; i < 4; ++i) m.set(406 + i, 12 + i);
  for (int i = 0; i < 4; ++i) m.set(411 + i, 16 + i);
  m.set(sim_param::packet_delay, 0);
  m.set(513, rng.range(1, 44));
  m.set(514, rng.range(0, 90));
  m.set(515, rng.range(0, 127));
  for (int id = 517; id <= 519; ++id) m.set(id, rng.range(0, 100));
  m.set(520, rng.range(1, 32));
  m.set(521, rng.range(0, 127));
  m.set(522, rng.range(0, 127));
  m.set(523, rng.range(0, 127));
  for (int id = 524; id <= 528; ++id) m.set(id, rng.range(0, 100));
  m.set(641, 0);
  m.set(642, rng.range(0, 7));
  // The user bank is allowed here, unlike for the riff, because it has patterns. 660 must be set
  // before 643, whose limit comes from its count.
  m.set(660, any_rom(rng, true));
  int patterns = count_of(m.get(660), kind_pattern);
  m.set(643, patterns > 0 ? rng.range(0, patterns - 1) : 0);
  m.set(644, rng.range(0, 19));
  m.set(645, rng.range(0, 127));
  m.set(646, rng.range(0, 100));
  m.set(650, rng.range(0, 19));
  m.set(651, rng.range(0, 19));
  m.set(655, 0);
  m.set(656, 127);
  m.set(659, 0);
  m.set(661, rng.range(0, 19));
  m.set(sim_param::basic_channel, 0);
  m.set(140, -1);
  m.set(141, 0);
  // Each channel gets a ROM and then a program that exists in it, or program 0 if that bank is
  // empty, as with a user bank of size 0.
  for (int c = 0; c < sim_size::channels; ++c) {
    int rom = any_rom(rng, true);
    int programs = count_of(rom, kind_program);
    m.set(sim_param::channel_rom, rom, c);
    m.set(sim_param::channel_program, programs > 0 ? rng.range(0, programs - 1) : 0, c);
    m.set(131, rng.range(80, 127), c);
    m.set(132, 64, c);
    m.set(133, -1, c);
    m.set(134, 0, c);
    m.set(135, 1, c);
    m.set(137, 1, c);
  }
  return m;
}
