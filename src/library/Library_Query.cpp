#include "library/Library_Query.h"

#include <algorithm>

#include "library/Library_Entries.h"
#include "model/Glob_Match.h"

namespace Library_Matching {

bool run(const Library_Entries& entries, const Library_Query& query, std::vector<uint32_t>& rows,
         const std::function<bool()>& stop) {
  rows.clear();
  const std::string pattern = Glob_Match::browser_pattern(query.text);
  // Whether each distinct set of ROMs is playable, worked out once: 0 not
  // yet known, 1 playable, 2 not.
  std::vector<uint8_t> playable;
  if (query.only_playable) playable.assign(entries.rom_set_count(), 0);
  const std::size_t n = entries.size();
  for (std::size_t row = 0; row < n; ++row) {
    if (row % check_every == 0 && row && stop && stop()) return false;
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
    if (!pattern.empty()) {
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
