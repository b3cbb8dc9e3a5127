// The library's file: damaged files moved aside and a new library started,
// a newer version's file left alone, an empty file brought up to date, two
// editors sharing one file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Library_Images.h"
#include "app/Config_Store.h"
#include "app/Context.h"
#include "device/Device_Test_Env.h"
#include "library/Program_Library.h"
#include "library/Sqlite_Db.h"
#include "support/Owner.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

using namespace Library_Images;
namespace fs = std::filesystem;

namespace {

Bytes read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every file in folder whose name starts with prefix.
std::vector<std::string> files_starting(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

int64_t add(Program_Library& lib, int n, const std::string& where = "x.syx") {
  const Bytes b = image(sound(n));
  return lib.add(b.data(), b.size(), {Program_Origin::file, where, ""});
}

// A library of a few entries, closed: the file as a previous run left it.
void make_library(const std::string& path, int entries) {
  Program_Library lib;
  ASSERT_TRUE(lib.open(path));
  for (int n = 0; n < entries; ++n) ASSERT_NE(add(lib, n), 0);
}

}  // namespace

TEST(Library_Database, DamagedFilesAreMovedAsideAndANewLibraryStarted) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* reason;
    // A -wal file beside it goes with it. (SQLite itself removes the
    // companions of a file it could read far enough to open its journal.)
    bool companion;
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& p) {
         Bytes junk(8192);
         for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 7 + 3);
         write_file(p, junk);
       },
       "file is not a database", true},
      {"a truncated library",
       [](const std::string& p) {
         make_library(p, 60);
         Bytes b = read_all(p);
         ASSERT_GT(b.size(), 40000u);
         write_file(p, Bytes(b.begin(), b.begin() + static_cast<long>(b.size() / 2)));
       },
       nullptr, false},
      {"a library with a damaged page",
       [](const std::string& p) {
         make_library(p, 60);
         Bytes b = read_all(p);
         // The head of the second page: a b-tree page's type, or an
         // overflow page's link to the next.
         for (std::size_t i = 4096; i < 4096 + 8; ++i) b[i] = 0xFF;
         write_file(p, b);
       },
       nullptr, false},
      {"a folder in its place",
       [](const std::string& p) {
         fs::create_directory(p);
         write_file(p + "/keep.txt", Bytes{'k'});
       },
       "a folder is in its place", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Temp_Dir tmp;
    const std::string path = tmp.path() + "/library.sqlite";
    c.make(path);
    if (c.companion) write_file(path + "-wal", Bytes{});
    Program_Library lib;
    ASSERT_TRUE(lib.open(path)) << lib.error();
    const std::vector<std::string> moved = files_starting(tmp.path(), "library.sqlite.broken-");
    ASSERT_FALSE(moved.empty());
    const std::string moved_to = tmp.path() + "/" + moved[0];
    const std::string reason = c.reason ? std::string("(") + c.reason + ")" : std::string("(");
    EXPECT_NE(lib.notice().find("The program library could not be read " + reason),
              std::string::npos)
        << lib.notice();
    EXPECT_NE(lib.notice().find("It was moved to\n" + moved_to +
                                "\nand a new, empty library was started."),
              std::string::npos)
        << lib.notice();
    EXPECT_EQ(moved[0].size(), std::string("library.sqlite.broken-20261222-101500").size());
    if (fs::is_directory(moved_to)) {
      EXPECT_TRUE(fs::exists(moved_to + "/keep.txt"));
    }
    if (c.companion) {
      EXPECT_TRUE(fs::exists(moved_to + "-wal"));
    }
    // The new library works and keeps what it is given.
    EXPECT_TRUE(lib.entries().empty());
    const int64_t id = add(lib, 100);
    EXPECT_NE(id, 0) << lib.error();
    Program_Library again;
    ASSERT_TRUE(again.open(path));
    EXPECT_TRUE(again.notice().empty());
    ASSERT_EQ(again.entries().size(), 1u);
    EXPECT_EQ(again.entries()[0].id, id);
  }
}

TEST(Library_Database, AnEmptyFileBecomesALibrary) {
  Temp_Dir tmp;
  const std::string path = tmp.path() + "/library.sqlite";
  write_file(path, Bytes{});
  Program_Library lib;
  ASSERT_TRUE(lib.open(path)) << lib.error();
  EXPECT_TRUE(lib.notice().empty());
  EXPECT_NE(add(lib, 1), 0);
  EXPECT_TRUE(files_starting(tmp.path(), "library.sqlite.broken").empty());
  Sqlite_Db db;
  ASSERT_TRUE(db.open(path));
  EXPECT_EQ(db.user_version(), 1);
}

TEST(Library_Database, ALibraryOfANewerVersionIsLeftAlone) {
  Temp_Dir tmp;
  const std::string path = tmp.path() + "/library.sqlite";
  make_library(path, 3);
  {
    Sqlite_Db db;
    ASSERT_TRUE(db.open(path));
    ASSERT_TRUE(db.exec("PRAGMA user_version = 2"));
  }
  const Bytes before = read_all(path);
  Program_Library lib;
  EXPECT_FALSE(lib.open(path));
  EXPECT_FALSE(lib.is_open());
  EXPECT_EQ(lib.notice(), "The program library\n" + path +
                              "\nwas written by a newer version of tessaran. It was left as it "
                              "is; this version runs without a library.");
  EXPECT_EQ(read_all(path), before);
  EXPECT_TRUE(files_starting(tmp.path(), "library.sqlite.broken").empty());
  // Without a library every call is harmless.
  EXPECT_EQ(add(lib, 5), 0);
  EXPECT_TRUE(lib.entries().empty());
  EXPECT_FALSE(lib.refresh());
  EXPECT_FALSE(lib.remove(1));
  EXPECT_EQ(lib.import_path(tmp.path()).added, 0);
}

TEST(Library_Database, AFolderThatCannotBeMadeLeavesTheProgramWithoutALibrary) {
  Temp_Dir tmp;
  write_file(tmp.path() + "/plain", Bytes{'x'});
  Program_Library lib;
  EXPECT_FALSE(lib.open(tmp.path() + "/plain/library.sqlite"));
  EXPECT_FALSE(lib.is_open());
  EXPECT_NE(
      lib.error().find("The program library could not be created in\n" + tmp.path() + "/plain"),
      std::string::npos)
      << lib.error();
  EXPECT_TRUE(lib.notice().empty());
  EXPECT_EQ(read_all(tmp.path() + "/plain"), Bytes{'x'});
}

TEST(Library_Database, TwoEditorsShareOneFile) {
  Temp_Dir tmp;
  const std::string path = tmp.path() + "/library.sqlite";
  Program_Library a, b;
  ASSERT_TRUE(a.open(path));
  ASSERT_TRUE(b.open(path));
  const int64_t first = add(a, 1, "a.syx");
  const int64_t second = add(b, 2, "b.syx");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(b.refresh());
  EXPECT_EQ(b.entries().size(), 2u);
  ASSERT_NE(b.find(first), nullptr);
  // The same sound from the other editor is one entry with two sources.
  EXPECT_EQ(add(b, 1, "b-too.syx"), first);
  EXPECT_EQ(b.find(first)->source_count, 2);
  EXPECT_TRUE(a.refresh());
  EXPECT_FALSE(a.refresh());
  EXPECT_EQ(a.entries().size(), 2u);
  EXPECT_EQ(a.find(first)->source_count, 2);
  EXPECT_TRUE(a.remove(second));
  EXPECT_TRUE(b.refresh());
  EXPECT_EQ(b.find(second), nullptr);
}

TEST(Library_Database, TwoEditorsWritingAtOnceBothSucceed) {
  Temp_Dir tmp;
  const std::string path = tmp.path() + "/library.sqlite";
  constexpr int each = 150;
  constexpr int shared = 30;  // sounds both of them add
  int failures[2] = {0, 0};
  std::string errors[2];
  auto writer = [&](int who) {
    Program_Library lib;
    if (!lib.open(path)) {
      failures[who] = -1;
      errors[who] = lib.error();
      return;
    }
    for (int i = 0; i < each; ++i) {
      const int n = i < shared ? i : 1000 * (who + 1) + i;
      if (add(lib, n, who ? "b.syx" : "a.syx") == 0) {
        ++failures[who];
        errors[who] = lib.error();
      }
    }
  };
  // Both start at once on a file that is not there yet: one creates the
  // tables, the other waits and finds them.
  std::thread t0(writer, 0), t1(writer, 1);
  t0.join();
  t1.join();
  EXPECT_EQ(failures[0], 0) << errors[0];
  EXPECT_EQ(failures[1], 0) << errors[1];
  Program_Library lib;
  ASSERT_TRUE(lib.open(path));
  EXPECT_EQ(lib.entries().size(), static_cast<std::size_t>(2 * each - shared));
  int both = 0;
  for (const auto& e : lib.entries()) both += e.source_count == 2;
  EXPECT_EQ(both, shared);
}

TEST(Library_Database, OneLibraryInTheConfigurationFolderForEveryDevice) {
  Device_Env env;  // its own home, configuration folder and working folder
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(xdg, nullptr);
  EXPECT_EQ(Program_Library::default_path(), std::string(xdg) + "/tessaran/library.sqlite");
  {
    // The built-in synthesizer's settings lie below; its library does not.
    Config_Store builtin(0, true);
    EXPECT_EQ(std::string(builtin.directory()), std::string(xdg) + "/tessaran/builtin-synth");
    EXPECT_EQ(Program_Library::default_path(), std::string(xdg) + "/tessaran/library.sqlite");
  }
  // A portable installation keeps it beside its settings.
  fs::create_directory("tessaran-config");
  EXPECT_EQ(Program_Library::default_path(), "./tessaran-config/library.sqlite");
  Program_Library lib;
  ASSERT_TRUE(lib.open(Program_Library::default_path()));
  EXPECT_TRUE(fs::exists("tessaran-config/library.sqlite"));
}

TEST(Library_Database, StartUpTellsWhatBecameOfTheLibrary) {
  Temp_Dir tmp;
  Recording_UI rec;
  Process process;
  attach_screen(&rec);
  const std::string path = tmp.path() + "/library.sqlite";
  write_file(path, Bytes(4096, 0x55));
  Program_Library lib;
  EXPECT_TRUE(start_program_library(lib, path));
  EXPECT_EQ(program_library, &lib);
  EXPECT_TRUE(rec.calls.empty());  // nothing before the window is shown
  show_program_library_notice(lib);
  ASSERT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(rec.calls[0], "show_notice(" + lib.notice() + ")");
  // Programs the editor sees go into it from now on.
  const Bytes b = image(sound(3));
  program_arrived(b.data(), b.size(), Program_Origin::device, "Proteus 2000");
  EXPECT_EQ(lib.entries().size(), 1u);

  // A library that cannot be opened: the program runs without one.
  write_file(tmp.path() + "/plain", Bytes{'x'});
  rec.calls.clear();
  Program_Library none;
  EXPECT_FALSE(start_program_library(none, tmp.path() + "/plain/library.sqlite"));
  EXPECT_EQ(program_library, nullptr);
  EXPECT_EQ(program_receiver, nullptr);
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"status(*** No program library: programs are not kept.)"}));
  show_program_library_notice(none);
  EXPECT_EQ(rec.calls.size(), 1u);
  attach_screen(nullptr);
}
