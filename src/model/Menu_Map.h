#pragma once

#include <string>
#include <vector>

// Where the entries of a value list end up in a toolkit drop-down menu, and
// back. A "/" in an entry's text makes the menu put the entry into a submenu:
// the menu's item array then holds a title item before the submenu's entries
// and an end item after them, so an entry's menu position differs from its
// position in the list. Menu_Map lays the entries out the way the toolkit does
// when they are added one by one to an empty menu (an entry for a submenu that
// already exists goes to the end of that submenu), so that the positions
// recorded here are the positions the choice reports.
class Menu_Map {
 public:
  // submenus false: a "/" is part of the text (the effect type lists).
  explicit Menu_Map(bool submenus = true);

  // Adds one entry for value; returns the entry's position in the list.
  int add(int value, const char* text);
  void clear();

  // Menu position of the entry for value, -1 when no entry has it.
  int menu_position(int value) const;
  // Value of the entry at a menu position; false for a submenu title, a
  // submenu end or a position outside the menu.
  bool value_at(int menu_position, int* value) const;
  // Menu position of the entry at a list position, -1 outside the list.
  int menu_position_of_entry(int list_position) const;

  int entry_count() const { return static_cast<int>(entries_.size()); }
  // Number of items in the menu array: entries, submenu titles and ends.
  int menu_size() const { return static_cast<int>(items_.size()); }

 private:
  struct Entry {
    int value;
    std::string text;
  };
  enum class Item_Kind { entry, title, end };
  struct Item {
    Item_Kind kind;
    int entry;            // list position for entries, -1 otherwise
    std::string submenu;  // title of a submenu for titles and ends
  };

  void relayout();

  bool submenus_;
  std::vector<Entry> entries_;
  std::vector<Item> items_;
  std::vector<int> menu_position_;  // by list position
};
