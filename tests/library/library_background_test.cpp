// The library's work on threads of its own: an import with progress and
// Cancel, what another editor sees meanwhile, an opening at start-up that
// keeps what arrives before it is done, and a file of the first schema.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Library_Images.h"
#include "library/Program_Fingerprint.h"
#include "library/Program_Library.h"
#include "model/Program_File.h"
#include "support/Temp_Dir.h"

using namespace Library_Images;
namespace fs = std::filesystem;

namespace {

// Every entry another editor sees is whole: its image and a source.
void expect_whole(Program_Library& lib) {
  for (const Program_Library::Entry& e : lib.entries()) {
    std::vector<uint8_t> image;
    EXPECT_TRUE(lib.image(e.id, image)) << e.id;
    EXPECT_GE(lib.sources(e.id).size(), 1u) << e.id;
    EXPECT_EQ(lib.sources(e.id).size(), static_cast<std::size_t>(e.source_count)) << e.id;
  }
}

class Library_In_Background : public ::testing::Test {
 protected:
  void SetUp() override {
    path = tmp.path() + "/db/library.sqlite";
    ASSERT_TRUE(lib.open(path)) << lib.error();
    root = tmp.path() + "/drop";
    fs::create_directories(root);
  }
  // files program files of distinct sounds, from first on.
  void write_files(int files, int first = 0) {
    for (int n = first; n < first + files; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "/p%03d.syx", n);
      write_file(root + name, image(sound(n)));
    }
  }
  Temp_Dir tmp;
  std::string path;
  Program_Library lib;
  std::string root;
};

}  // namespace

TEST_F(Library_In_Background, ImportWithProgressAndTheEntriesAtTheEnd) {
  write_files(12);
  // One of them the library has already, from the device.
  const Bytes known = image(sound(3));
  ASSERT_NE(lib.add(known.data(), known.size(), {Program_Origin::device, "Proteus 2000", ""}), 0);
  write_file(root + "/notes.txt", Bytes{'h', 'i'});
  // The folder and, again, one of its files: the progress counts both.
  ASSERT_TRUE(lib.start_import({root, root + "/p004.syx"}));
  EXPECT_TRUE(lib.importing());
  EXPECT_FALSE(lib.start_import({root})) << "one import at a time";
  // A program from the device meanwhile does not wait for the import's
  // write: it is stored after it.
  const Bytes arrived = image(sound(200));
  EXPECT_EQ(lib.add(arrived.data(), arrived.size(), {Program_Origin::device, "PK-6", ""}), 0);
  EXPECT_TRUE(lib.error().empty());
  lib.wait_for_import();
  const Program_Library::Import_Progress p = lib.import_progress();
  EXPECT_TRUE(p.finished);
  EXPECT_EQ(p.files, 14);
  EXPECT_EQ(p.added, 11);
  EXPECT_EQ(p.already_there, 2);
  EXPECT_EQ(p.refused, 1);
  // Nothing of it is in memory before the library's thread takes it.
  EXPECT_EQ(lib.entries().size(), 1u);
  const uint64_t generation = lib.generation();
  const Program_Library::Import_Report r = lib.finish_import();
  EXPECT_FALSE(lib.importing());
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(r.files, 14);
  EXPECT_EQ(r.added, 11);
  EXPECT_EQ(r.merged, 1);
  EXPECT_EQ(r.known, 1);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_NE(r.problems[0].find("notes.txt: not a SysEx file."), std::string::npos);
  EXPECT_NE(lib.generation(), generation);
  ASSERT_EQ(lib.entries().size(), 13u);
  // The device's program has its second source; the new ones come newest
  // first, in the order they were read, and the one that arrived during
  // the import after them.
  EXPECT_EQ(lib.entries().back().source_count, 2);
  for (std::size_t row = 1; row < lib.entries().size(); ++row)
    EXPECT_GT(lib.entries()[row - 1].id, lib.entries()[row].id);
  EXPECT_EQ(lib.entries()[0].first_from(), "PK-6");
  EXPECT_EQ(lib.entries()[1].first_from(), root + "/p011.syx");
  // In memory as on disk, and the library's own refresh has nothing to
  // re-read.
  EXPECT_FALSE(lib.refresh());
  Program_Library again;
  ASSERT_TRUE(again.open(path));
  ASSERT_EQ(again.entries().size(), lib.entries().size());
  for (std::size_t row = 0; row < lib.entries().size(); ++row) {
    EXPECT_EQ(again.entries()[row].id, lib.entries()[row].id);
    EXPECT_EQ(again.entries()[row].name(), lib.entries()[row].name());
    EXPECT_EQ(again.entries()[row].source_count, lib.entries()[row].source_count);
    EXPECT_EQ(again.entries()[row].first_from(), lib.entries()[row].first_from());
  }
}

TEST_F(Library_In_Background, CancelKeepsWhatWasCommittedAndNoHalfEntry) {
  write_files(40);
  // A bank file at the end of the folder: never begun, never half kept.
  Bytes bank;
  for (int n = 100; n < 400; ++n) append(bank, image(sound(n % 512)));
  write_file(root + "/zz-bank.syx", bank);
  const int stop_after = 9;
  int calls = 0;
  std::size_t seen_meanwhile = 0;
  // On the import's thread after each file: another editor on the same
  // file sees a whole library, and at the ninth file the user cancels.
  ASSERT_TRUE(lib.start_import({root}, [&] {
    if (++calls != stop_after) return;
    Program_Library other;
    ASSERT_TRUE(other.open(path)) << other.error();
    expect_whole(other);
    seen_meanwhile = other.entries().size();
    lib.cancel_import();
  }));
  lib.wait_for_import();
  const Program_Library::Import_Report r = lib.finish_import();
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.files, stop_after);
  EXPECT_EQ(r.added, stop_after);
  EXPECT_LE(seen_meanwhile, static_cast<std::size_t>(stop_after));
  ASSERT_EQ(lib.entries().size(), static_cast<std::size_t>(stop_after));
  expect_whole(lib);
  Program_Library other;
  ASSERT_TRUE(other.open(path));
  EXPECT_EQ(other.entries().size(), static_cast<std::size_t>(stop_after));
  expect_whole(other);
  // The same folder again brings the rest.
  ASSERT_TRUE(lib.start_import({root}));
  lib.wait_for_import();
  const Program_Library::Import_Report rest = lib.finish_import();
  EXPECT_FALSE(rest.cancelled);
  EXPECT_EQ(rest.known, stop_after);
  EXPECT_EQ(lib.entries().size(), 40u + 300u);
  expect_whole(lib);
}

TEST_F(Library_In_Background, OpeningInTheBackgroundKeepsWhatArrivesMeanwhile) {
  write_files(3);
  ASSERT_EQ(lib.import_path(root).added, 3);
  Program_Library later;
  bool told = false;
  ASSERT_TRUE(later.start_open(path, [&] { told = true; }));
  EXPECT_TRUE(later.opening());
  EXPECT_FALSE(later.is_open());
  // A program from the device before the library is ready.
  const Bytes arrived = image(sound(77));
  EXPECT_EQ(later.add(arrived.data(), arrived.size(), {Program_Origin::device, "PK-6", ""}), 0);
  EXPECT_TRUE(later.error().empty());
  later.wait_for_open();
  EXPECT_TRUE(told);
  ASSERT_TRUE(later.finish_open());
  EXPECT_FALSE(later.opening());
  ASSERT_TRUE(later.is_open()) << later.error();
  ASSERT_EQ(later.entries().size(), 4u);
  EXPECT_EQ(later.entries().front().first_from(), "PK-6");
  EXPECT_FALSE(later.finish_open()) << "nothing more to take";
}

TEST_F(Library_In_Background, AFileOfTheFirstSchemaOpensAsItWas) {
  // Written as the first version of the program wrote it, by hand.
  const std::string old_path = tmp.path() + "/old/library.sqlite";
  fs::create_directories(tmp.path() + "/old");
  const Bytes img = image(named(sound(5), "Pad:Old Friend"));
  int packet_size = 0;
  ASSERT_EQ(Program_File::check(img.data(), img.size(), packet_size), Program_File::Verdict::ok);
  Sha256::Digest fingerprint{};
  ASSERT_TRUE(Program_Fingerprint::of(img.data(), img.size(), packet_size, fingerprint));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(old_path.c_str(), &db), SQLITE_OK);
  const char* schema =
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " fingerprint BLOB NOT NULL UNIQUE, name TEXT NOT NULL, category TEXT NOT NULL,"
      " roms TEXT NOT NULL, favourite INTEGER NOT NULL DEFAULT 0, added TEXT NOT NULL);"
      "CREATE TABLE images (entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,"
      " image BLOB NOT NULL);"
      "CREATE TABLE sources (id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " entry INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE,"
      " origin INTEGER NOT NULL, place TEXT NOT NULL, date TEXT NOT NULL,"
      " UNIQUE (entry, origin, place));"
      "INSERT INTO entries VALUES (3, x'00', 'Bas:Second', 'Bas', '4,9', 0, '2026-01-02 08:00');"
      "INSERT INTO sources VALUES (1, 3, 1, 'PK-6', '2026-01-02 08:00');"
      "INSERT INTO sources VALUES (4, 3, 2, '/b.syx', '2026-01-03 08:00');"
      "PRAGMA user_version = 1;";
  ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO entries VALUES (7, ?1, 'Pad:Old Friend', 'Pad', '',"
                               " 1, '2026-01-05 09:30')",
                               -1, &s, nullptr),
            SQLITE_OK);
  sqlite3_bind_blob(s, 1, fingerprint.data(), static_cast<int>(fingerprint.size()), SQLITE_STATIC);
  ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
  sqlite3_finalize(s);
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO images VALUES (7, ?1)", -1, &s, nullptr),
            SQLITE_OK);
  sqlite3_bind_blob(s, 1, img.data(), static_cast<int>(img.size()), SQLITE_STATIC);
  ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
  sqlite3_finalize(s);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO sources VALUES (9, 7, 2, '/old.syx', '2026-01-05 09:30')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  Program_Library old;
  ASSERT_TRUE(old.open(old_path)) << old.error();
  ASSERT_EQ(old.entries().size(), 2u);
  const Program_Library::Entry& newest = old.entries()[0];
  EXPECT_EQ(newest.id, 7);
  EXPECT_EQ(newest.name(), "Pad:Old Friend");
  EXPECT_EQ(newest.category(), "Pad");
  EXPECT_TRUE(newest.roms().empty());
  EXPECT_TRUE(newest.favourite);
  EXPECT_EQ(newest.added(), "2026-01-05 09:30");
  EXPECT_EQ(newest.first_from(), "/old.syx");
  EXPECT_EQ(newest.source_count, 1);
  const Program_Library::Entry& oldest = old.entries()[1];
  EXPECT_EQ(oldest.id, 3);
  EXPECT_EQ(oldest.roms(), (std::vector<int>{4, 9}));
  EXPECT_FALSE(oldest.favourite);
  EXPECT_EQ(oldest.first_from(), "PK-6");
  EXPECT_EQ(oldest.source_count, 2);
  std::vector<uint8_t> back;
  EXPECT_TRUE(old.image(7, back));
  EXPECT_EQ(back, img);
  // The same sound imported again is that entry.
  bool added = true;
  EXPECT_EQ(old.add(img.data(), img.size(), {Program_Origin::file, "/again.syx", ""}, &added), 7);
  EXPECT_FALSE(added);
  EXPECT_EQ(old.find(7)->source_count, 2);
}

TEST_F(Library_In_Background, ARefreshInTheBackgroundBringsAnotherEditorsWrites) {
  Program_Library other;
  ASSERT_TRUE(other.open(path));
  EXPECT_FALSE(lib.start_refresh()) << "nothing changed";
  const Bytes first = image(sound(1));
  ASSERT_NE(other.add(first.data(), first.size(), {Program_Origin::file, "/one.syx", ""}), 0);
  ASSERT_TRUE(lib.start_refresh());
  EXPECT_TRUE(lib.refreshing());
  lib.wait_for_refresh();
  const uint64_t generation = lib.generation();
  ASSERT_TRUE(lib.finish_refresh());
  EXPECT_NE(lib.generation(), generation);
  ASSERT_EQ(lib.entries().size(), 1u);
  EXPECT_EQ(lib.entries()[0].first_from(), "/one.syx");
  EXPECT_FALSE(lib.start_refresh()) << "read already";
  // A change of its own while the entries are read anew: what was read
  // may miss it, so it is not used, and the next refresh reads again.
  const Bytes second = image(sound(2));
  ASSERT_NE(other.add(second.data(), second.size(), {Program_Origin::file, "/two.syx", ""}), 0);
  ASSERT_TRUE(lib.start_refresh());
  const Bytes own = image(sound(3));
  ASSERT_NE(lib.add(own.data(), own.size(), {Program_Origin::device, "PK-6", ""}), 0);
  lib.wait_for_refresh();
  EXPECT_FALSE(lib.finish_refresh());
  EXPECT_EQ(lib.entries().size(), 2u);
  ASSERT_TRUE(lib.start_refresh());
  lib.wait_for_refresh();
  ASSERT_TRUE(lib.finish_refresh());
  EXPECT_EQ(lib.entries().size(), 3u);
  EXPECT_EQ(lib.entries()[0].first_from(), "PK-6");
}

TEST_F(Library_In_Background, ALargeBankIsCheckedInPartsAndStoredInItsOrder) {
  // More programs than one part takes: 512 sounds, each again and again
  // under a name of its own; the first of each is the entry.
  constexpr int items = 2100, sounds = 512;
  Bytes bank;
  for (int n = 0; n < items; ++n) {
    Sim_Program p = sound(n % sounds);
    p.set_name("Bnk:Item " + std::to_string(n));
    append(bank, image(p));
    if (n == items / 2) {
      // One in the middle damaged: refused alone, where it is.
      Bytes damaged = image(named(sound(3), "Bnk:Damaged"));
      damaged[damaged.size() - 2] ^= 0x01;  // a checksum
      append(bank, damaged);
    }
  }
  write_file(root + "/big.syx", bank);
  const Program_Library::Import_Report r = lib.import_path(root + "/big.syx");
  EXPECT_EQ(r.added, sounds);
  EXPECT_EQ(r.known, items - sounds);
  ASSERT_EQ(r.problems.size(), 1u);
  const std::size_t at = (items / 2 + 1) * image(sound(0)).size();
  EXPECT_NE(r.problems[0].find("big.syx: at byte " + std::to_string(at) + ": "), std::string::npos)
      << r.problems[0];
  EXPECT_NE(r.problems[0].find("bad checksum."), std::string::npos) << r.problems[0];
  ASSERT_EQ(lib.entries().size(), static_cast<std::size_t>(sounds));
  for (int n = 0; n < sounds; ++n)
    EXPECT_EQ(lib.entries()[static_cast<std::size_t>(sounds - 1 - n)].name(),
              "Bnk:Item " + std::to_string(n));
}
