// The settings file beside the configuration file, and the configuration
// store's handling of it and of an unreadable "default.cfg".

#include "app/Side_Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Config_Store.h"
#include "app/Context.h"
#include "app/Process.h"
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so the caller's comparison has
// to reveal it.
std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces any earlier content and writes the string's full length, NUL bytes included. The stream
// closes on return, so the text can be loaded at once.
void write_all(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

TEST(Side_Settings, ValuesReadBackAsTheyWereSetAndUnknownKeysSurvive) {
  Temp_Dir tmp;
  const std::string path = tmp.path() + "/3.side";
  // Written by a newer version: a key this one does not know, a comment.
  write_all(path, "# note\nfuture_key=some value \noutput_port_name=old\n");
  Side_Settings s;
  ASSERT_TRUE(s.load(path));
  EXPECT_TRUE(s.report().empty());
  EXPECT_TRUE(s.set(Side_Key::output_port_name, "JACK: tessaran-sim:in"));
  // The blanks at both ends and the further '=' signs come back only if a line is split at its
  // first '=' and the value is not trimmed.
  EXPECT_TRUE(s.set(Side_Key::input_port_name, "  blanks kept = and '=' too "));
  EXPECT_TRUE(s.set_bool("fast_sync", true));
  EXPECT_TRUE(s.set_int("count", -42));
  ASSERT_TRUE(s.save(path));

  Side_Settings back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back.get("future_key"), "some value ");
  EXPECT_EQ(back.get(Side_Key::output_port_name), "JACK: tessaran-sim:in");
  EXPECT_EQ(back.get(Side_Key::input_port_name), "  blanks kept = and '=' too ");
  EXPECT_TRUE(back.get_bool("fast_sync"));
  EXPECT_EQ(back.get_int("count"), -42);
  // Two keys come from the first file and three from the set calls: setting output_port_name
  // replaced its entry, and the comment line is not counted.
  EXPECT_EQ(back.entries().size(), 5u);
  EXPECT_EQ(back.entries()[0].first, "future_key") << "the order is kept";

  back.remove("future_key");
  EXPECT_FALSE(back.has("future_key"));
  EXPECT_EQ(back.get("future_key", "none"), "none");
}

TEST(Side_Settings, BadKeysAndValuesAreRefusedAndOddValuesReadAsTheFallback) {
  Side_Settings s;
  EXPECT_FALSE(s.set("", "x"));
  EXPECT_FALSE(s.set("Upper", "x"));
  EXPECT_FALSE(s.set("with space", "x"));
  // The file has one entry per line, so a line break inside a value would come back as a second,
  // broken line.
  EXPECT_FALSE(s.set("key", "two\nlines"));
  EXPECT_FALSE(s.set("key", "carriage\rreturn"));
  // The explicit length 8 carries the text past the NUL; without it the string would end at "nul"
  // and be a valid value.
  EXPECT_FALSE(s.set("key", std::string("nul\0byte", 8)));
  EXPECT_TRUE(s.entries().empty());

  // Integers are read with the fallback 7, so a 7 in as_int marks a refused number: "12abc" has a
  // tail and 99999999999 does not fit an int, while " 5" is accepted despite its blank.
  struct Case {
    const char* value;
    int as_int;
    int as_bool;  // -1: the fallback
  } cases[] = {{"17", 17, -1},         {"-3", -3, -1}, {"1", 1, 1},      {"0", 0, 0},
               {"true", 7, 1},         {"off", 7, 0},  {"12abc", 7, -1}, {"", 7, -1},
               {"99999999999", 7, -1}, {" 5", 5, -1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(s.set("v", c.value));
    EXPECT_EQ(s.get_int("v", 7), c.as_int) << c.value;
    // Reading with both fallbacks tells a recognised value from an ignored one: "off" gives false
    // twice, whereas "17" gives whichever fallback was passed.
    if (c.as_bool >= 0) {
      EXPECT_EQ(s.get_bool("v", false), c.as_bool == 1) << c.value;
      EXPECT_EQ(s.get_bool("v", true), c.as_bool == 1) << c.value;
    } else {
      EXPECT_FALSE(s.get_bool("v", false)) << c.value;
      EXPECT_TRUE(s.get_bool("v", true)) << c.value;
    }
  }
  EXPECT_EQ(s.get_int("missing", 9), 9);
}

TEST(Side_Settings, ADamagedFileIsReportedAndIgnored) {
  Temp_Dir tmp;
  const std::string path = tmp.path() + "/3.side";
  // The first text starts with a good line, so a partial load would show. In the last, length 21
  // takes in the NUL and the two characters after it.
  const std::string damaged[] = {
      "output_port_name=a\nno equals sign here\n",
      "=value without key\n",
      "Bad-Key=x\n",
      std::string("output_port_name=a\0b\n", 21),
  };
  for (const std::string& text : damaged) {
    write_all(path, text);
    Side_Settings s;
    // An entry set beforehand shows that a failed load also empties what the object already held.
    s.set("stale", "from before");
    EXPECT_FALSE(s.load(path)) << text;
    EXPECT_TRUE(s.entries().empty()) << text;
    EXPECT_NE(s.report().find(path), std::string::npos) << s.report();
    EXPECT_NE(s.report().find("damaged"), std::string::npos) << s.report();
  }
  Side_Settings missing;
  // A file that does not exist counts as a successful load with no entries to report, unlike a
  // damaged one.
  EXPECT_TRUE(missing.load(tmp.path() + "/none.side"));
  EXPECT_TRUE(missing.report().empty());
}

// The store with a home and configuration folder of the test's own.
class Config_Side_Test : public ::testing::Test {
 protected:
  // The variables must be set before a test makes its first store, since they decide where its
  // files go. getcwd allocates the buffer that TearDown frees.
  void SetUp() override {
    const std::string home = tmp.path() + "/home";
    mkdir(home.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmp.path() + "/xdg").c_str(), 1);
    old_cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(home.c_str()), 0);
    attach_screen(&rec);
  }
  // Runs before the members are destroyed, so the screen pointer is cleared while rec still exists
  // and the process leaves the temporary folder first.
  void TearDown() override {
    attach_screen(nullptr);
    if (old_cwd) {
      (void)!chdir(old_cwd);
      std::free(old_cwd);
    }
  }
  std::string dir() const { return tmp.path() + "/xdg/tessaran"; }
  // A device's files as a synchronised store saves them.
  void save_device(int id, int volume) {
    // The synchronised flag is what lets the store write. Once this function returns, the files
    // are on disk and default.cfg names this device as the last one used.
    Config_Store store(id);
    store.set(Option::master_volume, volume);
    store.side().set(Side_Key::output_port_name, "out of " + std::to_string(id));
    store.set_synchronised(true);
  }

  // Members are destroyed in reverse order, so the folder outlasts both the process object and the
  // recording interface.
  Temp_Dir tmp;
  Recording_UI rec;
  char* old_cwd = nullptr;
  Process process;
};

TEST_F(Config_Side_Test, TheSideSettingsAreSavedWithTheStoreOnly) {
  {
    Config_Store store(4);
    store.side().set(Side_Key::output_port_name, "never saved");
  }
  EXPECT_FALSE(std::ifstream(dir() + "/4.side").good()) << "not synchronised: nothing written";
  save_device(4, 90);
  EXPECT_EQ(read_all(dir() + "/4.side"),
            "# tessaran: settings beside the configuration file\noutput_port_name=out of 4\n");
  // With -1 the store takes its device from default.cfg, here 4.
  Config_Store back(-1);
  EXPECT_EQ(back.get(Option::device_id), 4);
  EXPECT_EQ(back.side().get(Side_Key::output_port_name), "out of 4");
  EXPECT_TRUE(back.take_load_report().empty());
}

TEST_F(Config_Side_Test, ADamagedSideFileLeavesTheFortyOptionsAlone) {
  save_device(4, 90);
  write_all(dir() + "/4.side", "garbage without equals\n");
  Config_Store store(4);
  EXPECT_EQ(store.get(Option::master_volume), 90);
  EXPECT_FALSE(store.side().has(Side_Key::output_port_name));
  const std::string report = store.take_load_report();
  EXPECT_NE(report.find("4.side is damaged"), std::string::npos) << report;
  EXPECT_TRUE(store.take_load_report().empty()) << "reported once";
}

// "default.cfg" that cannot be read: the device used last is the newest
// per-device file; "default.cfg" is rewritten, the per-device files are not
// touched.
TEST_F(Config_Side_Test, AnUnreadableDefaultFileIsReplacedByASoundOne) {
  // A sound file looks like "6 ", a number and a blank. The NUL case needs its length 3: built
  // from the bare literal it would be empty and select the folder case.
  struct Case {
    std::string text;  // empty: a folder in its place, which cannot be read as a file
  } cases[] = {{"garbage"}, {"7 8 "}, {"300 "}, {"5x"}, {std::string("\0\0\0", 3)}, {""}};
  for (const auto& c : cases) {
    save_device(2, 70);
    save_device(6, 60);  // saved last
    // Both files are copied before the store opens, so the comparisons below show whether recovery
    // changed them.
    const std::string six = read_all(dir() + "/6.cfg");
    const std::string two = read_all(dir() + "/2.cfg");
    const std::string path = dir() + "/default.cfg";
    // save_device has just written default.cfg, and mkdir fails on a path that already exists.
    std::remove(path.c_str());
    if (c.text.empty())
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    else
      write_all(path, c.text);

    Config_Store store(-1);
    EXPECT_EQ(store.get(Option::device_id), 6) << c.text;
    EXPECT_EQ(store.get(Option::master_volume), 60) << c.text;
    const std::string report = store.take_load_report();
    EXPECT_NE(report.find("default.cfg"), std::string::npos) << report;
    EXPECT_NE(report.find("using device 6"), std::string::npos) << report;
    if (!c.text.empty()) {
      EXPECT_EQ(read_all(path), "6 ") << "replaced by a sound one";
    }
    EXPECT_EQ(read_all(dir() + "/6.cfg"), six);
    EXPECT_EQ(read_all(dir() + "/2.cfg"), two);
    // The folder has to go, or write_all after the loop could not create a file under the same
    // name.
    if (c.text.empty()) rmdir(path.c_str());
  }
  // Nothing to recover from: the damaged file goes, the store is for no device.
  std::remove((dir() + "/2.cfg").c_str());
  // With both .cfg files gone no device can be recovered; the .side files left behind do not count
  // as one.
  std::remove((dir() + "/6.cfg").c_str());
  write_all(dir() + "/default.cfg", "rubbish");
  Config_Store store(-1);
  EXPECT_EQ(store.get(Option::device_id), -1);
  EXPECT_NE(store.take_load_report().find("no device to use"), std::string::npos);
  EXPECT_FALSE(std::ifstream(dir() + "/default.cfg").good());
}

// Device 0 is first saved in the ordinary folder with volume 90 and a port name. A built-in store
// that looked there would show these instead of 80 and no entry.
TEST_F(Config_Side_Test, TheBuiltInSynthesizerHasAFolderOfItsOwn) {
  save_device(0, 90);
  Config_Store store(-1, true);
  EXPECT_EQ(std::string(store.directory()), dir() + "/" + Config_Store::builtin_synth_folder);
  EXPECT_TRUE(store.builtin_synth());
  EXPECT_EQ(store.get(Option::master_volume), 80) << "the real device's file is not read";
  EXPECT_FALSE(store.side().has(Side_Key::output_port_name));
}

}  // namespace
