#pragma once

#include "model/Menu_Map.h"
#include "model/Value_Lists.h"

// The sources and destinations a patchcord can connect, as (id, text) lists in
// menu order. Layer cords are 1921 + 3n (source) and 1922 + 3n (destination),
// program cords 931 + 3n and 932 + 3n.
enum class Cord_List { layer_source, layer_destination, program_source, program_destination };

constexpr int layer_source_count = 78;
constexpr int layer_destination_count = 68;
constexpr int program_source_count = 31;
constexpr int program_destination_count = 28;

// The whole list.
const Id_Text_List& cord_list(Cord_List which);
// The list a cord parameter id takes its values from; false for an id that is
// not a cord source or destination.
bool cord_list_of(int id, Cord_List* which);
// Menu layout of a choice filled with the whole list in order. Choices that
// use only part of a list (fewer MIDI controllers, smaller models) lay out
// their own Menu_Map from the entries they add.
const Menu_Map& cord_menu(Cord_List which);
// Id ↔ menu position in the full-list layout; -1 when absent (a value that is
// not in the list leaves the choice unchanged).
int cord_menu_position(Cord_List which, int id);
int cord_id_at_menu_position(Cord_List which, int menu_position);
