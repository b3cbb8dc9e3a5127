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
#include "support/Recording_UI.h"
#include "support/Temp_Dir.h"

namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_all(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Every test runs with its own home, configuration folder and working
// directory, so nothing of the user's is read or written.
class Config_Store_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    home = tmp.path() + "/home";
    xdg = tmp.path() + "/xdg";
    work = tmp.path() + "/work";
    mkdir(home.c_str(), 0755);
    mkdir(work.c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    old_cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(work.c_str()), 0);
    ui = &rec;
  }
  void TearDown() override {
    ui = nullptr;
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
};

TEST(Config_Store_Checksum, WeightsRunThreeToSeven) {
  struct Case {
    int index;
    int value;
    int expected;
  } cases[] = {{-1, 0, 1}, {0, 1, 4}, {4, 1, 8}, {5, 1, 4}, {39, 2, 1 + 7 * 2}, {7, -3, 1 - 15}};
  for (const auto& c : cases) {
    int values[Option::count] = {0};
    if (c.index >= 0) values[c.index] = c.value;
    EXPECT_EQ(Config_Store::checksum(values), c.expected) << "index " << c.index;
  }
}

TEST_F(Config_Store_Test, PacketDelayAndOutOfRangeIndexes) {
  Config_Store store(3);
  EXPECT_EQ(store.get(Option::packet_delay), 10) << "the stored -1 reads as 10 ms";
  const int delays[] = {0, 10, 40, 90, 160};
  for (int v = 0; v < 5; ++v) {
    store.set(Option::packet_delay, v);
    EXPECT_EQ(store.get(Option::packet_delay), delays[v]);
    EXPECT_EQ(store.get_raw(Option::packet_delay), v);
  }
  EXPECT_EQ(store.get(40), 0);
  EXPECT_EQ(store.get(-1), 0);
  store.set(40, 5);
  store.set(-1, 5);
  EXPECT_EQ(store.get(40), 0);
  EXPECT_EQ(store.get_default(40), 0);
  EXPECT_EQ(store.reset_to_default(40), 0);
  EXPECT_EQ(store.get(Option::device_id), 3);
  EXPECT_EQ(store.get(Option::master_volume), 80);
  store.set(Option::master_volume, 100);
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
  EXPECT_EQ(read_all(config_dir() + "/default.cfg"), "5 ");
  std::string text = read_all(config_dir() + "/5.cfg");
  // 40 values each followed by a blank, the checksum, line end, export dir, line end.
  int values[Option::count];
  std::istringstream in(text);
  for (int i = 0; i < Option::count; ++i) ASSERT_TRUE(in >> values[i]);
  int sum;
  ASSERT_TRUE(in >> sum);
  EXPECT_EQ(sum, Config_Store::checksum(values));
  std::string expected_start = "-1 -1 -1 0 1 5 99 2 1 1 ";
  EXPECT_EQ(text.compare(0, expected_start.size(), expected_start), 0) << text;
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
    for (int i = 0; i < Option::count; ++i) defaults[i] = store.get_default(i);
    store.set_synchronised(true);
  }
  std::istringstream in(read_all(config_dir() + "/7.cfg"));
  int v, sum;
  for (int i = 0; i < Option::count; ++i) in >> v;
  in >> sum;
  EXPECT_EQ(sum, Config_Store::checksum(defaults));
}

TEST_F(Config_Store_Test, DamagedFilesAreRejectedAndDeleted) {
  struct Case {
    const char* what;
    std::string (*damage)(const std::string&);
  } cases[] = {
      {"one value changed by hand",
       [](const std::string& t) { return "0" + t.substr(t.find(' ')); }},
      {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
      {"garbage", [](const std::string&) { return std::string("\x01\xff not a config\n"); }},
      {"empty", [](const std::string&) { return std::string(); }},
  };
  for (const auto& c : cases) {
    {
      Config_Store store(9);
      store.set(Option::master_volume, 12);
      store.set_synchronised(true);
    }
    std::string path = config_dir() + "/9.cfg";
    write_all(path, c.damage(read_all(path)));
    rec.calls.clear();
    Config_Store store(9);
    EXPECT_TRUE(
        rec.called("message(Configuration format changed, using default values.\nSorry for the "
                   "inconvenience.)"))
        << c.what;
    EXPECT_FALSE(exists(path)) << c.what;
    EXPECT_EQ(store.get(Option::master_volume), 80) << c.what;
  }
}

TEST_F(Config_Store_Test, NothingIsWrittenWithoutSynchronisation) {
  { Config_Store store(4); }
  EXPECT_FALSE(exists(config_dir() + "/4.cfg"));
  EXPECT_FALSE(exists(config_dir() + "/default.cfg"));
}

TEST_F(Config_Store_Test, PortableFolderIsUsedWhenPresent) {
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
    ASSERT_TRUE(store.set_export_directory(gone.c_str()));
    store.set_synchronised(true);
  }
  rmdir(gone.c_str());
  rec.calls.clear();
  Config_Store store(6);
  EXPECT_TRUE(rec.called("alert(Directory must exist.)"));
  EXPECT_EQ(std::string(store.export_directory()), home);
  EXPECT_FALSE(store.set_export_directory(gone.c_str()));
  EXPECT_EQ(std::string(store.export_directory()), home);
}

TEST_F(Config_Store_Test, ConfigurationFolderThatCannotBeCreated) {
  write_all(xdg, "a file where the folder should be");
  rec.calls.clear();
  { Config_Store store(1); }
  auto alerts =
      rec.starting_with("alert(Could not create configuration directory:\n" + config_dir() + " - ");
  EXPECT_EQ(alerts.size(), 1u);
}

// A store that cannot be written says which files and why: in an alert, or,
// while the exit holds the warnings, only on standard error and to the exit.
TEST_F(Config_Store_Test, FailedSaveNamesEachFileAndTheReason) {
  for (bool held : {false, true}) {
    rec.calls.clear();
    ASSERT_EQ(Config_Store::take_held_save_warnings(), "");
    Config_Store::hold_save_warnings(held);
    testing::internal::CaptureStderr();
    {
      Config_Store store(8);
      store.set_synchronised(true);
      // Make the folder unusable after creation: replace it by a file.
      ASSERT_EQ(rmdir(config_dir().c_str()), 0);
      write_all(config_dir(), "x");
    }
    const std::string terminal = testing::internal::GetCapturedStderr();
    Config_Store::hold_save_warnings(false);
    const std::string d = config_dir();
    const std::string warning = "Warning:\nCould not write the config file.\n" + d +
                                "/default.cfg: Not a directory\n" + d +
                                "/8.cfg: Not a directory\n" + d + "/8.side: Not a directory";
    EXPECT_NE(terminal.find(warning + "\n"), std::string::npos) << terminal;
    EXPECT_EQ(rec.called("alert(" + warning + ")"), !held);
    EXPECT_EQ(Config_Store::take_held_save_warnings(), held ? warning : "");
    ASSERT_EQ(std::remove(d.c_str()), 0);
    ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
  }
}

TEST_F(Config_Store_Test, ApplyPushesEveryPreference) {
  Config_Store store(3);
  store.set(Option::packet_delay, 3);
  store.set(Option::knob_colour, 9);  // out of range counts as 2
  rec.calls.clear();
  store.apply(true);
  EXPECT_EQ(rec.calls.size(), 6u);
  EXPECT_EQ(rec.calls[0], "set_colour(49,140,150,145)");
  EXPECT_EQ(rec.calls[4], "set_colour(8,241,241,217)");
  EXPECT_EQ(rec.calls[5], "set_knob_colours(2,2)");
  rec.calls.clear();
  store.apply(false);
  EXPECT_TRUE(rec.called("set_device_id_fields(3)"));
  EXPECT_TRUE(rec.called("set_packet_delay_choice(3)"));
  EXPECT_TRUE(rec.called("set_master_volume(80)"));
  EXPECT_TRUE(rec.called("set_confirmations(0,1,1)"));
  EXPECT_TRUE(rec.called("set_log_switches(1,1,0,0)"));
  EXPECT_EQ(rec.calls.back(), "resize_main_window(845,620)");

  Config_Store unknown(-1);
  rec.calls.clear();
  unknown.apply(false);
  EXPECT_TRUE(rec.starting_with("set_device_id_fields").empty());
  EXPECT_TRUE(rec.starting_with("set_packet_delay_choice").empty())
      << "the choice keeps its initial item when no delay is stored";
}

}  // namespace
