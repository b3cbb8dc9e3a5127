// Files and folders read into the program library: the good programs kept,
// every bad file and dump named in one line, nothing read twice.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Library_Images.h"
#include "library/Program_Library.h"
#include "library/Sqlite_Db.h"
#include "support/Temp_Dir.h"

using namespace Library_Images;
namespace fs = std::filesystem;

namespace {

class Library_Import : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.open(tmp.path() + "/db/library.sqlite")) << lib.error();
    root = tmp.path() + "/drop";
    fs::create_directories(root + "/sub/deeper");
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : lib.entries()) out.push_back(std::string(e.name()));
    std::sort(out.begin(), out.end());
    return out;
  }
  Temp_Dir tmp;
  Program_Library lib;
  std::string root;
};

}  // namespace

TEST_F(Library_Import, FolderOfFilesGoodOnesKeptProblemsNamed) {
  write_file(root + "/one.syx", image(named(sound(1), "Pad:One")));
  write_file(root + "/sub/two.syx", image(named(sound(2), "Pad:Two"), 5, false));
  // A bank file: a program, a multisetup, a pattern and two more programs,
  // the last of them cut short.
  Bytes bank = image(named(sound(3), "Bnk:Three"));
  append(bank, content().setup(2).message(0));
  append(bank, content().pattern(0, 7).message(0));
  append(bank, image(named(sound(4), "Bnk:Four")));
  const std::size_t cut_at = bank.size();
  const Bytes five = image(named(sound(5), "Bnk:Five"));
  append(bank, Bytes(five.begin(), five.begin() + 700));
  write_file(root + "/sub/deeper/bank.syx", bank);
  // A program file cut short, and a file that is no SysEx at all.
  const Bytes six = image(named(sound(6), "Pad:Six"));
  write_file(root + "/sub/cut.syx", Bytes(six.begin(), six.end() - 300));
  write_file(root + "/readme.txt", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  write_file(root + "/empty.syx", Bytes{});
  write_file(root + "/odd.syx", Bytes{0xF0, 0x7E, 0x00, 0xF7});
  // Hidden files are the system's, not the user's dumps.
  write_file(root + "/.hidden.syx", image(named(sound(7), "Hid:Den")));

  const Program_Library::Import_Report r = lib.import_path(root);
  EXPECT_EQ(r.files, 7);
  EXPECT_EQ(r.added, 4);
  EXPECT_EQ(r.merged, 0);
  EXPECT_EQ(r.other_dumps, 2);
  const std::vector<std::string> expected_problems = {
      root + "/empty.syx: not a SysEx file.",
      root + "/odd.syx: at byte 0: data: unknown message.",
      root + "/readme.txt: not a SysEx file.",
      root + "/sub/cut.syx: at byte 0: program " + std::to_string(sound(6).number()) +
          ": truncated.",
      root + "/sub/deeper/bank.syx: at byte " + std::to_string(cut_at) + ": program " +
          std::to_string(sound(5).number()) + ": truncated.",
  };
  EXPECT_EQ(r.problems, expected_problems);
  EXPECT_EQ(names(), (std::vector<std::string>{"Bnk:Four", "Bnk:Three", "Pad:One", "Pad:Two"}));
  for (const auto& e : lib.entries()) EXPECT_EQ(e.source_count, 1);
  const auto* two = &*std::find_if(lib.entries().begin(), lib.entries().end(),
                                   [](const auto& e) { return e.name() == "Pad:Two"; });
  EXPECT_EQ(two->first_from(), root + "/sub/two.syx");
  // What the library hands back is the program as it was read.
  std::vector<uint8_t> stored;
  ASSERT_TRUE(lib.image(two->id, stored));
  EXPECT_EQ(stored, image(named(sound(2), "Pad:Two"), 5, false));

  // The same folder again adds nothing; a copy elsewhere adds sources.
  const Program_Library::Import_Report again = lib.import_path(root);
  EXPECT_EQ(again.added, 0);
  EXPECT_EQ(again.merged, 0);
  EXPECT_EQ(again.known, 4);
  fs::copy_file(root + "/one.syx", tmp.path() + "/one-copy.syx");
  const Program_Library::Import_Report copy = lib.import_path(tmp.path() + "/one-copy.syx");
  EXPECT_EQ(copy.files, 1);
  EXPECT_EQ(copy.merged, 1);
  EXPECT_EQ(copy.added, 0);
  EXPECT_TRUE(copy.problems.empty());
  EXPECT_EQ(lib.entries().size(), 4u);
  // The entries in memory are the ones on disk.
  // A snapshot stays as it was, whatever the library does next.
  const auto memory = lib.snapshot();
  ASSERT_TRUE(lib.open(lib.path()));
  ASSERT_EQ(lib.entries().size(), memory->size());
  for (std::size_t i = 0; i < memory->size(); ++i) {
    EXPECT_EQ(lib.entries()[i].id, (*memory)[i].id);
    EXPECT_EQ(lib.entries()[i].source_count, (*memory)[i].source_count);
  }
}

TEST_F(Library_Import, SymbolicLinksAreFollowedButNothingIsReadTwice) {
  write_file(root + "/sub/a.syx", image(named(sound(1), "Lnk:A")));
  fs::create_directory_symlink(root, root + "/sub/deeper/loop");  // a loop
  fs::create_directory_symlink(root + "/sub", root + "/again");   // the same folder
  fs::create_symlink(root + "/sub/a.syx", root + "/link.syx");
  const Program_Library::Import_Report r = lib.import_path(root);
  EXPECT_EQ(r.files, 1);
  EXPECT_EQ(r.added, 1);
  EXPECT_TRUE(r.problems.empty());
  EXPECT_EQ(lib.entries().size(), 1u);
  EXPECT_EQ(lib.entries()[0].source_count, 1);
}

TEST_F(Library_Import, WhatCannotBeReadIsSaidSo) {
  const std::string missing = root + "/missing.syx";
  Program_Library::Import_Report r = lib.import_path(missing);
  EXPECT_EQ(r.problems, (std::vector<std::string>{missing + ": could not be read."}));
  EXPECT_EQ(r.files, 0);
  // A named pipe in a folder is passed over: reading it would wait for ever.
  ASSERT_EQ(mkfifo((root + "/pipe.syx").c_str(), 0600), 0);
  write_file(root + "/p.syx", image(sound(9)));
  r = lib.import_path(root);
  EXPECT_EQ(r.files, 1);
  EXPECT_EQ(r.added, 1);
  EXPECT_TRUE(r.problems.empty());
}

TEST_F(Library_Import, ABankOfManyProgramsWithDuplicates) {
  Bytes bank;
  for (int n = 0; n < 40; ++n) append(bank, image(sound(n % 30)));  // ten twice
  write_file(root + "/bank.syx", bank);
  const Program_Library::Import_Report r = lib.import_path(root + "/bank.syx");
  EXPECT_EQ(r.added, 30);
  EXPECT_EQ(r.known, 10);  // the same sound from the same file: one source
  EXPECT_EQ(lib.entries().size(), 30u);
  // Newest first: the bank's first program is the oldest entry.
  EXPECT_EQ(lib.entries().back().name(),
            sound(0).name().substr(0, sound(0).name().find_last_not_of(' ') + 1));
  for (std::size_t i = 1; i < lib.entries().size(); ++i)
    EXPECT_GT(lib.entries()[i - 1].id, lib.entries()[i].id);
}

TEST_F(Library_Import, AFileThatCannotBeStoredIsKeptNowhere) {
  // Another program's trigger stands for a write that fails half-way
  // through a file (a full disk): the second program of the bank fails.
  {
    Sqlite_Db db;
    ASSERT_TRUE(db.open(lib.path()));
    ASSERT_TRUE(
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.name = 'Bad:Program'"
                " BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  }
  Bytes bank = image(named(sound(1), "Bnk:Good"));
  append(bank, image(named(sound(2), "Bad:Program")));
  write_file(root + "/bank.syx", bank);
  write_file(root + "/single.syx", image(named(sound(3), "One:Single")));
  const Program_Library::Import_Report r = lib.import_path(root);
  EXPECT_EQ(r.added, 1);
  EXPECT_EQ(r.problems,
            (std::vector<std::string>{
                root + "/bank.syx: could not be stored in the library (disk is full)."}));
  EXPECT_EQ(names(), (std::vector<std::string>{"One:Single"}));
  ASSERT_TRUE(lib.open(lib.path()));
  EXPECT_EQ(names(), (std::vector<std::string>{"One:Single"}));
}

TEST_F(Library_Import, AnImportStopsWhenTheLibraryCannotBeWrittenAtAll) {
  // A failure that is not about one file's content (here: a trigger that
  // writes where nothing can be written) would fail every file after it.
  {
    Sqlite_Db db;
    ASSERT_TRUE(db.open(lib.path()));
    ASSERT_TRUE(
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON entries"
                " BEGIN INSERT INTO nowhere VALUES (1); END"));
  }
  write_file(root + "/a.syx", image(sound(1)));
  write_file(root + "/b.syx", image(sound(2)));
  const Program_Library::Import_Report r = lib.import_path(root);
  EXPECT_EQ(r.added, 0);
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_EQ(r.problems[0].rfind(root + "/a.syx: could not be stored in the library (", 0), 0u)
      << r.problems[0];
  EXPECT_EQ(r.problems[1], "The program library could not be written; the rest was not read.");
  EXPECT_FALSE(lib.error().empty());
  EXPECT_TRUE(lib.entries().empty());
}

TEST_F(Library_Import, AFolderOfManyFilesInMemoryAsOnDisk) {
  // More files than one transaction of an import takes.
  for (int n = 0; n < 600; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/p%04d.syx", n);
    write_file(root + name, image(sound(n < 580 ? n : n - 580), n % 3));  // 20 repeated
  }
  const Program_Library::Import_Report r = lib.import_path(root);
  EXPECT_EQ(r.files, 600);
  EXPECT_EQ(r.added, 580);
  EXPECT_EQ(r.merged, 20);
  EXPECT_TRUE(r.problems.empty());
  // A snapshot stays as it was, whatever the library does next.
  const auto memory = lib.snapshot();
  ASSERT_TRUE(lib.open(lib.path()));
  ASSERT_EQ(lib.entries().size(), memory->size());
  for (std::size_t i = 0; i < memory->size(); ++i) {
    EXPECT_EQ(lib.entries()[i].id, (*memory)[i].id);
    EXPECT_EQ(lib.entries()[i].name(), (*memory)[i].name());
    EXPECT_EQ(lib.entries()[i].source_count, (*memory)[i].source_count);
    EXPECT_EQ(lib.entries()[i].first_from(), (*memory)[i].first_from());
  }
  EXPECT_EQ(memory->back().first_from(), root + "/p0000.syx");
  EXPECT_EQ(memory->back().source_count, 2);
}
