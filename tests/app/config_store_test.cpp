/*
 * Runs Config_Store against real files in a temporary folder and checks both what reaches the disk
 * and what the user is told. A store writes its files when it is destroyed, and only after
 * set_synchronised(true), so the tests build stores in inner blocks and look at the files or open
 * a second store afterwards. Repairing a damaged file is the exception: that happens while the
 * store is being built. Calls to the screen land as text in the recorder, which is cleared before
 * the step under test so that earlier calls do not count.
 */
#include "app/Config_Store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Context.h"
#include "app/Process.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

namespace {

// Binary mode keeps zero bytes and line ends as they are, which the damage cases depend on. A file
// that cannot be opened reads as an empty string.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file, zero bytes included. The stream closes on return, so a store built next
// sees all of it. Folders are not created.
void write_all(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// True for folders as well as files.
bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Every test runs with its own home, configuration folder and working
// directory, so nothing of the user's is read or written.
class Config_Store_Test : public ::testing::Test {
 protected:
  // The environment and the working directory must be set before a test builds a store. The xdg
  // folder is deliberately not created: one test puts a file in its place, and another checks that
  // it never appears.
  void SetUp() override {
    home = tmp.path() + "/home";
    xdg = tmp.path() + "/xdg";
    work = tmp.path() + "/work";
    mkdir(home.c_str(), 0755);
    mkdir(work.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    // With a null buffer getcwd allocates the string, which TearDown frees.
    old_cwd = getcwd(nullptr, 0);
    // If this fails the test body is skipped, but TearDown still runs.
    ASSERT_EQ(chdir(work.c_str()), 0);
    attach_screen(&rec);
  }
  void TearDown() override {
    // The recorder is a member of the fixture, so the screen has to let go of it before it is
    // destroyed.
    attach_screen(nullptr);
    if (old_cwd) {
      (void)!chdir(old_cwd);
      std::free(old_cwd);
    }
  }
  std::string config_dir() const { return xdg + "/tessaran"; }

  Temp_Dir tmp;
  Recording_UI rec;
  std::string home, xdg, work;
  char* old_cwd = nullptr;
  // Declared last and therefore destroyed first, while the recorder and the temporary folder still
  // exist.
  Process process;
};

TEST(Config_Store_Checksum, WeightsRunThreeToSeven) {
  // The sum starts at 1 and adds each value times 3 + index % 5. Index 4 has weight 7, so 1 + 7 =
  // 8; index 5 is back at 3, giving 4; index 7 has weight 5, so -3 gives 1 - 15 = -14.
  struct Case {
    int index;
    int value;
    int expected;
  } cases[] = {{-1, 0, 1}, {0, 1, 4}, {4, 1, 8}, {5, 1, 4}, {39, 2, 1 + 7 * 2}, {7, -3, 1 - 15}};
  for (const auto& c : cases) {
    int values[Option::count] = {0};
    // Index -1 leaves all values zero, which shows the starting 1 by itself.
    if (c.index >= 0) values[c.index] = c.value;
    EXPECT_EQ(Config_Store::checksum(values), c.expected) << "index " << c.index;
  }
}

TEST_F(Config_Store_Test, PacketDelayAndOutOfRangeIndexes) {
  Config_Store store(3);
  EXPECT_EQ(store.get(Option::packet_delay), 10) << "the stored -1 reads as 10 ms";
  // The option stores a position in this list. get() turns it into milliseconds, while get_raw()
  // returns the position itself.
  const int delays[] = {0, 10, 40, 90, 160};
  for (int v = 0; v < 5; ++v) {
    store.set(Option::packet_delay, v);
    EXPECT_EQ(store.get(Option::packet_delay), delays[v]);
    EXPECT_EQ(store.get_raw(Option::packet_delay), v);
  }
  // Valid indexes are 0 to 39. Outside them reads give 0 and writes are dropped, so index 40 still
  // reads 0 after the set below.
  EXPECT_EQ(store.get(40), 0);
  EXPECT_EQ(store.get(-1), 0);
  store.set(40, 5);
  store.set(-1, 5);
  EXPECT_EQ(store.get(40), 0);
  EXPECT_EQ(store.get_default(40), 0);
  EXPECT_EQ(store.reset_to_default(40), 0);
  // The id passed to the constructor becomes the device option.
  EXPECT_EQ(store.get(Option::device_id), 3);
  EXPECT_EQ(store.get(Option::master_volume), 80);
  store.set(Option::master_volume, 100);
  // The reset also returns the value it put back.
  EXPECT_EQ(store.reset_to_default(Option::master_volume), 80);
  EXPECT_EQ(store.get(Option::window_width), 845);
  EXPECT_EQ(store.get(Option::window_height), 620);
}

TEST_F(Config_Store_Test, SavedFileHasExactFormatAndReadsBack) {
  std::string exports = tmp.path() + "/exports";
  mkdir(exports.c_str(), 0755);
  {
    Config_Store store(5);
    EXPECT_EQ(std::string(store.export_directory()), home);
    store.set(Option::master_volume, 99);
    store.set(Option::packet_delay, 2);
    store.set(Option::window_width, 1000);
    ASSERT_TRUE(store.set_export_directory(exports.c_str()));
    store.set_synchronised(true);
  }
  // This small file holds the last device id; a store built with -1 finds its device through it.
  EXPECT_EQ(read_all(config_dir() + "/default.cfg"), "5 ");
  std::string text = read_all(config_dir() + "/5.cfg");
  // 40 values each followed by a blank, the checksum, line end, export dir, line end.
  int values[Option::count];
  // Reading with >> skips the blanks, so the 40 values and then the checksum come out in file
  // order.
  std::istringstream in(text);
  for (int i = 0; i < Option::count; ++i) ASSERT_TRUE(in >> values[i]);
  int sum;
  ASSERT_TRUE(in >> sum);
  EXPECT_EQ(sum, Config_Store::checksum(values));
  // Field 5 is the device id, field 6 the volume and field 7 the packet delay. The delay is saved
  // as position 2, not as the 40 ms that get() returns for it.
  std::string expected_start = "-1 -1 -1 0 1 5 99 2 1 1 ";
  EXPECT_EQ(text.compare(0, expected_start.size(), expected_start), 0) << text;
  // The 2 stands for the line ends before and after the folder, so the comparison covers the
  // complete second line.
  EXPECT_EQ(text.substr(text.size() - exports.size() - 2), "\n" + exports + "\n");
  EXPECT_NE(text.find("1000 "), std::string::npos);
  EXPECT_EQ(text.find(".tmp"), std::string::npos);

  rec.calls.clear();
  Config_Store again(-1);  // the id used last time
  EXPECT_EQ(again.get(Option::device_id), 5);
  EXPECT_EQ(again.get(Option::master_volume), 99);
  EXPECT_EQ(again.get(Option::packet_delay), 40);
  EXPECT_EQ(again.get(Option::window_width), 1000);
  EXPECT_EQ(std::string(again.export_directory()), exports);
  EXPECT_TRUE(rec.starting_with("message(").empty());
  EXPECT_TRUE(rec.starting_with("alert(").empty());
}

TEST_F(Config_Store_Test, DefaultFileOfNewDeviceChecksTheDefaults) {
  int defaults[Option::count];
  {
    Config_Store store(7);
    // Nothing is set on this store, so the defaults collected here are what its file should add up
    // to.
    for (int i = 0; i < Option::count; ++i) defaults[i] = store.get_default(i);
    store.set_synchronised(true);
  }
  std::istringstream in(read_all(config_dir() + "/7.cfg"));
  int v, sum;
  // The values are read just to get past them to the checksum.
  for (int i = 0; i < Option::count; ++i) in >> v;
  in >> sum;
  EXPECT_EQ(sum, Config_Store::checksum(defaults));
}

// Where field k of the saved first line starts.
std::size_t field_start(const std::string& text, int k) {
  std::size_t pos = 0;
  // Each round moves to one past the next blank, so k = 6 ends on the volume. The text must have
  // at least k blanks: a failed find gives npos, and npos + 1 wraps to 0.
  for (int i = 0; i < k; ++i) pos = text.find(' ', pos) + 1;
  return pos;
}

TEST_F(Config_Store_Test, DamagedFileKeepsWhatCanStillBeReadAndACopy) {
  using Damage = std::string (*)(const std::string&);
  // A setting that is lost shows its default: volume 80, delay -1, width 845, knob colour 2. The
  // delay is the raw stored position, not milliseconds.
  struct Case {
    const char* what;
    Damage damage;
    int kept;  // settings the notice counts as kept
    int volume, delay, width, knob;
    bool export_kept;
  } cases[] = {
      {"one value changed by hand",
       [](const std::string& t) {
         // Field 6 is swapped for 100, and the -1 keeps the blank before field 7. Every value
         // still reads and is in range, so all 40 are kept although the checksum no longer fits.
         return t.substr(0, field_start(t, 6)) + "100" + t.substr(field_start(t, 7) - 1);
       },
       40, 100, 2, 1000, 4, true},
      {"a value out of its range",
       [](const std::string& t) {
         // 300 is no valid volume, so this one setting falls back to 80 and the other 39 stay.
         return t.substr(0, field_start(t, 6)) + "300" + t.substr(field_start(t, 7) - 1);
       },
       39, 80, 2, 1000, 4, true},
      {"a garbled value",
       [](const std::string& t) {
         std::string d = t;
         // The second digit of 99 changes, giving "9x". The blanks are intact, so the fields after
         // it can still be told apart.
         d[field_start(t, 6) + 1] = 'x';
         return d;
       },
       39, 80, 2, 1000, 4, true},
      {"two values run together",
       [](const std::string& t) {
         std::string d = t;
         // With the blank between fields 6 and 7 gone, later values can no longer be matched to
         // their positions. Fields 0 to 5 are kept, which makes 6; the folder survives because it
         // has its own line.
         d[field_start(t, 7) - 1] = '\0';
         return d;
       },
       6, 80, -1, 845, 2, true},
      {"cut off inside a value",
       [](const std::string& t) { return t.substr(0, field_start(t, 21) + 2); }, 21, 99, 2, 845, 2,
       false},
      {"zeros over the end",
       [](const std::string& t) {
         // Fields 0 to 29 stay readable. The width is among them and the knob colour is not; the
         // folder line is overwritten as well.
         const std::size_t from = field_start(t, 30);
         return t.substr(0, from) + std::string(t.size() - from, '\0');
       },
       30, 99, 2, 1000, 2, false},
      {"a value lost cleanly",
       [](const std::string& t) {
         // Field 3 disappears with its blank, leaving 39 well-formed values. Nothing shows where
         // the gap is, so any of them could be in the wrong place and none is kept.
         return t.substr(0, field_start(t, 3)) + t.substr(field_start(t, 4));
       },
       0, 80, -1, 845, 2, true},
      {"empty", [](const std::string&) { return std::string(); }, 0, 80, -1, 845, 2, false},
      {"not a configuration at all",
       [](const std::string&) { return std::string("\x01\xff not a config\n"); }, 0, 80, -1, 845, 2,
       false},
  };
  const std::string exports = tmp.path() + "/exports";
  mkdir(exports.c_str(), 0755);
  const std::string path = config_dir() + "/9.cfg";
  for (const auto& c : cases) {
    {
      // From the second case on, this opens the file that the previous case left repaired. Setting
      // every tested value again gives each damage the same starting contents.
      Config_Store store(9);
      store.set(Option::master_volume, 99);
      store.set(Option::packet_delay, 2);
      store.set(Option::window_width, 1000);
      store.set(Option::knob_colour, 4);
      ASSERT_TRUE(store.set_export_directory(exports.c_str()));
      store.set_synchronised(true);
    }
    const std::string damaged = c.damage(read_all(path));
    write_all(path, damaged);
    rec.calls.clear();
    {
      Config_Store store(9);
      const auto notices = rec.starting_with("show_notice(");
      // Fatal on failure, because the next line needs the first notice to exist.
      ASSERT_EQ(notices.size(), 1u) << c.what;
      const std::string& notice = notices[0];
      EXPECT_NE(notice.find("The configuration file\n" + path + "\nis damaged."), std::string::npos)
          << c.what << ": " << notice;
      // The notice words the two extremes differently, so 40 and 0 cannot be checked with the
      // general phrase.
      const std::string count = c.kept == 40  ? "All 40 settings"
                                : c.kept == 0 ? "None of its 40 settings"
                                              : std::to_string(c.kept) + " of its 40 settings";
      EXPECT_NE(notice.find(count), std::string::npos) << c.what << ": " << notice;
      // The folder must be mentioned exactly when it was kept, so both a missing and a wrong
      // mention fail.
      EXPECT_EQ(notice.find("export folder was kept") != std::string::npos, c.export_kept)
          << c.what << ": " << notice;
      EXPECT_TRUE(rec.starting_with("message(").empty()) << c.what;
      EXPECT_TRUE(rec.starting_with("alert(").empty()) << c.what;
      // The copy named in the notice holds the damaged bytes.
      const std::size_t at = notice.find("A copy of it was kept as\n");
      ASSERT_NE(at, std::string::npos) << c.what;
      const std::size_t from = at + std::string("A copy of it was kept as\n").size();
      // The name of the copy is the text between that phrase and the next line end.
      const std::string copy = notice.substr(from, notice.find('\n', from) - from);
      EXPECT_EQ(copy.rfind(path + ".broken-", 0), 0u) << copy;
      EXPECT_EQ(read_all(copy), damaged) << c.what;
      // Removed so that copies do not pile up from case to case.
      std::remove(copy.c_str());

      EXPECT_EQ(store.get(Option::master_volume), c.volume) << c.what;
      EXPECT_EQ(store.get_raw(Option::packet_delay), c.delay) << c.what;
      EXPECT_EQ(store.get(Option::window_width), c.width) << c.what;
      EXPECT_EQ(store.get(Option::knob_colour), c.knob) << c.what;
      // The id is right even where its own field was lost, since the constructor was given it.
      EXPECT_EQ(store.get(Option::device_id), 9) << c.what;
      EXPECT_EQ(std::string(store.export_directory()), c.export_kept ? exports : home) << c.what;
    }
    // The file was repaired at once: the next start reads what was kept,
    // without a word, even though that run was never synchronised.
    rec.calls.clear();
    Config_Store again(9);
    EXPECT_TRUE(rec.starting_with("show_notice(").empty()) << c.what;
    EXPECT_EQ(again.get(Option::master_volume), c.volume) << c.what;
    EXPECT_EQ(again.get(Option::window_width), c.width) << c.what;
  }
}

// New configurations drag knobs both ways (3); a file keeps the mode it
// holds, and 3 is a value the program writes, so a damaged file keeps it too.
TEST_F(Config_Store_Test, KnobJobKeepsTheModeOfTheFile) {
  // This temporary store is never synchronised, so it leaves no file for the cases below.
  EXPECT_EQ(Config_Store(4).get(Option::knob_drag_mode), 3);
  const std::string path = config_dir() + "/4.cfg";
  const struct {
    const char* what;
    int written;
    bool damage;  // another value changed by hand, so the checksum fails
    int read;
  } cases[] = {
      {"horizontal, as older versions wrote by default", 1, false, 1},
      {"radial", 0, false, 0},
      {"both ways", 3, false, 3},
      {"both ways in a damaged file", 3, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Config_Store store(4);
      store.set(Option::knob_drag_mode, c.written);
      store.set_synchronised(true);
    }
    if (c.damage) {
      // The volume in field 6 is changed while the checksum stays, so the file counts as damaged
      // although the drag mode in field 11 is untouched.
      const std::string t = read_all(path);
      write_all(path, t.substr(0, field_start(t, 6)) + "100" + t.substr(field_start(t, 7) - 1));
    }
    rec.calls.clear();
    Config_Store store(4);
    EXPECT_EQ(store.get(Option::knob_drag_mode), c.read);
    EXPECT_EQ(rec.starting_with("show_notice(").size(), c.damage ? 1u : 0u);
    // Reading the option back is not enough: the mode also has to reach the controls through
    // apply.
    store.apply(false);
    EXPECT_TRUE(rec.called("set_knob_drag_mode(" + std::to_string(c.read) + ")"));
  }
  // A mode no version writes is damage: the default stands.
  {
    const std::string t = read_all(path);
    // The valid modes end at 3, so 4 is out of range; the checksum is also left as it was.
    write_all(path, t.substr(0, field_start(t, 11)) + "4" + t.substr(field_start(t, 12) - 1));
  }
  EXPECT_EQ(Config_Store(4).get(Option::knob_drag_mode), 3);
}

// "Show values under knobs" lives beside the 40 options and is pushed with
// them; off unless it was switched on.
TEST_F(Config_Store_Test, ShowValuesIsASideSettingOffByDefault) {
  {
    Config_Store store(6);
    rec.calls.clear();
    // Applied before the switch is changed, so this sees the default.
    store.apply(false);
    EXPECT_TRUE(rec.called("set_show_values(0)"));
    store.side().set_bool(Side_Key::show_values, true);
    store.set_synchronised(true);
  }
  // Side settings go into a file of their own, as key=value text, written along with the main one.
  EXPECT_NE(read_all(config_dir() + "/6.side").find("show_values=1"), std::string::npos);
  Config_Store again(6);
  rec.calls.clear();
  again.apply(false);
  EXPECT_TRUE(rec.called("set_show_values(1)"));
}

TEST_F(Config_Store_Test, IntactFileOfAnotherFormatIsReplacedByDefaults) {
  // 35 values and their checksum: whole, but not this version's options.
  int values[Option::count] = {0};
  std::string text;
  for (int i = 0; i < 35; ++i) {
    // The 99 is at index 6, weight 4. Thirty-five ones would add 7 * 25 = 175, the 98 extra add
    // 392, and with the starting 1 the checksum is 568.
    values[i] = i == 6 ? 99 : 1;
    text += std::to_string(values[i]) + " ";
  }
  // The last five array entries are still zero and add nothing, so the sum over 40 values is also
  // right for the 35 written. That valid checksum is what separates an older layout from damage.
  text += std::to_string(Config_Store::checksum(values)) + "\n\n";
  const std::string path = config_dir() + "/9.cfg";
  { Config_Store make_folder(9); }
  // Building a store has just created the folder; write_all could not do that.
  write_all(path, text);
  rec.calls.clear();
  Config_Store store(9);
  EXPECT_TRUE(
      rec.called("message(Configuration format changed, using default values.\nSorry for the "
                 "inconvenience.)"));
  EXPECT_TRUE(rec.starting_with("show_notice(").empty());
  // The old file is already gone while the store is still alive, so the removal does not wait for
  // a save.
  EXPECT_FALSE(exists(path));
  EXPECT_EQ(store.get(Option::master_volume), 80);
}

TEST_F(Config_Store_Test, NothingIsWrittenWithoutSynchronisation) {
  { Config_Store store(4); }
  EXPECT_FALSE(exists(config_dir() + "/4.cfg"));
  EXPECT_FALSE(exists(config_dir() + "/default.cfg"));
}

TEST_F(Config_Store_Test, PortableFolderIsUsedWhenPresent) {
  // The store looks for this folder relative to the working directory, which SetUp moved to work.
  mkdir((work + "/tessaran-config").c_str(), 0755);
  {
    Config_Store store(2);
    EXPECT_STREQ(store.directory(), "./tessaran-config");
    store.set_synchronised(true);
  }
  EXPECT_TRUE(rec.called("show_portable_labels(1)"));
  EXPECT_TRUE(exists(work + "/tessaran-config/2.cfg"));
  EXPECT_FALSE(exists(xdg)) << "nothing is created under the application-data folder";
}

TEST_F(Config_Store_Test, MissingExportFolderInFileKeepsProfileFolder) {
  std::string gone = tmp.path() + "/gone";
  mkdir(gone.c_str(), 0755);
  {
    Config_Store store(6);
    // The folder has to exist at this point, because setting a missing one is refused.
    ASSERT_TRUE(store.set_export_directory(gone.c_str()));
    store.set_synchronised(true);
  }
  // Removed between the two stores, so the saved path is valid text that leads nowhere.
  rmdir(gone.c_str());
  rec.calls.clear();
  Config_Store store(6);
  EXPECT_TRUE(rec.called("alert(Directory must exist.)"));
  EXPECT_EQ(std::string(store.export_directory()), home);
  // A refused folder leaves the current one in place.
  EXPECT_FALSE(store.set_export_directory(gone.c_str()));
  EXPECT_EQ(std::string(store.export_directory()), home);
}

TEST_F(Config_Store_Test, ConfigurationFolderThatCannotBeCreated) {
  // A regular file at this path makes it impossible to create a folder below it.
  write_all(xdg, "a file where the folder should be");
  rec.calls.clear();
  { Config_Store store(1); }
  // Only the beginning is matched, as the system's reason follows the dash.
  auto alerts =
      rec.starting_with("alert(Could not create configuration directory:\n" + config_dir() + " - ");
  EXPECT_EQ(alerts.size(), 1u);
}

// A store that cannot be written says which files and why: in an alert, or,
// while the exit holds the warnings, only on standard error and to the exit.
TEST_F(Config_Store_Test, FailedSaveNamesEachFileAndTheReason) {
  for (bool held : {false, true}) {
    rec.calls.clear();
    // Starts each round with no warning left over, so the one taken at the end belongs to this
    // round.
    ASSERT_EQ(Config_Store::take_held_save_warnings(), "");
    Config_Store::hold_save_warnings(held);
    testing::internal::CaptureStderr();
    {
      Config_Store store(8);
      store.set_synchronised(true);
      // Make the folder unusable after creation: replace it by a file.
      ASSERT_EQ(rmdir(config_dir().c_str()), 0);
      // The rmdir above succeeds only on an empty folder, so nothing had been saved yet. With a
      // file in the folder's place, each write at destruction fails with "Not a directory".
      write_all(config_dir(), "x");
    }
    const std::string terminal = testing::internal::GetCapturedStderr();
    // The switch is static and would otherwise stay on for later tests.
    Config_Store::hold_save_warnings(false);
    const std::string d = config_dir();
    const std::string warning = "Warning:\nCould not write the config file.\n" + d +
                                "/default.cfg: Not a directory\n" + d +
                                "/8.cfg: Not a directory\n" + d + "/8.side: Not a directory";
    // Standard error gets the warning in both rounds; holding changes only whether an alert
    // appears or the text is kept for the exit.
    EXPECT_NE(terminal.find(warning + "\n"), std::string::npos) << terminal;
    EXPECT_EQ(rec.called("alert(" + warning + ")"), !held);
    EXPECT_EQ(Config_Store::take_held_save_warnings(), held ? warning : "");
    // Puts an empty folder back, so that the next round's store can be built normally.
    ASSERT_EQ(std::remove(d.c_str()), 0);
    ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
  }
}

TEST_F(Config_Store_Test, ApplyPushesEveryPreference) {
  Config_Store store(3);
  // Position 3 is 90 ms, but the choice on the screen is set by position, as checked further down.
  store.set(Option::packet_delay, 3);
  store.set(Option::knob_colour, 9);  // out of range counts as 2
  rec.calls.clear();
  // With true only the colours are pushed, six calls in all; the other preferences follow with
  // false.
  store.apply(true);
  EXPECT_EQ(rec.calls.size(), 6u);
  EXPECT_EQ(rec.calls[0], "set_colour(49,105,112,108)");
  EXPECT_EQ(rec.calls[4], "set_colour(8,241,241,217)");
  EXPECT_EQ(rec.calls[5], "set_knob_colours(2,2)");
  rec.calls.clear();
  store.apply(false);
  EXPECT_TRUE(rec.called("set_device_id_fields(3)"));
  EXPECT_TRUE(rec.called("set_packet_delay_choice(3)"));
  EXPECT_TRUE(rec.called("set_master_volume(80)"));
  EXPECT_TRUE(rec.called("set_confirmations(0,1,1)"));
  EXPECT_TRUE(rec.called("set_log_switches(1,1,0,0)"));
  // The window is resized after everything else has been pushed.
  EXPECT_EQ(rec.calls.back(), "resize_main_window(845,620)");

  // No store has been saved here, so -1 finds no last device and the id fields are left alone.
  Config_Store unknown(-1);
  rec.calls.clear();
  unknown.apply(false);
  EXPECT_TRUE(rec.starting_with("set_device_id_fields").empty());
  EXPECT_TRUE(rec.starting_with("set_packet_delay_choice").empty())
      << "the choice keeps its initial item when no delay is stored";
}

}  // namespace
