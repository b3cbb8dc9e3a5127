// Programs that pass through the editor reach the library: loaded from the
// simulated synthesizer, imported from a file; a randomized one does not.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Backup_Rig.h"
#include "Library_Images.h"
#include "device/Transfer_Rig.h"
#include "library/Program_Library.h"
#include "library/Sqlite_Db.h"
#include "model/Param.h"
#include "model/Program_File.h"
#include "support/Owner.h"

namespace {

// Drops trailing spaces only: in "Bass  " the last other character is at 3, so erasing starts at
// 4. For an empty or all-blank string the search gives npos, npos + 1 wraps to 0, and the result
// is empty.
std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A simulated device and a library that is told of each arriving program. SetUp already loads one
// program, so every test here starts with one entry, and the counts below include it.
class Library_Arrivals : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.open(folder.path() + "/library.sqlite")) << lib.error();
    // Must come before the load, or the first program would arrive with no library to keep it.
    keep_program_arrivals(&lib);
    ASSERT_TRUE(t.load());
  }
  // The registered pointer leads to a member of this fixture and must not outlive it.
  void TearDown() override { keep_program_arrivals(nullptr); }
  PXK& d() { return t.device(); }
  // Needs a program in the edit buffer, which the load in SetUp provides.
  Bytes edit_buffer() const {
    const Program_Dump& p = *pxk->images().edit_buffer();
    return Bytes(p.bytes(), p.bytes() + p.length());
  }

  Temp_Dir folder;
  Program_Library lib;
  Device_Env env;
  // Built from env, so it has to be declared after it.
  Transfer_Rig t{env};
};

}  // namespace

TEST_F(Library_Arrivals, ProgramsLoadedFromTheDeviceAreKept) {
  ASSERT_EQ(lib.entries().size(), 1u);
  const Sim_Program& held = t.rig.sim.state().edit_buffer();
  EXPECT_EQ(lib.entries()[0].name(), trimmed(held.name()));
  Bytes stored;
  ASSERT_TRUE(lib.image(lib.entries()[0].id, stored));
  EXPECT_EQ(stored, edit_buffer());
  const auto sources = lib.sources(lib.entries()[0].id);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].origin, Program_Origin::device);
  EXPECT_EQ(sources[0].where, "Proteus 2000");

  // Pick a number other than the current one, so that the selection really changes the program.
  const int number = d().channel().channel_program() == 130 ? 131 : 130;
  d().edit_parameter(Param::program_select, number, 0);
  // The count runs on from the load in SetUp: that was 1, this change is 2, and the random program
  // below is 3.
  ASSERT_TRUE(t.wait_shown(2));
  ASSERT_EQ(lib.entries().size(), 2u);
  // Entries come newest first, so the latest arrival is at index 0.
  EXPECT_EQ(lib.entries()[0].name(), trimmed(t.rig.sim.state().edit_buffer().name()));

  // A random program is noise until it is stored.
  d().randomize_program();
  ASSERT_TRUE(t.wait_shown(3));
  // Shows that the random program did reach the edit buffer; without this the unchanged entry
  // count would prove little.
  EXPECT_TRUE(pxk->images().edit_buffer()->is_modified());
  EXPECT_EQ(lib.entries().size(), 2u);
}

TEST_F(Library_Arrivals, TheBuiltInSimulatorIsNamedAsSuch) {
  // Set after the first program was loaded, so the check looks at the source of the next arrival.
  owner().set_config_store(std::make_unique<Config_Store>(0, true));
  const int number = d().channel().channel_program() == 130 ? 131 : 130;
  d().edit_parameter(Param::program_select, number, 0);
  ASSERT_TRUE(t.wait_shown(2));
  ASSERT_EQ(lib.entries().size(), 2u);
  const auto sources = lib.sources(lib.entries()[0].id);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].where, "Proteus 2000 (built-in simulator)");
}

TEST_F(Library_Arrivals, AnImportedFileIsKeptWithItsPath) {
  const Bytes b =
      Library_Images::image(Library_Images::named(Library_Images::sound(40), "Imp:From File"));
  const std::string path = folder.path() + "/from file.syx";
  Library_Images::write_file(path, b);
  ASSERT_TRUE(Program_File::import_file(path));
  ASSERT_EQ(lib.entries().size(), 2u);
  EXPECT_EQ(lib.entries()[0].name(), "Imp:From File");
  const auto sources = lib.sources(lib.entries()[0].id);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].origin, Program_Origin::file);
  EXPECT_EQ(sources[0].where, path);
  // A file refused by the import is not kept either.
  Bytes cut(b.begin(), b.end() - 20);
  // The shortened image replaces the good file under the same path.
  Library_Images::write_file(path, cut);
  EXPECT_FALSE(Program_File::import_file(path));
  EXPECT_EQ(lib.entries().size(), 2u);
}

TEST_F(Library_Arrivals, AFailedWriteIsToldOnceAndTheProgramStillLoads) {
  {
    // A second connection puts the trigger into the database file itself, so it also applies to
    // the library's own inserts. Leaving the block ends this connection before the library tries
    // to write.
    Sqlite_Db db;
    ASSERT_TRUE(db.open(lib.path()));
    ASSERT_TRUE(
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON entries"
                " BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  }
  // Two programs, two failed writes: n - 138 gives the shown counts 2 and 3, and the status line
  // must still come only once.
  for (int n : {140, 141}) {
    d().edit_parameter(Param::program_select, n, 0);
    ASSERT_TRUE(t.wait_shown(n - 138));
    EXPECT_EQ(pxk->images().edit_buffer()->number(), n);
  }
  EXPECT_EQ(t.count("status(*** The program library could not be written.)"), 1);
  EXPECT_EQ(lib.entries().size(), 1u);
}

TEST_F(Library_Arrivals, ABackupsProgramsAreKeptAsFromABackup) {
  const Bytes b = Library_Images::image(Library_Images::sound(41), 2);
  program_arrived(b.data(), b.size(), Program_Origin::backup, "Proteus 2000");
  // The same bytes from another origin add a source to the entry, not a second entry; the sources
  // keep the order of arrival.
  program_arrived(b.data(), b.size(), Program_Origin::device, "Proteus 2000");
  ASSERT_EQ(lib.entries().size(), 2u);
  const auto sources = lib.sources(lib.entries()[0].id);
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].origin, Program_Origin::backup);
  EXPECT_EQ(sources[1].origin, Program_Origin::device);
  // A second library on the same file reads the sources from disk, not from the first one's
  // memory.
  Program_Library again;
  ASSERT_TRUE(again.open(lib.path()));
  EXPECT_EQ(again.sources(lib.entries()[0].id)[0].origin, Program_Origin::backup);
}

TEST(Library_Backup_Arrivals, EveryProgramOfABackupIsKept) {
  Temp_Dir folder;
  Program_Library lib;
  ASSERT_TRUE(lib.open(folder.path() + "/library.sqlite"));
  Device_Env env;
  // Registered before the rig exists, so that nothing the backup reads can pass by unseen.
  keep_program_arrivals(&lib);
  {
    Backup_Rig rig(env, Sim_Config(), true);
    ASSERT_TRUE(rig.loaded);
    ASSERT_TRUE(rig.run());
    // Each dump is offered to the library again: added starts as true and must be turned to false
    // by the call, which shows that the backup had stored that sound.
    for (int n = 0; n < Backup_Rig::user_programs; ++n) {
      const Bytes dump = rig.program_dump(n, true);
      // The same sound once more is no new entry; its first source tells
      // the backup.
      bool added = true;
      const int64_t id =
          lib.add(dump.data(), dump.size(), {Program_Origin::file, "check", ""}, &added);
      ASSERT_NE(id, 0);
      EXPECT_FALSE(added) << "user program " << n;
      bool from_backup = false;
      // The add above left a source named "check" as well, so all sources are searched for the
      // backup's.
      for (const auto& s : lib.sources(id))
        from_backup =
            from_backup || (s.origin == Program_Origin::backup && s.where == "Proteus 2000");
      EXPECT_TRUE(from_backup) << "user program " << n;
    }
  }
  // The rig is gone by the end of the block above, so no more programs can come from it when the
  // library is detached.
  keep_program_arrivals(nullptr);
}
