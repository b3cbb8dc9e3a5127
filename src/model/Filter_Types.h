#pragma once

#include "model/Menu_Map.h"

// The layer filter types (parameter 1537) in menu order. The type id is the
// parameter value; it differs from the position in the list, and because
// most entries live in submenus the menu position differs from both.
struct Filter_Type {
  int id;
  const char* text;         // menu text, "Submenu/Item" for entries of a submenu
  const char* description;  // shown as the filter choice's tooltip
};

constexpr int filter_type_count = 51;
extern const Filter_Type filter_types[filter_type_count];

// The type that means "no filter"; it also switches the frequency and Q
// controls of the layer off.
constexpr int filter_off = 127;

// The entry of a type id, or nullptr for an id not in the list.
const Filter_Type* find_filter_type(int id);
// Position of a type id in the list, -1 when unknown.
int filter_list_position(int id);
// Menu position of a type id in a choice filled with the whole list in order,
// -1 when unknown.
int filter_menu_position(int id);
// The type id at a menu position, -1 for a submenu title or end or a
// position outside the menu.
int filter_id_at_menu_position(int menu_position);
// The layout of the whole list in a choice.
const Menu_Map& filter_menu();
