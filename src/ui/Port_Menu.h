#pragma once

#include <string>

// Port names as menu items and button labels: the toolkit reads "/" as a
// submenu, "\" and a leading "_" as markers, and "&" as a shortcut mark in
// both, so these characters are quoted.
namespace Port_Menu {
std::string item_text(const std::string& name);
std::string label_text(const std::string& name);
}  // namespace Port_Menu
