#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What files dropped on the main window arrive as: the text the desktop
// pastes, either a path or a URI list ("file:///home/me/Pad%20Warm.syx"), a
// line each. Only existing local files and folders are taken; anything else
// refuses the whole drop with a status-line text that says why.
namespace Drop_Path {

// Room for one dropped path, terminator included.
constexpr std::size_t buffer_size = 1024;
// Room for the whole dropped text: a few hundred files of a folder.
constexpr std::size_t list_size = 64 * 1024;

// paths: the files and folders dropped, in order, when true; error: the
// status text when false.
bool take(const std::string& dropped, std::vector<std::string>& paths, std::string& error);

// "%41" and friends decoded; false for a broken escape or an encoded NUL.
bool percent_decode(const std::string& in, std::string& out);

}  // namespace Drop_Path
