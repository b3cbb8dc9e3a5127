// What the user does with the library, without a window: where a drop goes,
// the import report's texts, export, delete and the favourite toggle.

#include "library/Library_Actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "Library_Images.h"
#include "app/Context.h"
#include "model/Bank_File.h"
#include "support/Owner.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

using namespace Library_Images;

namespace {

// The actions reach the library through the owner's links and the user through the attached
// screen, so this fixture puts a real library file and a recorder in those places. Each action
// then leaves its calls as text in rec.calls, and a test compares them word for word.
class Library_Actions_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.open(tmp.path() + "/library.sqlite")) << lib.error();
    owner().links().program_library = &lib;
    attach_screen(&rec);
    // ids[n] is the entry stored from images[n]; the export and delete tests rely on this pairing.
    // An id of 0 means that nothing was stored.
    for (int n = 0; n < 3; ++n) {
      images.push_back(image(named(sound(n), "Pad:Sound " + std::to_string(n))));
      ids.push_back(lib.add(images.back().data(), images.back().size(),
                            {Program_Origin::file, "a.syx", "2026-12-22 10:00"}));
      ASSERT_NE(ids.back(), 0);
    }
  }
  // Both links point at members of this fixture, so they are cleared before those members are
  // destroyed.
  void TearDown() override {
    owner().links().program_library = nullptr;
    attach_screen(nullptr);
  }
  // Returns the full path, so a test can write a file in the middle of an expression, as the case
  // table below does.
  std::string file(const std::string& name, const Bytes& bytes) {
    const std::string path = tmp.path() + "/" + name;
    write_file(path, bytes);
    return path;
  }

  // Members are destroyed in reverse order, so lib goes before the folder that holds its file.
  Temp_Dir tmp;
  Program_Library lib;
  Recording_UI rec;
  std::vector<Bytes> images;
  std::vector<int64_t> ids;
  Process process;
};

TEST_F(Library_Actions_Test, OneProgramFileGoesToTheEditBufferEverythingElseToTheLibrary) {
  Bytes bad_sum = images[0];
  // Flipping one bit changes the byte whatever its value was, so the stored checksum no longer
  // fits.
  bad_sum[36 + 20] ^= 1;  // a payload byte: the import asks about it
  Bytes bank = images[0];
  append(bank, images[1]);
  // The image must be longer than 700 bytes, or this would not be a cut one.
  const Bytes truncated(images[0].begin(), images[0].begin() + 700);
  mkdir((tmp.path() + "/folder").c_str(), 0755);
  // All files are written while the table is built, before the loop runs, so every case needs a
  // file name of its own.
  struct Case {
    std::vector<std::string> paths;
    bool library;
  } cases[] = {
      {{}, false},
      {{file("one.syx", images[0])}, false},
      {{file("sum.syx", bad_sum)}, false},
      {{file("text.txt", {'h', 'i'})}, false},  // refused by the import, with its reason
      {{file("empty.syx", {})}, false},
      {{tmp.path() + "/missing.syx"}, false},
      {{file("bank.syx", bank)}, true},
      {{file("cut.syx", truncated)}, true},
      {{tmp.path() + "/folder"}, true},
      {{file("a1.syx", images[0]), file("a2.syx", images[1])}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Library_Actions::goes_to_library(c.paths), c.library)
        << (c.paths.empty() ? "(nothing)" : c.paths.front());
}

TEST_F(Library_Actions_Test, TheReportSaysWhatWasAddedKnownAndRefused) {
  using Report = Program_Library::Import_Report;
  // The summary adds up two counters: merged 1 and known 1 give "2 already there". The refused
  // count is the number of problems.
  Report some;
  some.added = 3;
  some.merged = 1;
  some.known = 1;
  some.problems = {"x.txt: not a SysEx file."};
  EXPECT_EQ(Library_Actions::summary(some), "Library: 3 added, 2 already there, 1 refused.");
  // With every count at zero a sentence of its own replaces the row of zeros.
  EXPECT_EQ(Library_Actions::summary(Report{}), "Library: no programs found.");
  Report many;
  many.merged = 2;
  many.other_dumps = 4;
  // Fourteen problems, f0 to f13: the details list twelve, f0 to f11, and the rest becomes 14 - 12
  // = 2 more.
  for (int i = 0; i < 14; ++i) many.problems.push_back("f" + std::to_string(i) + ": truncated.");
  const std::string d = Library_Actions::details(many);
  EXPECT_EQ(d.substr(0, d.find('\n')), "Library: 0 added, 2 already there, 14 refused.");
  EXPECT_NE(d.find("4 multisetup and pattern dumps not kept"), std::string::npos) << d;
  // The leading newline makes sure that the problem starts a line of its own.
  EXPECT_NE(d.find("\nf11: truncated."), std::string::npos);
  EXPECT_EQ(d.find("f12: truncated."), std::string::npos) << "the first twelve only";
  EXPECT_NE(d.find("\n... and 2 more."), std::string::npos);
}

TEST_F(Library_Actions_Test, ImportReportsInTheStatusLineAndTellsRefusals) {
  const std::string good = file("good.syx", image(named(sound(7), "Bas:Seven")));
  EXPECT_TRUE(Library_Actions::import_and_report({good}));
  EXPECT_EQ(rec.starting_with("show_library_window"),
            std::vector<std::string>{"show_library_window()"});
  // The refused part is left out of the text when nothing was refused.
  EXPECT_TRUE(rec.called("status(Library: 1 added, 0 already there.)"));
  EXPECT_TRUE(rec.starting_with("message(").empty()) << "nothing to read when all went in";

  // Forget the first import's calls, so that the checks below can only match the second.
  rec.calls.clear();
  const std::string text = file("notes.txt", {'h', 'i'});
  // One refused file does not make the whole import fail: the result is still true, and good.syx
  // now counts as already there.
  EXPECT_TRUE(Library_Actions::import_and_report({good, text}));
  EXPECT_TRUE(rec.called("status(Library: 0 added, 1 already there, 1 refused.)"));
  const auto notices = rec.starting_with("message(");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("notes.txt"), std::string::npos) << notices[0];

  rec.calls.clear();
  // Comparing the whole call list also shows that no library window opens when there is no
  // library.
  owner().links().program_library = nullptr;
  EXPECT_FALSE(Library_Actions::import_and_report({good}));
  EXPECT_EQ(rec.calls,
            std::vector<std::string>{"status(*** No program library: nothing was imported.)"});
}

TEST_F(Library_Actions_Test, ExportWritesTheImagesInOrderAsOneBankFile) {
  const std::string path = tmp.path() + "/out.syx";
  // The ids are given against the order they were added in, so an export that sorted them would
  // fail here.
  ASSERT_TRUE(Library_Actions::export_entries({ids[2], ids[0]}, path));
  EXPECT_EQ(rec.calls.back(), "status(Exported 2 programs.)");
  Bank_File bank;
  ASSERT_TRUE(bank.read(path));
  ASSERT_EQ(bank.items().size(), 2u);
  EXPECT_EQ(bank.items()[0].bytes, images[2]);
  EXPECT_EQ(bank.items()[1].bytes, images[0]);
  // The same path again: an existing file is no obstacle, and the text changes to the singular.
  ASSERT_TRUE(Library_Actions::export_entries({ids[1]}, path));
  EXPECT_EQ(rec.calls.back(), "status(Exported 1 program.)");
  // A folder that is not there: said, and nothing claimed.
  EXPECT_FALSE(Library_Actions::export_entries({ids[1]}, tmp.path() + "/no/such/x.syx"));
  EXPECT_EQ(rec.calls.back(), "alert(Could not write the file.\nDo you have permission to write?)");
  // Entries that are gone are no program to write.
  lib.remove(ids[1]);
  // Cleared so that the last check proves silence: no status, no alert.
  rec.calls.clear();
  EXPECT_FALSE(Library_Actions::export_entries({ids[1]}, tmp.path() + "/gone.syx"));
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(Library_Actions_Test, DeleteAsksWithTheCountAndCancelKeepsAll) {
  // An answer is the index of the button in the recorded choice: 0 is Cancel, 1 is Delete.
  rec.answers = {0};
  EXPECT_EQ(Library_Actions::remove_entries({ids[0]}), 0);
  EXPECT_TRUE(rec.called("choice(Delete 1 program from the library?|Cancel|Delete|)"));
  EXPECT_EQ(lib.entries().size(), 3u);
  rec.answers = {1};
  // The result counts the entries removed, which is why Cancel gave 0 above.
  EXPECT_EQ(Library_Actions::remove_entries({ids[0], ids[2]}), 2);
  EXPECT_TRUE(rec.called("choice(Delete 2 programs from the library?|Cancel|Delete|)"));
  ASSERT_EQ(lib.entries().size(), 1u);
  EXPECT_EQ(lib.entries()[0].id, ids[1]);
}

TEST_F(Library_Actions_Test, FavouriteMarksAllUnlessAllAreMarked) {
  lib.set_favourite(ids[0], true);
  // The result counts the entries changed, not those given: ids[0] is marked already, so only
  // ids[1] counts. With both marked, the next call clears both and returns 2.
  EXPECT_EQ(Library_Actions::toggle_favourites({ids[0], ids[1]}), 1);
  EXPECT_TRUE(lib.find(ids[0])->favourite);
  EXPECT_TRUE(lib.find(ids[1])->favourite);
  EXPECT_EQ(Library_Actions::toggle_favourites({ids[0], ids[1]}), 2);
  EXPECT_FALSE(lib.find(ids[0])->favourite);
  EXPECT_FALSE(lib.find(ids[1])->favourite);
  EXPECT_FALSE(lib.find(ids[2])->favourite);
}

TEST_F(Library_Actions_Test, NothingHappensWithoutAnOpenLibrary) {
  owner().links().program_library = nullptr;
  // A yes lies ready, so a delete that went ahead and asked would be confirmed and show up in the
  // checks below.
  rec.answers = {1};
  EXPECT_FALSE(Library_Actions::load(ids[0]));
  EXPECT_FALSE(Library_Actions::export_entries(ids, tmp.path() + "/x.syx"));
  EXPECT_EQ(Library_Actions::remove_entries(ids), 0);
  EXPECT_EQ(Library_Actions::toggle_favourites(ids), 0);
  EXPECT_TRUE(rec.calls.empty());
  // lib itself stayed open and only the link was taken away, so its entries can still be counted.
  EXPECT_EQ(lib.entries().size(), 3u);
  EXPECT_TRUE(Library_Actions::playable_roms().empty()) << "no device either";
}

}  // namespace
