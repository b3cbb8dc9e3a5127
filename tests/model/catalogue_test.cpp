/*
 * Checks the fixed tables behind the parameter menus and controls against expected values written
 * out by hand: texts, ranges, kinds, scales and effect defaults. Menus turn a slash in a text into
 * a submenu, so a table index, a menu position and an id are three different numbers, and several
 * tests go from id to position and back. Parameter ids tie the tables together, since an id
 * selects the value list, cord list, effect rule, range and name. No host or process object is set
 * up here, and no test needs another to run first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Effect_Types.h"
#include "model/Filter_Types.h"
#include "model/Menu_Map.h"
#include "model/Param.h"
#include "model/Parameter_Catalogue.h"
#include "model/Patchcord_Lists.h"
#include "model/Value_Lists.h"

namespace {

// The submenu comes as a pointer and a length, so the copy takes exactly that many characters. A
// text without a slash, such as "Pressure", gives an empty string.
std::string submenu_of(const char* text) {
  const Menu_Path p = split_menu_path(text);
  return std::string(p.submenu, p.submenu_length);
}

// ---- Menu layout ------------------------------------------------------------

TEST(Menu_Map, submenus_take_a_title_and_an_end_item) {
  Menu_Map m;
  m.add(10, "Off");
  m.add(20, "A/x");
  m.add(30, "B/y");
  m.add(40, "A/z");  // joins the existing submenu A and pushes B down
  m.add(50, "top");
  // [0] Off, [1] A, [2] x, [3] z, [4] end, [5] B, [6] y, [7] end, [8] top
  EXPECT_EQ(m.menu_size(), 9);
  // Positions hold for the finished menu only. Before value 40 was added, y stood at 5; the new
  // item in submenu A moved it to 6, so a position must not be kept across an add.
  const std::pair<int, int> positions[] = {{10, 0}, {20, 2}, {40, 3}, {30, 6}, {50, 8}};
  for (const auto& [value, position] : positions) EXPECT_EQ(m.menu_position(value), position);
  int value = -1;
  // Titles (1, 5) and end items (4, 7) take up positions but carry no value, and 9 is one past the
  // last of the nine positions.
  for (int not_an_entry : {1, 4, 5, 7, 9, -1}) EXPECT_FALSE(m.value_at(not_an_entry, &value));
  ASSERT_TRUE(m.value_at(3, &value));
  EXPECT_EQ(value, 40);
  // A value that was not added gives -1, which has to be checked before the result is used as a
  // position.
  EXPECT_EQ(m.menu_position(99), -1);
}

TEST(Menu_Map, slash_is_text_when_submenus_are_off) {
  // With submenus on, both texts would fall under a title "DualTap 1" with items 3 and 4, and the
  // title and end item would make the size 4 instead of 2.
  Menu_Map m(false);
  m.add(25, "DualTap 1/3");
  m.add(26, "DualTap 1/4");
  EXPECT_EQ(m.menu_size(), 2);
  EXPECT_EQ(m.menu_position(26), 1);
}

// ---- Filter types -----------------------------------------------------------

TEST(Filter_Types, every_type_round_trips_through_its_menu_position) {
  // The sets catch duplicates: insert reports false when an id or a menu position has turned up
  // before, which would make the way back from position to id ambiguous.
  std::set<int> ids;
  std::set<int> positions;
  for (int i = 0; i < filter_type_count; ++i) {
    const Filter_Type& f = filter_types[i];
    EXPECT_TRUE(ids.insert(f.id).second) << "duplicate id " << f.id;
    // The list position is the plain index in the table, without counting titles or end items.
    EXPECT_EQ(filter_list_position(f.id), i);
    const int position = filter_menu_position(f.id);
    EXPECT_TRUE(positions.insert(position).second) << f.text;
    EXPECT_EQ(filter_id_at_menu_position(position), f.id) << f.text;
    ASSERT_NE(f.description, nullptr);
    EXPECT_GT(std::string(f.description).size(), 5u) << f.text;
  }
  // 51 entries, eight submenus with a title and an end each.
  EXPECT_EQ(filter_menu().menu_size(), 51 + 2 * 8);
  // No filter type has the id 200, so the position lookup answers -1 and the table lookup a null
  // pointer.
  EXPECT_EQ(filter_menu_position(200), -1);
  EXPECT_EQ(find_filter_type(200), nullptr);
}

TEST(Filter_Types, menu_positions_differ_from_list_positions_and_ids) {
  // The id, the list position and the menu position of one type generally differ. The positions 0
  // to 3 come before the first title, so list and menu agree there; from "Lowpass" on, each title
  // and end item passed shifts the menu by one more.
  EXPECT_EQ(filter_menu_position(127), 0);  // "Off"
  EXPECT_EQ(filter_menu_position(163), 3);
  EXPECT_EQ(filter_id_at_menu_position(4), -1);  // the "Lowpass" title
  EXPECT_EQ(filter_menu_position(1), 5);
  EXPECT_EQ(filter_list_position(0), 5);  // sixth in the list ...
  EXPECT_EQ(filter_menu_position(0), 6);  // ... seventh in the menu
  EXPECT_EQ(filter_menu_position(134), 12);
  EXPECT_EQ(filter_id_at_menu_position(13), -1);  // end of "Lowpass"
  // Position 13 closes "Lowpass" and 14 holds the next title, so the first filter of the next
  // submenu stands at 15.
  EXPECT_EQ(filter_menu_position(8), 15);
  // The last position, 66 of 67, is the end item of the last submenu, so the last filter stands at
  // 65.
  EXPECT_EQ(filter_menu_position(161), filter_menu().menu_size() - 2);

  const Filter_Type* classic = find_filter_type(0);
  ASSERT_NE(classic, nullptr);
  EXPECT_STREQ(classic->text, "Lowpass/Classic      4 LPF");
  EXPECT_EQ(submenu_of(classic->text), "Lowpass");
  // The item is everything after the slash, with its inner run of spaces kept.
  EXPECT_STREQ(split_menu_path(classic->text).item, "Classic      4 LPF");
  EXPECT_STREQ(classic->description,
               "4-pole low-pass filter,\nthe standard filter on classic\nanalog synths.\n24 "
               "dB/octave rolloff.");
  EXPECT_STREQ(find_filter_type(127)->description, "Unfiltered sound");
  EXPECT_STREQ(find_filter_type(138)->description,
               "Nasty clipped distortion.\nQ functions as mid-frequency tone\ncontrol.");
  EXPECT_STREQ(find_filter_type(145)->text, "Resonance/ZommPeaks   12 REZ");
  EXPECT_STREQ(find_filter_type(32)->text, "EQ/Swept1>oct   6 EQ+");
}

// ---- Patchcord lists --------------------------------------------------------

TEST(Patchcord_Lists, sizes_unique_entries_and_round_trips) {
  const std::pair<Cord_List, int> lists[] = {{Cord_List::layer_source, 78},
                                             {Cord_List::layer_destination, 68},
                                             {Cord_List::program_source, 31},
                                             {Cord_List::program_destination, 28}};
  for (const auto& [which, size] : lists) {
    const Id_Text_List& list = cord_list(which);
    ASSERT_EQ(list.count, size);
    std::set<int> ids;
    std::set<std::string> texts;  // the menu would merge two equal paths
    for (int i = 0; i < list.count; ++i) {
      const Id_Text& e = list.entries[i];
      EXPECT_TRUE(ids.insert(e.id).second) << e.text;
      EXPECT_TRUE(texts.insert(e.text).second) << e.text;
      // Going from id to position and back must return the same id; two entries merged in the
      // menu, or a position that hits a title, would break it.
      EXPECT_EQ(cord_id_at_menu_position(which, cord_menu_position(which, e.id)), e.id) << e.text;
    }
    // The entry count leaves out titles and end items, unlike the menu size, so it must equal the
    // length of the list.
    EXPECT_EQ(cord_menu(which).entry_count(), size);
    // The id 255 is in none of the four lists.
    EXPECT_EQ(cord_menu_position(which, 255), -1);
    EXPECT_EQ(cord_menu_position(which, 0), 0);  // "Off" comes first in every list
  }
}

TEST(Patchcord_Lists, spot_checks_of_texts_and_submenus) {
  const Id_Text_List& sources = cord_list(Cord_List::layer_source);
  // text_of takes an id, while the entries below are taken by index: the id 26 has nothing to do
  // with entry 26.
  const char* midi_vol = sources.text_of(26);
  ASSERT_NE(midi_vol, nullptr);
  EXPECT_EQ(submenu_of(midi_vol), "MIDI");
  EXPECT_STREQ(split_menu_path(midi_vol).item, "MIDI Vol");
  EXPECT_STREQ(sources.text_of(18), "Pressure");
  EXPECT_EQ(submenu_of(sources.text_of(18)), "");
  // Choices with fewer MIDI controllers use the first 74 entries.
  EXPECT_STREQ(sources.entries[73].text, "MIDI/MIDI L");
  // Index 77 is the last of the 78 entries, so the longer choice adds four entries after index 73.
  EXPECT_STREQ(sources.entries[77].text, "MIDI/MIDI P");

  const Id_Text_List& destinations = cord_list(Cord_List::layer_destination);
  // The 24 attenuator amounts have the consecutive ids 168 to 191, and their numbers are padded to
  // two digits: n = 1 gives id 168 and "C 01".
  for (int n = 1; n <= 24; ++n) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "Attenuator/C %02d Amt", n);
    ASSERT_NE(destinations.text_of(167 + n), nullptr) << n;
    EXPECT_STREQ(destinations.text_of(167 + n), expected);
  }
  // The apostrophe is part of the stored text, so a comparison has to include it.
  EXPECT_STREQ(destinations.text_of(57), "Voice/'Filter Q");

  const Id_Text_List& program_sources = cord_list(Cord_List::program_source);
  EXPECT_STREQ(program_sources.entries[21].text, "MIDI/MIDI M");
  EXPECT_STREQ(program_sources.entries[24].text, "MIDI/MIDI P");
  EXPECT_STREQ(program_sources.text_of(39), "Footswitch/FF FootSw 3");
  EXPECT_STREQ(cord_list(Cord_List::program_destination).entries[8].text, "Effects/FXB Send 4");
  EXPECT_STREQ(cord_list(Cord_List::program_destination).text_of(131), "Preset/Preset Ramp Rt");
}

TEST(Patchcord_Lists, cord_ids_name_their_list) {
  // A cord takes three ids in the order source, destination, amount. Layer cords start at 1921, so
  // 1990 = 1921 + 3 * 23 is the source of cord 24; program cords start at 931, so 965 = 931 + 3 *
  // 11 + 1 is the destination of cord 12.
  const std::pair<int, Cord_List> cords[] = {
      {1921, Cord_List::layer_source},  {1922, Cord_List::layer_destination},
      {1990, Cord_List::layer_source},  {1991, Cord_List::layer_destination},
      {931, Cord_List::program_source}, {965, Cord_List::program_destination},
  };
  for (const auto& [id, list] : cords) {
    Cord_List found;
    ASSERT_TRUE(cord_list_of(id, &found)) << id;
    EXPECT_EQ(found, list) << id;
  }
  // 1923, 1992, 933 and 966 are amounts, which belong to no list; the other four lie just outside
  // the two blocks.
  for (int not_a_cord : {1923, 1992, 933, 966, 930, 967, 1920, 1993})
    EXPECT_FALSE(cord_list_of(not_a_cord, nullptr)) << not_a_cord;
}

// ---- Value lists ------------------------------------------------------------

TEST(Value_Lists, sizes_and_ends) {
  struct Expect {
    const Text_List& list;
    int first;
    int count;
    const char* first_text;
    const char* last_text;
  };
  // The first value need not be 0. The LFO shapes start at -1, so with 17 entries the last value
  // is -1 + 17 - 1 = 15.
  const Expect lists[] = {
      {lfo_shapes, -1, 17, "Random", "Hemi-quaver"},
      {solo_modes, 0, 9, "off", "fingered glide"},
      {assign_groups, 0, 24, "poly all", "mono I"},
      {keyboard_tunings, 0, 12, "Equal Temperament", "Repeating Octave"},
      {note_values, 0, 25, "8/1   octal whole", "1/32  32nd"},
      {effect_a_types, 1, 44, "Room 1", "DelayVerb 9"},
      {effect_b_types, 1, 32, "Chorus 1", "DistortedDouble"},
      {velocity_curves, 0, 14, "linear", "extreme expansion"},
      {superbeats_modes, 0, 4, "Off", "Master"},
      {arp_midi_transmit_modes, 0, 4, "Off", "Both"},
      {midi_modes, 0, 3, "Omni", "Multi"},
  };
  for (const Expect& e : lists) {
    EXPECT_EQ(e.list.count, e.count) << e.first_text;
    EXPECT_STREQ(e.list.text_of(e.first), e.first_text);
    EXPECT_STREQ(e.list.text_of(e.first + e.count - 1), e.last_text);
    // One step outside either end must give a null pointer instead of a neighbouring text.
    EXPECT_EQ(e.list.text_of(e.first - 1), nullptr);
    EXPECT_EQ(e.list.text_of(e.first + e.count), nullptr);
  }
  // As this list starts at -1, the value 0 names its second entry.
  EXPECT_STREQ(lfo_shapes.text_of(0), "Triangle");
  EXPECT_STREQ(note_values.text_of(15), "1/4   quarter");
  EXPECT_STREQ(effect_b_types.text_of(8), "Flange 1");
  EXPECT_STREQ(effect_b_types.text_of(18), "Delay");
  EXPECT_STREQ(effect_b_types.text_of(25), "DualTap 1/3");
}

TEST(Value_Lists, names_of_parameter_values) {
  struct Case {
    int id;
    int value;
    const char* text;  // nullptr: no name
  };
  // The program effect types name 0 as the master setting, although the type lists start at 1; the
  // master types 513 and 520 use the same lists, and 513 has no name for 0. A filter value is
  // looked up by id, so 127 is "Off" and 3, which is no filter id, has no name. Cord sources and
  // destinations take their texts from the cord lists, but the amounts 1926 and 1154's decay are
  // plain numbers without names.
  const Case cases[] = {
      {1153, 0, "Master A"},
      {1160, 0, "Master B"},
      {1153, 44, "DelayVerb 9"},
      {1153, 45, nullptr},
      {1160, 32, "DistortedDouble"},
      {1666, -1, "Random"},
      {1671, 15, "Hemi-quaver"},
      {1666, 16, nullptr},
      {1537, 127, "Off"},
      {1537, 3, nullptr},
      {1437, 8, "fingered glide"},
      {1438, 23, "mono I"},
      {923, 5, "Valloti"},
      {930, -1, "Half"},
      {1041, 2, "1/4x"},
      {1036, 2, "No-Pre"},
      {1026, 7, "Pattern"},
      {1412, 3, "4"},
      {1924, 26, "MIDI/MIDI Vol"},
      {1925, 56, "Voice/Filter Freq."},
      {934, 160, "DC"},
      {935, 96, "Arpeggiator/Arp Resolution"},
      {1926, 26, nullptr},
      {1154, 3, nullptr},
      {513, 0, nullptr},
      {513, 1, "Room 1"},
      {520, 32, "DistortedDouble"},
      {265, 13, "extreme expansion"},
      {658, 3, "Both"},
      {385, 2, "Multi"},
  };
  for (const Case& c : cases) {
    const char* text = param_value_text(c.id, c.value);
    if (!c.text)
      EXPECT_EQ(text, nullptr) << c.id << " " << c.value;
    else
      EXPECT_STREQ(text, c.text) << c.id << " " << c.value;
  }
}

// ---- Effects ----------------------------------------------------------------

TEST(Effect_Types, defaults_of_a_type) {
  struct Case {
    Effect effect;
    int type;
    std::vector<int> values;
  };
  // Effect A has two dependent values and effect B three. Type 0 and types outside the list, such
  // as 45 for A or -5 for B, give zeros instead of leaving the values alone.
  const Case cases[] = {
      {Effect::a, 28, {0, 0}},     {Effect::a, 37, {60, 8}},     {Effect::a, 1, {40, 96}},
      {Effect::a, 44, {56, 32}},   {Effect::a, 0, {0, 0}},       {Effect::a, 45, {0, 0}},
      {Effect::b, 8, {88, 3, 0}},  {Effect::b, 18, {32, 0, 50}}, {Effect::b, 26, {32, 0, 100}},
      {Effect::b, 27, {0, 70, 0}}, {Effect::b, 31, {20, 4, 0}},  {Effect::b, 32, {0, 0, 0}},
      {Effect::b, 0, {0, 0, 0}},   {Effect::b, -5, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The slots start at -1, so a slot that is counted in the result but was not written shows up
    // in the comparison.
    int values[max_effect_dependents] = {-1, -1, -1};
    const int n = effect_defaults(c.effect, c.type, values);
    EXPECT_EQ(std::vector<int>(values, values + n), c.values) << "type " << c.type;
  }
}

// Keeps the calls in the order they came, so comparing the vectors checks the order of the writes
// as well as their content.
struct Recording_Setter : Param_Setter {
  std::vector<std::pair<int, int>> calls;
  void set(int id, int value) override { calls.emplace_back(id, value); }
};

TEST(Effect_Types, applying_defaults_writes_the_dependents_of_program_and_master_types) {
  using Calls = std::vector<std::pair<int, int>>;
  struct Case {
    int type_id;
    int type;
    Calls calls;
  };
  // The dependents follow directly after the type's id: 1160 writes 1161 to 1163. Type 0 still
  // writes, setting all three to zero, whereas an id that is not a type writes nothing and returns
  // 0.
  const Case cases[] = {
      {1153, 37, {{1154, 60}, {1155, 8}}},
      {1160, 8, {{1161, 88}, {1162, 3}, {1163, 0}}},
      {513, 28, {{514, 0}, {515, 0}}},
      {520, 18, {{521, 32}, {522, 0}, {523, 50}}},
      {1160, 0, {{1161, 0}, {1162, 0}, {1163, 0}}},
      {1154, 5, {}},  // not a type parameter
  };
  for (const Case& c : cases) {
    Recording_Setter setter;
    EXPECT_EQ(apply_effect_defaults(c.type_id, c.type, setter), static_cast<int>(c.calls.size()));
    EXPECT_EQ(setter.calls, c.calls) << c.type_id;
  }
}

TEST(Effect_Types, controls_bind_to_program_or_master_ids) {
  std::set<int> program_ids;
  std::set<int> master_ids;
  for (const Effect_Binding& b : effect_bindings) {
    program_ids.insert(b.program_id);
    master_ids.insert(b.master_id);
    EXPECT_EQ(b.master_id, b.program_id - 640) << b.role;  // the two blocks share one layout
    EXPECT_EQ(program_effect_id(b.master_id), b.program_id);
    // The second argument picks the side: -1 binds the control to the master id, while 4 keeps the
    // program id.
    EXPECT_EQ(bound_effect_id(b.program_id, -1), b.master_id);
    EXPECT_EQ(bound_effect_id(b.program_id, 4), b.program_id);
  }
  // Sixteen different ids between 1153 and 1168 leave no gap, so with the fixed distance of 640
  // the master ids fill 513 to 528.
  EXPECT_EQ(program_ids.size(), 16u);
  EXPECT_EQ(*program_ids.begin(), 1153);
  EXPECT_EQ(*program_ids.rbegin(), 1168);
  EXPECT_EQ(*master_ids.begin(), 513);
  // Both ids are one past the end of their block, and 0 is the answer for an id without a twin.
  EXPECT_EQ(master_effect_id(1169), 0);
  EXPECT_EQ(program_effect_id(529), 0);

  // With -1 as the first argument the section is active although the second is 5; otherwise these
  // cases need both arguments to be equal.
  EXPECT_TRUE(effects_section_active(-1, 5));
  EXPECT_TRUE(effects_section_active(3, 3));
  EXPECT_FALSE(effects_section_active(3, 4));
}

TEST(Effect_Types, which_knobs_a_type_uses) {
  struct Case {
    int id;
    int type;
    bool active;
  };
  // With type 0 the type selectors 1153 and 1160 stay active and the tested knobs do not. The rule
  // for 1163 is checked at both edges: off at 17, on at 18 and 26, off at 27. Master ids follow
  // the same rule as their twins, so 522 behaves like 1162 and 523 like 1163.
  const Case cases[] = {
      {1153, 0, true},   {1154, 0, false},  {1156, 0, false},  {1167, 0, false},  {1154, 1, true},
      {1161, 0, false},  {1168, 0, false},  {1160, 0, true},   {1162, 6, false},  {1162, 7, false},
      {1162, 18, false}, {1162, 21, false}, {1162, 22, true},  {1162, 25, false}, {1162, 26, false},
      {1162, 27, true},  {1162, 28, false}, {1162, 29, false}, {1162, 32, false}, {1162, 8, true},
      {522, 6, false},   {1163, 17, false}, {1163, 18, true},  {1163, 26, true},  {1163, 27, false},
      {523, 20, true},   {523, 1, false},   {1161, 6, true},   {1164, 6, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(effect_control_active(c.id, c.type), c.active) << c.id << " type " << c.type;
}

// ---- Parameters -------------------------------------------------------------

// Every id of a program dump has exactly one entry; the gaps between the
// blocks have none.
TEST(Parameter_Catalogue, covers_every_program_and_layer_id_once) {
  const std::pair<int, int> blocks[] = {{899, 970},   {1025, 1043}, {1153, 1168},
                                        {1281, 1300}, {1409, 1439}, {1537, 1539},
                                        {1665, 1674}, {1793, 1834}, {1921, 1992}};
  std::set<int> known;
  for (const auto& [first, last] : blocks)
    for (int id = first; id <= last; ++id) known.insert(id);
  // The scan starts below the first block and ends beyond the last, so stray entries in the gaps
  // and just outside the blocks are found too.
  for (int id = 800; id < 2100; ++id) {
    int entries = 0;
    for (int i = 0; i < param_catalogue_size; ++i) {
      const Param_Info& p = param_catalogue[i];
      // An entry covers the ids from first to last in steps of its stride: one starting at 1921
      // with stride 3 would take 1921 and 1924 but not 1922. The stride must not be 0, even for a
      // single id, because it is a divisor here.
      if (id >= p.first && id <= p.last && (id - p.first) % p.stride == 0) ++entries;
    }
    EXPECT_EQ(entries, known.count(id) ? 1 : 0) << "id " << id;
  }
}

TEST(Parameter_Catalogue, labels_kinds_and_ranges) {
  struct Case {
    int id;
    const char* label;
    Param_Kind kind;
    int min;
    int max;
  };
  // Ranges of choices have to fit their value lists: 1666 runs from -1 to 15 like the LFO shapes,
  // and 1160 from 0 to 32 because 0 stands for the master setting. Envelope levels differ by
  // envelope: 1795 starts at 0, but 1808, the same stage 13 ids later in the filter envelope, goes
  // down to -100.
  const Case cases[] = {
      {915, "A", Param_Kind::slider, -1, 127},
      {927, "L", Param_Kind::slider, -1, 127},
      {923, "Keyboard Tuning", Param_Kind::choice, 0, 11},
      {930, "Tempo Offset", Param_Kind::radio_group, -1, 1},
      {1041, "Pattern Speed", Param_Kind::radio_group, -2, 2},
      {1043, "Post D", Param_Kind::knob, 0, 19},
      {1154, "Decay", Param_Kind::knob, 0, 90},
      {1156, "B >> A", Param_Kind::knob, 0, 127},
      {1163, "Delay", Param_Kind::knob, -12, 127},
      {1160, "", Param_Kind::choice, 0, 32},
      {1282, "Volume", Param_Kind::knob, -96, 10},
      {1293, "Transpose", Param_Kind::knob, -127, 127},
      {1294, "Delay", Param_Kind::knob, -25, 127},
      {1410, "dB", Param_Kind::slider, -96, 10},
      {1425, "Coarse", Param_Kind::knob, -36, 36},
      {1431, "Bend R.", Param_Kind::knob, -1, 12},
      {1537, "", Param_Kind::choice, 0, 163},
      {1538, "Freq.", Param_Kind::knob, 0, 255},
      {1666, "LFO Shape", Param_Kind::choice, -1, 15},
      {1673, "Variation", Param_Kind::knob, 0, 100},
      {1795, "", Param_Kind::envelope, 0, 100},
      {1808, "", Param_Kind::envelope, -100, 100},
      {1833, "", Param_Kind::envelope, 0, 1},
      {933, "", Param_Kind::value_output, -100, 100},
      {1992, "", Param_Kind::value_output, -100, 100},
  };
  for (const Case& c : cases) {
    const Param_Info* p = find_param(c.id);
    // The checks below read through the pointer, so an id without an entry has to end the test
    // here.
    ASSERT_NE(p, nullptr) << c.id;
    EXPECT_STREQ(p->label, c.label) << c.id;
    EXPECT_EQ(p->kind, c.kind) << c.id;
    int min = 0, max = 0;
    ASSERT_TRUE(param_range(c.id, &min, &max)) << c.id;
    EXPECT_EQ(min, c.min) << c.id;
    EXPECT_EQ(max, c.max) << c.id;
  }
  // Parameters without a control of their own are kept as received.
  for (int id : {902, 967, 970, 1434, 1832}) EXPECT_EQ(find_param(id)->kind, Param_Kind::none);
  // Numbers of name lists have no range of their own.
  for (int id : {928, 929, 1027, 1042, 1281, 1299, 1409, 1439, 1921, 1922, 931})
    EXPECT_FALSE(param_range(id, nullptr, nullptr)) << id;
  // 1922 is the destination of the first layer cord, and 964 = 931 + 3 * 11 the source of the last
  // program cord.
  EXPECT_EQ(find_param(1922)->kind, Param_Kind::cord_destination);
  EXPECT_EQ(find_param(964)->kind, Param_Kind::program_cord_source);
  // The "Sync" toggles show pressed for 0.
  for (int id : {1033, 1669, 1674}) EXPECT_TRUE(find_param(id)->pressed_at_zero) << id;
  for (int id : {1025, 1037, 1430}) EXPECT_FALSE(find_param(id)->pressed_at_zero) << id;
}

TEST(Parameter_Catalogue, names_of_blocks_and_envelope_stages) {
  // Cord names come from the distance to the first cord id: 1926 - 1921 = 5, which is one whole
  // cord and a remainder of 2, hence the amount of cord 2. An id outside the catalogue gives an
  // empty name.
  EXPECT_EQ(param_name(905), "Name character 3");
  EXPECT_EQ(param_name(964), "Program cord 12 source");
  EXPECT_EQ(param_name(1926), "Cord 2 amount");
  EXPECT_EQ(param_name(1990), "Cord 24 source");
  EXPECT_EQ(param_name(1167), "Effect A send 4");
  EXPECT_EQ(param_name(2000), "");
  // Mode, then (rate, level) pairs: the volume envelope's rates are at even
  // ids, the filter envelope's at odd ones.
  const char* envelopes[] = {"Volume envelope", "Filter envelope", "Auxiliary envelope"};
  const char* stages[] = {"attack 1", "decay 1", "release 1", "attack 2", "decay 2", "release 2"};
  // An envelope takes 13 ids, one mode and six pairs. For e = 1 and i = 2 the rate of the filter
  // envelope's release 1 is 1794 + 13 + 4 = 1811 and its level 1812. As 13 is odd, the parity of
  // an id alone does not tell a rate from a level.
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(param_name(1793 + 13 * e), std::string(envelopes[e]) + " mode");
    for (int i = 0; i < 6; ++i) {
      const std::string stage = std::string(envelopes[e]) + " " + stages[i];
      EXPECT_EQ(param_name(1794 + 13 * e + 2 * i), stage + " rate");
      EXPECT_EQ(param_name(1795 + 13 * e + 2 * i), stage + " level");
    }
  }
}

// The full names of the parameters whose controls carry abbreviated labels;
// a master effect is named as its program twin, so re-binding the effects
// section keeps one name; a label that says it all has none.
TEST(Parameter_Catalogue, full_names_of_abbreviated_labels) {
  // The damping of effect A has one name for both ids, while the master arpeggiator pre-delay and
  // bend range are told apart by a leading "Master". The id 0, which is no parameter, gives a null
  // pointer just like a label that needs no longer name.
  const struct {
    int id;
    const char* full;  // nullptr: the label needs none
  } cases[] = {
      {Param::sample_delay, "Sample start delay"},
      {Param::glide_curve, "Glide curve"},
      {Param::chorus_width, "Chorus width"},
      {Param::bend_range, "Pitch bend range"},
      {Param::arp_pre_delay, "Arpeggiator pre-delay"},
      {Param::master_arp_pre_delay, "Master arpeggiator pre-delay"},
      {Param::master_bend_range, "Master pitch bend range"},
      {Param::fx_a_damping, "Effect A high-frequency damping"},
      {Param::master_fx_a_damping, "Effect A high-frequency damping"},
      {Param::master_fx_b_lfo_rate, "Effect B LFO rate"},
      {Param::layer_volume, "Layer volume"},
      {Param::chorus, nullptr},
      {Param::fine_tune, nullptr},
      {Param::layer_cord_first, nullptr},
      {0, nullptr},
  };
  for (const auto& c : cases) {
    const char* full = param_full_name(c.id);
    if (!c.full)
      EXPECT_EQ(full, nullptr) << c.id;
    else
      EXPECT_STREQ(full, c.full) << c.id;
  }
}

// The scale marks of the knobs, multisetup settings included; every other
// knob has twelve intervals.
TEST(Parameter_Catalogue, knob_scales) {
  // Effect twins 640 apart must have the same scale, or the marks would change when the section is
  // bound again: 514 and 1154 both have 9, 523 and 1163 both 14. Ids without a scale of their own,
  // even unknown ones such as 0 and 2000, get 12.
  const std::pair<int, int> cases[] = {
      {259, 4},   {514, 9},   {1154, 9},  {517, 10},  {519, 10},  {523, 14},  {1163, 14},
      {524, 10},  {528, 10},  {646, 10},  {1030, 10}, {1159, 10}, {1168, 10}, {1673, 10},
      {644, 19},  {661, 19},  {1028, 19}, {1043, 19}, {647, 15},  {1032, 15}, {650, 19},
      {1035, 19}, {1284, 24}, {1293, 24}, {1538, 24}, {1285, 16}, {1436, 16}, {1670, 16},
      {1672, 16}, {1425, 6},  {1428, 10}, {1431, 13}, {1433, 8},  {1411, 12}, {516, 12},
      {645, 12},  {1156, 12}, {1426, 12}, {0, 12},    {2000, 12},
  };
  for (const auto& [id, ticks] : cases) EXPECT_EQ(param_ticks(id), ticks) << id;
}

TEST(Parameter_Catalogue, levels_by_id) {
  // Mostly the edges of the ranges are tested: 898 is still outside and 899 the first program id,
  // 1992 the last layer id and 1993 outside again. A negative id is accepted and counts as other.
  const std::pair<int, Param_Level> cases[] = {
      {131, Param_Level::multisetup}, {898, Param_Level::other},  {899, Param_Level::program},
      {1300, Param_Level::program},   {1409, Param_Level::layer}, {1992, Param_Level::layer},
      {1993, Param_Level::other},     {-1, Param_Level::other},
  };
  for (const auto& [id, level] : cases) EXPECT_EQ(param_level(id), level) << id;
}

}  // namespace
