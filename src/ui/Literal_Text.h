#pragma once

#include <string>

// The toolkit reads "@" in a label as the start of a symbol ("@->" an arrow)
// and cuts the text there; texts that name files or programs must show as
// they are. Its escape for one "@" is "@@".
namespace Literal_Text {
std::string of(const std::string& text);
}  // namespace Literal_Text
