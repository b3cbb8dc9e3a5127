#pragma once

#include "ui/Main_Menu.h"

class Editor_UI;

// The menu bar's actions: each item turns into one call of the core or one
// window of the editor shown.
class Menu_Actions {
 public:
  explicit Menu_Actions(Editor_UI& ui) : ui_(ui) {}

  // A menu item chosen (or the button that stands for it pressed).
  void menu_action(Main_Menu::Item item);

 private:
  void run_channel_command(Main_Menu::Item item);
  void open_address(const char* address);

  Editor_UI& ui_;
};
