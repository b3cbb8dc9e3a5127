/*
 * Doubles each "@" so that a label shows it: "a@b" becomes "a@@b".
 */
#include "ui/Literal_Text.h"

namespace Literal_Text {

std::string of(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

}  // namespace Literal_Text
