#pragma once

// Lists of names for parameter values whose values are consecutive numbers:
// the entry at position i names the value first_value + i.

struct Text_List {
  const char* const* texts;
  int count;
  int first_value;

  // The name of a value, or nullptr when the list has no entry for it.
  const char* text_of(int value) const;
  int last_value() const { return first_value + count - 1; }
};

// Names of a parameter whose values are sparse ids: the filter types and the
// four patchcord lists. A "/" in a text puts the entry into a submenu named by
// the text before it.
struct Id_Text {
  int id;
  const char* text;
};

struct Id_Text_List {
  const Id_Text* entries;
  int count;

  // Position of an id in the list, -1 when it is not there.
  int position_of(int id) const;
  // The text of an id, or nullptr.
  const char* text_of(int id) const;
};

// The 25 tempo-based note values, from "8/1   octal whole" to "1/32  32nd".
// Which parameter value shows which name depends on the parameter (see
// Formatted_Value).
extern const Text_List note_values;
// LFO shapes (1666, 1671), values -1 ("Random") to 15 ("Hemi-quaver").
extern const Text_List lfo_shapes;
// Solo mode (1437), values 0-8.
extern const Text_List solo_modes;
// Assign group (1438), values 0-23.
extern const Text_List assign_groups;
// Keyboard tuning (923), values 0-11.
extern const Text_List keyboard_tunings;
// Effect A types 1-44 and effect B types 1-32. The program's type lists add
// "Master A"/"Master B" for value 0 in front of them (see Effect_Types).
extern const Text_List effect_a_types;
extern const Text_List effect_b_types;

// Lists of the multisetup's settings.
// "Velocity Curve" (265), values 0-13.
extern const Text_List velocity_curves;
// SuperBEATS "Mode" (271), values 0-3.
extern const Text_List superbeats_modes;
// "MIDI Transmit" and "MIDI Song Start" of the master arpeggiator (657, 658), values 0-3.
extern const Text_List arp_midi_transmit_modes;
// "MIDI Mode" (385), values 0-2.
extern const Text_List midi_modes;

// The two halves of a list text: the submenu name before the first "/" (empty
// when there is none) and the item text after it (the whole text when there
// is no submenu).
struct Menu_Path {
  const char* submenu;  // start of the text
  int submenu_length;   // 0 when the entry is not in a submenu
  const char* item;
};
Menu_Path split_menu_path(const char* text);
