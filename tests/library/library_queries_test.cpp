// The library's entries as a quarter of a million programs need them: the
// queries worked out in the background give exactly what a plain filter
// over the same entries gives, the newest query wins, and a snapshot stays
// as it was while the library changes.

#include "library/Library_Queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "library/Library_Entries.h"
#include "model/Glob_Match.h"

namespace {

// Names as the device shows them, with the characters queries trip over.
constexpr const char* name_parts[] = {
    "Pad:Warm Strings",
    "Bas:Pad Bass",
    "Str:Slow Str",
    "Syn:Tilde~Lead",
    "Led:{*}Brace",
    "Drm:a*a*a*a*b",
    "Ld :Short",
    "Org:Aaaaaaaaaa",
    "Pad:[a-m]",
    "Bel:Comma,Pipe|",
    "Kys:E_Piano_",
    "Sfx:\\Back",
    "Pad:",
    "A",
    "Syn:Ab}Cd",
};

const std::vector<std::vector<int>> rom_choices = {{}, {4}, {4, 9}, {9}, {2, 4, 9}, {2}};

// n entries, ids 1..n: names from the parts above with a number to make
// them differ, ROM sets, dates and places taking turns, every seventh a
// favourite.
void fill(Library_Entries& entries, int n) {
  for (int i = 1; i <= n; ++i) {
    std::string name = name_parts[i % (sizeof name_parts / sizeof name_parts[0])];
    if (name.size() < 13) name += " " + std::to_string(i % 1000);
    Library_Entries::Fields f;
    f.id = i;
    f.name = name;
    f.roms = rom_choices[static_cast<std::size_t>(i) % rom_choices.size()];
    f.favourite = i % 7 == 0;
    const std::string added = "2026-12-" + std::to_string(10 + i % 3) + " 10:00";
    const std::string from = "/banks/bank" + std::to_string(i / 500) + ".syx";
    f.added = added;
    f.first_from = from;
    f.source_count = 1 + i % 2;
    entries.add(f);
  }
}

// What the list showed before the entries were kept in chunks: every entry
// looked at in turn.
std::vector<uint32_t> plain_filter(const Library_Entries& entries, const Library_Query& q) {
  std::vector<uint32_t> rows;
  const std::string pattern = Glob_Match::browser_pattern(q.text);
  for (std::size_t row = 0; row < entries.size(); ++row) {
    const Library_Entry& e = entries[row];
    if (q.only_favourites && !e.favourite) continue;
    if (q.only_playable) {
      bool playable = true;
      for (int rom : e.roms())
        if (std::find(q.playable.begin(), q.playable.end(), rom) == q.playable.end())
          playable = false;
      if (!playable) continue;
    }
    if (!pattern.empty() && !Glob_Match::match(std::string(e.name()).c_str(), pattern.c_str()))
      continue;
    rows.push_back(static_cast<uint32_t>(row));
  }
  return rows;
}

struct Query_Case {
  const char* text;
  bool playable;
  bool favourites;
};

const Query_Case query_cases[] = {
    {"", false, false},
    {"", true, false},
    {"", false, true},
    {"s", false, false},
    {"STR", false, false},
    {"pad:", true, false},
    {"[a-m]*{pad,bass}?", true, false},
    {"{*{*{*{*{*{*{*~", false, false},  // nested lists of stars
    {"*a*a*a*a*b", false, false},
    {"a*a*a*a*a*a*a*a*", false, true},
    {"\xC3\xA4rger", false, false},  // multi-byte characters become "?"
    {"\xE6\x97\xA5\xE6\x9C\xAC", false, false},
    {"{*}", false, false},
    {"a}b", false, false},
    {"\\*", false, false},
    {"[^a]x", false, false},
    {"comma,pipe|", false, false},
    {"[a-", false, false},                   // a set that is not closed
    {"0123456789abcdefghij", false, false},  // longer than a query is taken
    {"?", true, true},
};

Library_Query query_of(const Query_Case& c) {
  Library_Query q;
  q.text = c.text;
  q.only_playable = c.playable;
  q.playable = {0, 4, 9};
  q.only_favourites = c.favourites;
  return q;
}

}  // namespace

TEST(Library_Queries, GiveWhatAPlainFilterGives) {
  Library_Entries entries;
  // More than two chunks, the last one part full.
  fill(entries, 9500);
  const auto snapshot = entries.snapshot();
  for (const Query_Case& c : query_cases) {
    SCOPED_TRACE(std::string("query \"") + c.text + "\" playable " + std::to_string(c.playable) +
                 " favourites " + std::to_string(c.favourites));
    const Library_Query q = query_of(c);
    std::vector<uint32_t> rows;
    EXPECT_TRUE(Library_Matching::run(*snapshot, q, rows));
    const std::vector<uint32_t> expected = plain_filter(*snapshot, q);
    EXPECT_EQ(rows, expected);
  }
  // The table reaches both ends: queries that show everything and ones
  // that show nothing, and the nested stars find the one name they match.
  Library_Query nested = query_of(query_cases[7]);
  std::vector<uint32_t> rows;
  Library_Matching::run(*snapshot, nested, rows);
  ASSERT_FALSE(rows.empty());
  for (uint32_t row : rows) EXPECT_NE((*snapshot)[row].name().find('~'), std::string_view::npos);
  Library_Matching::run(*snapshot, query_of(query_cases[0]), rows);
  EXPECT_EQ(rows.size(), snapshot->size());
}

TEST(Library_Queries, TheWorkerThreadGivesTheSameRows) {
  Library_Entries entries;
  // Enough to be read in parts by several threads, where there are cores.
  fill(entries, 70000);
  std::mutex m;
  std::condition_variable ready;
  int results = 0;
  Library_Queries queries;
  queries.on_result([&] {
    std::lock_guard<std::mutex> lock(m);
    ++results;
    ready.notify_all();
  });
  for (const Query_Case& c : {query_cases[3], query_cases[6], query_cases[7]}) {
    SCOPED_TRACE(c.text);
    const int before = results;
    const uint64_t ticket = queries.submit(entries.snapshot(), query_of(c));
    {
      std::unique_lock<std::mutex> lock(m);
      ready.wait(lock, [&] { return results > before; });
    }
    Library_Queries::Result r;
    ASSERT_TRUE(queries.take_result(r));
    EXPECT_EQ(r.ticket, ticket);
    EXPECT_EQ(r.rows, plain_filter(*r.entries, query_of(c)));
    EXPECT_FALSE(queries.take_result(r)) << "a result is taken once";
  }
}

TEST(Library_Queries, ANewerQueryOvertakesARunningOne) {
  Library_Entries entries;
  fill(entries, 5 * static_cast<int>(Library_Matching::check_every));
  Library_Queries queries(Library_Queries::Mode::manual);
  int checks = 0;
  uint64_t newer = 0;
  const Library_Query second = query_of(query_cases[4]);
  // At the first check of the first query, the user types again.
  queries.on_check([&] {
    if (++checks == 1) newer = queries.submit(entries.snapshot(), second);
  });
  const uint64_t older = queries.submit(entries.snapshot(), query_of(query_cases[7]));
  EXPECT_TRUE(queries.busy());
  queries.run_pending();
  EXPECT_FALSE(queries.busy());
  ASSERT_GT(newer, older);
  // The older query stopped at its first check; the newer one ran through
  // (its checks come after).
  EXPECT_EQ(checks, 1 + static_cast<int>((entries.size() - 1) / Library_Matching::check_every));
  Library_Queries::Result r;
  ASSERT_TRUE(queries.take_result(r));
  EXPECT_EQ(r.ticket, newer);
  EXPECT_EQ(r.ticket, queries.latest_ticket());
  EXPECT_EQ(r.rows, plain_filter(entries, second));
  EXPECT_FALSE(queries.take_result(r)) << "the overtaken query gives no result";
}

TEST(Library_Queries, OnlyTheNewestFinishedResultIsTaken) {
  Library_Entries entries;
  fill(entries, 300);
  Library_Queries queries(Library_Queries::Mode::manual);
  queries.submit(entries.snapshot(), query_of(query_cases[3]));
  queries.run_pending();
  // A query waiting when another comes is dropped unrun.
  queries.submit(entries.snapshot(), query_of(query_cases[5]));
  const uint64_t last = queries.submit(entries.snapshot(), query_of(query_cases[4]));
  queries.run_pending();
  Library_Queries::Result r;
  ASSERT_TRUE(queries.take_result(r));
  EXPECT_EQ(r.ticket, last);
  EXPECT_EQ(r.rows, plain_filter(entries, query_of(query_cases[4])));
  EXPECT_FALSE(queries.take_result(r));
}

TEST(Library_Queries, GoingAwayInTheMiddleOfAQueryEndsIt) {
  Library_Entries entries;
  fill(entries, 20000);
  std::atomic<int> results{0};
  auto queries = std::make_unique<Library_Queries>();
  queries->on_result([&] { ++results; });
  // The worst case, over more entries than it gets through in the moment
  // before the owner goes.
  queries->submit(entries.snapshot(), query_of(query_cases[7]));
  queries.reset();  // joins: the query stops at its next check
  EXPECT_EQ(results, 0) << "a query cut short gives no result";
}

TEST(Library_Entries, NewestFirstAndASnapshotStaysAsItWas) {
  Library_Entries entries;
  fill(entries, 4090);
  const auto before = entries.snapshot();
  ASSERT_EQ(before->size(), 4090u);
  // Across the end of the first chunk.
  Library_Entries more;
  fill(more, 4200);
  for (std::size_t row = 4200 - 4090; row-- > 0;) {
    const Library_Entry& e = more[row];
    Library_Entries::Fields f;
    f.id = e.id;
    f.name = e.name();
    f.roms = e.roms();
    f.added = e.added();
    f.first_from = e.first_from();
    entries.add(f);
  }
  ASSERT_EQ(entries.size(), 4200u);
  for (std::size_t row = 1; row < entries.size(); ++row)
    ASSERT_GT(entries[row - 1].id, entries[row].id) << row;
  EXPECT_EQ(entries.front().id, 4200);
  EXPECT_EQ(entries.back().id, 1);
  // An entry of the snapshot marked and others removed: the snapshot
  // still shows them as they were.
  ASSERT_NE(entries.writable(7), nullptr);
  entries.writable(7)->favourite = false;
  entries.writable(8)->favourite = true;
  entries.remove({1, 2, 3, 4000});
  EXPECT_EQ(entries.size(), 4196u);
  EXPECT_EQ(entries.find(2), nullptr);
  EXPECT_FALSE(entries.find(7)->favourite);
  EXPECT_TRUE(entries.find(8)->favourite);
  EXPECT_EQ(before->size(), 4090u);
  EXPECT_EQ(before->front().id, 4090);
  ASSERT_NE(before->find(2), nullptr);
  EXPECT_TRUE(before->find(7)->favourite);
  EXPECT_FALSE(before->find(8)->favourite);
  EXPECT_EQ(entries.row_of(4000), Library_Entries::npos);
  EXPECT_NE(before->row_of(4000), Library_Entries::npos);
  // Texts and ROM sets stay readable through the snapshot after the
  // entries were emptied.
  const std::string name(before->find(9)->name());
  const std::vector<int> roms = before->find(9)->roms();
  const std::string from(before->find(9)->first_from());
  entries.clear();
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(before->find(9)->name(), name);
  EXPECT_EQ(before->find(9)->roms(), roms);
  EXPECT_EQ(before->find(9)->first_from(), from);
  EXPECT_EQ(before->find(9)->first_from(), "/banks/bank0.syx");
}

TEST(Library_Entries, AnOlderEntryArrivingLateTakesItsPlace) {
  Library_Entries entries;
  for (int64_t id : {1, 2, 5, 6}) {
    const std::string name = "N" + std::to_string(id);
    Library_Entries::Fields f;
    f.id = id;
    f.name = name;
    entries.add(f);
  }
  const auto before = entries.snapshot();
  Library_Entries::Fields late;
  late.id = 4;
  late.name = "Late";
  entries.add(late);
  std::vector<int64_t> ids;
  for (const Library_Entry& e : entries) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int64_t>{6, 5, 4, 2, 1}));
  EXPECT_EQ(entries.find(4)->name(), "Late");
  EXPECT_EQ(entries.row_of(4), 2u);
  EXPECT_EQ(before->size(), 4u);
  // The same id twice is one entry.
  entries.add(late);
  EXPECT_EQ(entries.size(), 5u);
}
