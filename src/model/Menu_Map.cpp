/*
 * Mirrors the item array of a menu so that values and menu positions can be translated both ways.
 * Each add puts one entry into the item list, with a title and an end item when its submenu is
 * new, and then rebuilds the table from list to menu positions. Added in turn, A, S/x, B and S/y
 * end up at 0, 2, 5 and 3.
 */
#include "model/Menu_Map.h"

#include "model/Value_Lists.h"

Menu_Map::Menu_Map(bool submenus) : submenus_(submenus) {}

void Menu_Map::clear() {
  entries_.clear();
  items_.clear();
  menu_position_.clear();
}

int Menu_Map::add(int value, const char* text) {
  const int position = static_cast<int>(entries_.size());
  entries_.push_back({value, text ? text : ""});
  const Menu_Path path = split_menu_path(entries_.back().text.c_str());
  if (!submenus_ || path.submenu_length == 0) {
    items_.push_back({Item_Kind::entry, position, {}});
  } else {
    const std::string submenu(path.submenu, path.submenu_length);
    // The toolkit looks for the submenu at the top level and appends to it;
    // a new submenu goes to the end of the menu.
    std::size_t i = 0;
    while (i < items_.size() &&
           !(items_[i].kind == Item_Kind::title && items_[i].submenu == submenu))
      ++i;
    if (i == items_.size()) {
      items_.push_back({Item_Kind::title, -1, submenu});
      items_.push_back({Item_Kind::entry, position, {}});
      items_.push_back({Item_Kind::end, -1, submenu});
    } else {
      while (items_[i].kind != Item_Kind::end) ++i;
      // Takes the place of the end item, which moves back by one and still closes the submenu.
      items_.insert(items_.begin() + static_cast<long>(i), {Item_Kind::entry, position, {}});
    }
  }
  // An insertion into a submenu shifts the items behind it, so the recorded positions are rebuilt.
  relayout();
  return position;
}

void Menu_Map::relayout() {
  menu_position_.assign(entries_.size(), -1);
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].kind == Item_Kind::entry) menu_position_[items_[i].entry] = static_cast<int>(i);
}

// With duplicate values the entry added first wins.
int Menu_Map::menu_position(int value) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].value == value) return menu_position_[i];
  return -1;
}

bool Menu_Map::value_at(int menu_position, int* value) const {
  if (menu_position < 0 || menu_position >= menu_size()) return false;
  const Item& item = items_[menu_position];
  if (item.kind != Item_Kind::entry) return false;
  if (value) *value = entries_[item.entry].value;
  return true;
}

int Menu_Map::menu_position_of_entry(int list_position) const {
  if (list_position < 0 || list_position >= entry_count()) return -1;
  return menu_position_[list_position];
}
