#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Library_Entries;

// What the library's list shows: a glob query as the name browsers take it
// (made "*query*", case-insensitive, at most 16 characters; see Glob_Match)
// over the name as the device shows it, "Pad:Warm Strings", which holds the
// category in its first three characters; only the entries whose ROMs all
// are in playable (when only_playable is set); only favourites.
struct Library_Query {
  std::string text;
  bool only_playable = false;
  std::vector<int> playable;
  bool only_favourites = false;
};

namespace Library_Matching {

// How often a running query asks whether to go on, in entries.
constexpr std::size_t check_every = 4096;

// The rows (newest first, as Library_Entries counts them) of the entries
// the query lets through, in order. stop is asked every check_every
// entries; when it says yes the query ends there and returns false (rows
// then holds what was found so far).
bool run(const Library_Entries& entries, const Library_Query& query, std::vector<uint32_t>& rows,
         const std::function<bool()>& stop = {});
// The same over the rows from first to before end, appended to rows: a
// part of the whole that a thread of its own works out.
bool run_rows(const Library_Entries& entries, const Library_Query& query, std::size_t first,
              std::size_t end, std::vector<uint32_t>& rows, const std::function<bool()>& stop = {});

}  // namespace Library_Matching
