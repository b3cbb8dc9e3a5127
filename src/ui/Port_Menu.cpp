/*
 * Puts a backslash before "/", "\" and "_" in menu items and doubles "&" in both texts, so "A/B &
 * C" becomes the item "A\/B && C".
 */
#include "ui/Port_Menu.h"

namespace Port_Menu {

std::string item_text(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '_') out += '\\';
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

std::string label_text(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

}  // namespace Port_Menu
