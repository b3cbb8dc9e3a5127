#include "library/Library_Query.h"

#include <algorithm>

#include "library/Library_Entries.h"
#include "model/Glob_Match.h"

namespace {

inline char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The characters the matcher reads as more than themselves.
bool is_plain(char c) {
  switch (c) {
    case '?':
    case '*':
    case '[':
    case '{':
    case '|':
    case ',':
    case '}':
    case '\\':
      return false;
    default:
      return true;
  }
}

// A query of plain characters is "*text*": the name holds the text, in
// either case (names and such queries are printable ASCII, whose letters
// A-Z alone have another case, as for the matcher). Empty when the pattern
// is more than that.
std::string plain_text(const std::string& pattern) {
  if (pattern.size() < 3 || pattern.front() != '*' || pattern.back() != '*') return std::string();
  std::string text;
  for (std::size_t i = 1; i + 1 < pattern.size(); ++i) {
    if (!is_plain(pattern[i])) return std::string();
    text += lower(pattern[i]);
  }
  return text;
}

bool holds(std::string_view name, const std::string& text) {
  if (text.size() > name.size()) return false;
  const std::size_t last = name.size() - text.size();
  for (std::size_t at = 0; at <= last; ++at) {
    std::size_t k = 0;
    while (k < text.size() && lower(name[at + k]) == text[k]) ++k;
    if (k == text.size()) return true;
  }
  return false;
}

}  // namespace

namespace Library_Matching {

bool run(const Library_Entries& entries, const Library_Query& query, std::vector<uint32_t>& rows,
         const std::function<bool()>& stop) {
  rows.clear();
  return run_rows(entries, query, 0, entries.size(), rows, stop);
}

bool run_rows(const Library_Entries& entries, const Library_Query& query, std::size_t first,
              std::size_t end, std::vector<uint32_t>& rows, const std::function<bool()>& stop) {
  const std::string pattern = Glob_Match::browser_pattern(query.text);
  const std::string plain = plain_text(pattern);
  // Whether each distinct set of ROMs is playable, worked out once: 0 not
  // yet known, 1 playable, 2 not.
  std::vector<uint8_t> playable;
  if (query.only_playable) playable.assign(entries.rom_set_count(), 0);
  end = std::min(end, entries.size());
  for (std::size_t row = first; row < end; ++row) {
    if (row % check_every == 0 && row != first && stop && stop()) return false;
    const Library_Entry& e = entries[row];
    if (query.only_favourites && !e.favourite) continue;
    if (query.only_playable) {
      uint8_t& known = playable[e.rom_set().index];
      if (!known) {
        known = 1;
        for (int rom : e.roms())
          if (std::find(query.playable.begin(), query.playable.end(), rom) == query.playable.end())
            known = 2;
      }
      if (known != 1) continue;
    }
    if (!plain.empty()) {
      if (!holds(e.name(), plain)) continue;
    } else if (!pattern.empty()) {
      char name[17];
      const std::string_view v = e.name();
      std::copy(v.begin(), v.end(), name);
      name[v.size()] = 0;
      if (!Glob_Match::match(name, pattern.c_str())) continue;
    }
    rows.push_back(static_cast<uint32_t>(row));
  }
  return true;
}

}  // namespace Library_Matching
