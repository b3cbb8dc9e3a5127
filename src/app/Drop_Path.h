#pragma once

#include <string>

// What a file dropped on the main window arrives as: the text the desktop
// pastes, either a path or a URI list ("file:///home/me/Pad%20Warm.syx").
// Only one existing regular file is taken; anything else is refused with a
// status-line text that says why.
namespace Drop_Path {

// Room for the dropped text, terminator included.
constexpr std::size_t buffer_size = 1024;

// path: the file to import when true; error: the status text when false.
bool take(const std::string& dropped, std::string& path, std::string& error);

// "%41" and friends decoded; false for a broken escape or an encoded NUL.
bool percent_decode(const std::string& in, std::string& out);

}  // namespace Drop_Path
