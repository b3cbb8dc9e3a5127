#pragma once

#include <string>

// The name browsers' search rules without the toolkit, so that the program
// library filters the same way in the core: the query becomes "*query*"
// (16 characters of it at most, anything outside printable ASCII turned into
// "?"), matched case-insensitively with "*", "?", "[set]", "[^set]",
// "[!set]", "{X|Y|Z}", "{X,Y,Z}" and "\x" exactly as the toolkit's file name
// matcher does it (whose sets, unlike single characters, compare case
// exactly).
namespace Glob_Match {

constexpr std::size_t longest_query = 16;

// "*query*" from what was typed; "" when the query is empty (everything
// matches).
std::string browser_pattern(const std::string& query);
// True when the whole text matches the pattern.
bool match(const char* text, const char* pattern);

}  // namespace Glob_Match
