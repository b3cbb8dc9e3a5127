// The program library's entries: what add keeps, how sounds are told apart,
// the filter, favourites and removal, and what survives a reopening.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Library_Images.h"
#include "library/Program_Library.h"
#include "library/Sha256.h"
#include "library/Sqlite_Db.h"
#include "support/Temp_Dir.h"

using namespace Library_Images;

namespace {

// The time is the same fixed text for each source, so tests can compare added() with it, and two
// sources made here differ only in where.
Program_Library::Source from_file(const std::string& where) {
  return {Program_Origin::file, where, "2026-12-22 10:00"};
}

// Each test gets its own empty library in a temporary directory. A failed open in SetUp is fatal,
// so the test body does not run against a closed library.
class Library : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(lib.open(tmp.path() + "/library.sqlite")) << lib.error(); }
  // Returns the entry's id, or 0 when the bytes are refused. Calls that leave where out share one
  // location, so a test that counts sources has to pass its own.
  int64_t add(const Bytes& b, const std::string& where = "a.syx", bool* added = nullptr) {
    return lib.add(b.data(), b.size(), from_file(where), added);
  }
  // filter() yields indices into entries(), which are newest first. Sorting by name lets the
  // expected lists ignore the order in which a test added its programs.
  std::vector<std::string> names_for(const Program_Library::Query& q) const {
    std::vector<std::string> out;
    for (std::size_t i : lib.filter(q)) out.push_back(std::string(lib.entries()[i].name()));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Declared before lib, so it is destroyed after it: the library lets go of its database before
  // the directory goes.
  Temp_Dir tmp;
  Program_Library lib;
};

}  // namespace

TEST(Sha256, PublishedTestVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // The lengths matter: nothing at all, less than one block, 56 bytes, which leave no room for the
  // padding and length in the same 64-byte block, and a million bytes over many blocks.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Sha256::hex(Sha256::of(c.input.data(), c.input.size())), c.digest)
        << c.input.size() << " bytes";
  // Fed in uneven pieces, the same digest.
  const std::string& text = cases[2].input;
  Sha256 h;
  for (std::size_t at = 0; at < text.size(); at += 7)
    h.update(text.data() + at, std::min<std::size_t>(7, text.size() - at));
  EXPECT_EQ(Sha256::hex(h.finish()), cases[2].digest);
}

TEST_F(Library, KeepsNameCategoryRomsAndSource) {
  Sim_Program p = named(sound(1), "Pad:Warm Strings");
  // Parameter 1409 is the layer's instrument and 1439 the ROM it comes from. Layer index 2 gets
  // instrument 0, so the ROM 9 set on it must not turn up in roms(). Layer index 1 gets ROM 5,
  // which must.
  p.set(1409, 0, 2);  // layer 3 plays nothing: its ROM is not needed
  p.set(1439, 9, 2);
  p.set(1439, 5, 1);
  const Bytes b = image(p, 3);
  bool added = false;
  const int64_t id = add(b, "/x/warm.syx", &added);
  ASSERT_NE(id, 0) << lib.error();
  EXPECT_TRUE(added);
  ASSERT_EQ(lib.entries().size(), 1u);
  const Program_Library::Entry& e = lib.entries()[0];
  EXPECT_EQ(e.id, id);
  EXPECT_EQ(e.name(), "Pad:Warm Strings");
  EXPECT_EQ(e.category(), "Pad");
  // The first layer's ROM comes with the generated sound, so the expected list is built from it:
  // ascending and without duplicates. A first ROM of 3 would give {3, 5}, one of 5 just {5}.
  const int rom0 = p.get(1439, 0);
  std::vector<int> expected = {5};
  if (rom0 != 5) expected.push_back(rom0);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(e.roms(), expected);
  EXPECT_EQ(e.added(), "2026-12-22 10:00");
  EXPECT_EQ(e.first_from(), "/x/warm.syx");
  EXPECT_EQ(e.source_count, 1);
  std::vector<uint8_t> stored;
  ASSERT_TRUE(lib.image(id, stored));
  // The image was made with device id 3 and comes back byte for byte, so neither the id nor
  // anything else is normalised in storage.
  EXPECT_EQ(stored, b);

  // Characters a name cannot show are shown as "_"; the image keeps them.
  const Bytes odd = image(named(sound(2), "Od\td:Name\x7f"));
  const int64_t odd_id = add(odd);
  ASSERT_NE(odd_id, 0);
  EXPECT_EQ(lib.find(odd_id)->name(), "Od_d:Name_");
  // The colon is the fifth character here, yet the category is "Od_": it is the first three
  // characters of the shown name, not all the text before the colon.
  EXPECT_EQ(lib.find(odd_id)->category(), "Od_");
  ASSERT_TRUE(lib.image(odd_id, stored));
  EXPECT_EQ(stored, odd);
}

TEST_F(Library, TheSameSoundIsOneEntryWithEverySource) {
  const Sim_Program p = sound(2);
  Sim_Program renamed = named(p, "Syn:Other Name  ");
  Sim_Program renumbered = p;
  renumbered.set_number(77);
  Sim_Program other_rom = p;
  other_rom.set_rom(4);
  struct Variant {
    const char* what;
    Bytes bytes;
  };
  // None of these differences makes another sound. Each variant is added under its own description
  // as the location, so each one still counts as a new source of the first entry.
  const Variant variants[] = {
      {"another name", image(renamed)},           {"another number", image(renumbered)},
      {"another location ROM", image(other_rom)}, {"another device id", image(p, 9)},
      {"open loop", image(p, 0, false)},
  };
  const int64_t first = add(image(p), "first.syx");
  ASSERT_NE(first, 0);
  int n = 1;
  for (const Variant& v : variants) {
    // Starts as true so that the check below proves add() wrote false rather than left the
    // variable alone.
    bool added = true;
    EXPECT_EQ(add(v.bytes, v.what, &added), first) << v.what;
    EXPECT_FALSE(added) << v.what;
    // n starts at 1 for first.syx and grows with each variant, so the five variants end at six
    // sources.
    EXPECT_EQ(lib.find(first)->source_count, ++n) << v.what;
  }
  EXPECT_EQ(lib.entries().size(), 1u);
  // The same source again adds nothing.
  EXPECT_EQ(add(image(p), "first.syx"), first);
  EXPECT_EQ(lib.find(first)->source_count, n);
  EXPECT_EQ(lib.sources(first).size(), static_cast<std::size_t>(n));
  // The first name given stays, whatever later copies are called. Its trailing blanks are cut for
  // the comparison; for an all-blank name npos + 1 wraps to 0 and gives an empty string.
  EXPECT_EQ(lib.find(first)->name(), p.name().substr(0, p.name().find_last_not_of(' ') + 1));
}

TEST_F(Library, DifferentSoundsAreNeverMerged) {
  const Sim_Program p = sound(3);
  Sim_Program one_step = p;
  // The new value is picked from the old one, so the program really changes whatever the generated
  // sound holds: 0 becomes 1, anything else becomes 0.
  one_step.set(1411, p.get(1411, 3) == 0 ? 1 : 0, 3);  // one value of the last layer
  Sim_Program last_cord = p;
  last_cord.set(1992, p.get(1992, 3) == 5 ? 6 : 5, 3);  // the image's last parameter
  const Bytes short_form = image(sound(3, Sim_Program_Form::short_form));
  const int64_t a = add(image(p));
  const int64_t b = add(image(one_step));
  const int64_t c = add(image(last_cord));
  const int64_t d = add(short_form);
  const int64_t e = add(image(sound(4)));
  std::vector<int64_t> ids = {a, b, c, d, e};
  // Zeros are ruled out first, because a single refused image would otherwise pass as one more
  // distinct id in the uniqueness check.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 0);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(lib.entries().size(), 5u);
}

TEST_F(Library, RefusesWhatIsNoWholeProgram) {
  const Bytes good = image(sound(5));
  Bytes bad_sum = good;
  // The flipped bit changes the data while the packet's stored checksum stays as it was, so the
  // two no longer agree. The 36 bytes skipped are the header message before the first packet.
  bad_sum[36 + 20] ^= 1;  // a payload byte of the first packet
  const Bytes cut(good.begin(), good.end() - 40);
  const Bytes junk(1607, 0x41);
  for (const Bytes* b : std::vector<const Bytes*>{&bad_sum, &cut, &junk}) {
    EXPECT_EQ(add(*b), 0);
    // A result of 0 alone does not tell a refused image from a failed write. The empty error text
    // does.
    EXPECT_TRUE(lib.error().empty()) << "a refusal is no write failure";
  }
  EXPECT_EQ(lib.add(nullptr, 0, from_file("x")), 0);
  EXPECT_TRUE(lib.entries().empty());
  // The undamaged bytes go in afterwards, which shows that the damage caused the refusals and that
  // they left the library usable.
  EXPECT_NE(add(good), 0);
}

TEST_F(Library, FilterTakesTheBrowsersRules) {
  const char* names[] = {"Pad:Warm Strings", "Bas:Fat Bass 05", "Ld :Lead 105",
                         "Syn:[Square]",     "Pad:Glass*Bell",  "Org:B3 Rock"};
  int n = 10;
  // Each name gets a sound of its own. With one sound for all, the names would collapse into a
  // single entry.
  for (const char* name : names) ASSERT_NE(add(image(named(sound(n++), name))), 0);
  struct Case {
    const char* query;
    std::vector<std::string> expected;
  };
  // A query may match anywhere in the name, and plain letters ignore case. "0*5" finds the "05" in
  // both "Bass 05" and "Lead 105", since the star may stand for nothing, while "1?5" needs exactly
  // one character between and finds only "105". A backslash makes the next character literal.
  const Case cases[] = {
      {"",
       {"Bas:Fat Bass 05", "Ld :Lead 105", "Org:B3 Rock", "Pad:Glass*Bell", "Pad:Warm Strings",
        "Syn:[Square]"}},
      {"warm", {"Pad:Warm Strings"}},
      {"PAD:", {"Pad:Glass*Bell", "Pad:Warm Strings"}},
      {"0*5", {"Bas:Fat Bass 05", "Ld :Lead 105"}},
      {"1?5", {"Ld :Lead 105"}},
      // Sets compare exactly, as the toolkit's matcher does.
      {"[BO]", {"Bas:Fat Bass 05", "Org:B3 Rock", "Pad:Glass*Bell"}},
      {"[bo]", {"Org:B3 Rock"}},
      {"[^a-z]3", {"Org:B3 Rock"}},
      {"^[!P]ad", {}},
      {"{bas,org}:", {"Bas:Fat Bass 05", "Org:B3 Rock"}},
      {"{lead|rock}", {"Ld :Lead 105", "Org:B3 Rock"}},
      {"\\*", {"Pad:Glass*Bell"}},
      {"\\[", {"Syn:[Square]"}},
      // A letter beyond ASCII stands for any character.
      {"ss\xe9", {"Bas:Fat Bass 05", "Pad:Glass*Bell"}},
      {"ing\xe9", {"Pad:Warm Strings"}},
      // A multi-byte letter is one character too.
      {"Gl\xC3\xA4ss", {"Pad:Glass*Bell"}},
      {"Strings and a lot more", {}},  // 16 characters of the query count
      {"Warm Strings and", {}},
      {"arm Strings", {"Pad:Warm Strings"}},
  };
  for (const Case& c : cases) {
    Program_Library::Query q;
    q.text = c.query;
    EXPECT_EQ(names_for(q), c.expected) << "query " << c.query;
  }
}

TEST_F(Library, FilterByRomsAndFavourites) {
  Sim_Program needs_4_and_9 = named(sound(20), "A:needs 4 and 9");
  needs_4_and_9.set(1439, 4, 0);
  needs_4_and_9.set(1439, 9, 1);
  // Only the first two layers play, with ROM 4 on one and ROM 9 on the other. The silent layers
  // keep whatever ROM they had, and it must not count.
  for (int layer = 0; layer < 2; ++layer) needs_4_and_9.set(1409, 1, layer);
  for (int layer = 2; layer < 4; ++layer) needs_4_and_9.set(1409, 0, layer);
  Sim_Program needs_4 = named(sound(21), "B:needs 4");
  for (int layer = 0; layer < 4; ++layer) {
    needs_4.set(1439, 4, layer);
    needs_4.set(1409, 3, layer);
  }
  Sim_Program needs_none = named(sound(22), "C:needs none");
  for (int layer = 0; layer < 4; ++layer) needs_none.set(1409, 0, layer);
  const int64_t a = add(image(needs_4_and_9));
  const int64_t b = add(image(needs_4));
  ASSERT_NE(add(image(needs_none)), 0);
  EXPECT_EQ(lib.find(a)->roms(), (std::vector<int>{4, 9}));
  EXPECT_TRUE(lib.find(b) != nullptr);

  Program_Library::Query q;
  q.only_playable = true;
  // A program passes only if all its ROMs are in the set. The first needs 4 and 9, so {0, 4} keeps
  // it out and {4, 9} lets it in.
  q.playable = {0, 4};
  EXPECT_EQ(names_for(q), (std::vector<std::string>{"B:needs 4", "C:needs none"}));
  q.playable = {4, 9};
  EXPECT_EQ(names_for(q).size(), 3u);
  // An empty set together with only_playable does not mean "no limit": just the program whose
  // layers are all silent remains.
  q.playable = {};
  EXPECT_EQ(names_for(q), (std::vector<std::string>{"C:needs none"}));

  EXPECT_TRUE(lib.set_favourite(a, true));
  Program_Library::Query fav;
  fav.only_favourites = true;
  EXPECT_EQ(names_for(fav), (std::vector<std::string>{"A:needs 4 and 9"}));
  // The conditions add up: the favourite needs ROM 9 as well, so a set of only ROM 4 hides it.
  fav.only_playable = true;
  fav.playable = {4};
  EXPECT_TRUE(names_for(fav).empty());
  EXPECT_TRUE(lib.set_favourite(a, false));
  fav.only_playable = false;
  EXPECT_TRUE(names_for(fav).empty());
  EXPECT_FALSE(lib.set_favourite(999, true));
}

TEST_F(Library, EntriesAreNewestFirstAndSurviveReopening) {
  const int64_t a = add(image(named(sound(30), "X:first")));
  const int64_t b = add(image(named(sound(31), "X:second")));
  const int64_t c = add(image(named(sound(32), "X:third")));
  ASSERT_TRUE(a && b && c);
  // The same sound from another file gives the second entry a second source. It must neither
  // create an entry nor move this one ahead of the third.
  ASSERT_NE(add(image(named(sound(31), "X:second")), "b2.syx"), 0);
  ASSERT_TRUE(lib.set_favourite(c, true));
  ASSERT_TRUE(lib.remove(a));
  EXPECT_FALSE(lib.remove(a));
  EXPECT_EQ(lib.find(a), nullptr);
  std::vector<uint8_t> gone;
  EXPECT_FALSE(lib.image(a, gone));
  EXPECT_TRUE(lib.sources(a).empty());

  // A snapshot stays as it was, whatever the library does next.
  const auto before = lib.snapshot();
  ASSERT_TRUE(lib.open(tmp.path() + "/library.sqlite"));
  EXPECT_TRUE(lib.notice().empty());
  const auto& after = lib.entries();
  ASSERT_EQ(after.size(), 2u);
  // Compared index by index, so the order has to survive the reopening as well as the fields.
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].id, (*before)[i].id);
    EXPECT_EQ(after[i].name(), (*before)[i].name());
    EXPECT_EQ(after[i].roms(), (*before)[i].roms());
    EXPECT_EQ(after[i].favourite, (*before)[i].favourite);
    EXPECT_EQ(after[i].source_count, (*before)[i].source_count);
    EXPECT_EQ(after[i].first_from(), (*before)[i].first_from());
  }
  EXPECT_EQ(after[0].id, c);
  EXPECT_TRUE(after[0].favourite);
  EXPECT_EQ(after[1].source_count, 2);
  // A removed entry's id is never given again.
  const int64_t d = add(image(named(sound(30), "X:first again")));
  EXPECT_GT(d, c);
}

TEST_F(Library, ADamagedStoredImageIsNeverHandedOut) {
  const Bytes b = image(sound(40));
  const int64_t id = add(b);
  ASSERT_NE(id, 0);
  // Two bytes of one packet changed so that its checksum still holds: only
  // the fingerprint can tell.
  Bytes damaged = b;
  // Skips the 36-byte header, the 9 bytes before the packet's data and 40 data bytes. One byte
  // goes up by one and another down by one, so the sum stays the same; the two asserts make sure
  // both remain within 0 to 0x7F.
  const std::size_t at = 36 + 9 + 40;
  ASSERT_LT(damaged[at], 0x7F);
  ASSERT_GT(damaged[at + 2], 0);
  ++damaged[at];
  --damaged[at + 2];
  {
    // A second connection writes behind the library's back. The block finalises the statement and
    // then closes the connection before the library reads the image.
    Sqlite_Db db;
    ASSERT_TRUE(db.open(lib.path()));
    Sqlite_Db::Statement s = db.prepare("UPDATE images SET image = ?2 WHERE entry = ?1");
    s.bind(1, id);
    s.bind_blob(2, damaged.data(), damaged.size());
    ASSERT_TRUE(s.run());
  }
  std::vector<uint8_t> out;
  EXPECT_FALSE(lib.image(id, out));
  EXPECT_TRUE(out.empty());
}

TEST_F(Library, ManyEntriesMarkedAndRemovedAtOnce) {
  std::vector<int64_t> ids;
  for (int n = 50; n < 56; ++n) ids.push_back(add(image(sound(n))));
  const uint64_t before = lib.generation();
  // The batch calls return how many entries they really changed: the unknown id 12345 is skipped
  // and does not make the others fail.
  EXPECT_EQ(lib.set_favourite({ids[0], ids[2], 12345}, true), 2);
  EXPECT_GT(lib.generation(), before);
  EXPECT_TRUE(lib.find(ids[0])->favourite);
  EXPECT_FALSE(lib.find(ids[1])->favourite);
  EXPECT_EQ(lib.remove({ids[1], ids[2], ids[4], 12345}), 3);
  std::vector<int64_t> left;
  for (const auto& e : lib.entries()) left.push_back(e.id);
  // Of six entries those at 1, 2 and 4 are gone, so newest first leaves 5, 3 and 0. The same list
  // must come back from the file after the reopening.
  EXPECT_EQ(left, (std::vector<int64_t>{ids[5], ids[3], ids[0]}));
  ASSERT_TRUE(lib.open(lib.path()));
  left.clear();
  for (const auto& e : lib.entries()) left.push_back(e.id);
  EXPECT_EQ(left, (std::vector<int64_t>{ids[5], ids[3], ids[0]}));
  EXPECT_TRUE(lib.find(ids[0])->favourite);
  EXPECT_TRUE(lib.sources(ids[1]).empty());  // its sources went with it
}
