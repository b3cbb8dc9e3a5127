#pragma once

#include <string>

// The query language of the name browsers and the program library, without
// the toolkit, so that both show the same lines: what was typed becomes
// "*query*" (16 characters of it at most; a character outside printable
// ASCII, a multi-byte one too, turns into one "?"), matched
// case-insensitively with "*", "?", "[set]", "[^set]", "[!set]",
// "{X|Y|Z}", "{X,Y,Z}" and "\x" as the toolkit's file name matcher reads
// them (whose sets, unlike single characters, compare case exactly). Unlike
// the toolkit's, it never reads past the end of a pattern whose set is not
// closed, and no pattern takes it exponential time.
namespace Glob_Match {

constexpr std::size_t longest_query = 16;

// "*query*" from what was typed; "" when the query is empty (everything
// matches).
std::string browser_pattern(const std::string& query);
// True when the whole text matches the pattern.
bool match(const char* text, const char* pattern);

}  // namespace Glob_Match
