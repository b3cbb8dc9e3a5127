#include "app/Drop_Path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/Temp_Dir.h"

namespace {

TEST(Drop_Path, TakesOneExistingFileAsPathOrLocalUri) {
  Temp_Dir tmp;
  const std::string file = tmp.path() + "/Pad Warm%.syx";
  std::ofstream(file) << "x";
  struct Case {
    std::string dropped;
  } cases[] = {
      {file},
      {file + "\n"},
      {file + "\r\n"},
      {"file://" + tmp.path() + "/Pad%20Warm%25.syx"},
      {"file://localhost" + tmp.path() + "/Pad%20Warm%25.syx\r\n"},
      {"# a comment line of a URI list\nfile://" + tmp.path() + "/Pad%20Warm%25.syx"},
  };
  for (const auto& c : cases) {
    std::string path, error;
    EXPECT_TRUE(Drop_Path::take(c.dropped, path, error)) << c.dropped << ": " << error;
    EXPECT_EQ(path, file) << c.dropped;
  }
}

TEST(Drop_Path, RefusesWhatIsNotOneExistingFile) {
  Temp_Dir tmp;
  const std::string a = tmp.path() + "/a.syx", b = tmp.path() + "/b.syx";
  std::ofstream(a) << "x";
  std::ofstream(b) << "x";
  struct Case {
    std::string dropped;
    std::string error;
  } cases[] = {
      {"", "*** Nothing dropped."},
      {a + "\n" + b, "*** Drop one file at a time."},
      {"file://" + a + "\r\nfile://" + b + "\r\n", "*** Drop one file at a time."},
      {tmp.path(), "*** Not a file: " + tmp.path()},
      {tmp.path() + "/missing.syx", "*** File not found: " + tmp.path() + "/missing.syx"},
      {"file://otherhost/tmp/a.syx", "*** Only local files can be imported."},
      {"http://example.invalid/a.syx", "*** Only local files can be imported."},
      {"file://" + tmp.path() + "/a%2", "*** Dropped file name is not valid."},
      {"file://" + tmp.path() + "/a%00.syx", "*** Dropped file name is not valid."},
      {"/" + std::string(1100, 'x'), "*** Dropped text too long: drop a single .syx file."},
  };
  for (const auto& c : cases) {
    std::string path = "untouched", error;
    EXPECT_FALSE(Drop_Path::take(c.dropped, path, error)) << c.dropped;
    EXPECT_EQ(error, c.error) << c.dropped;
    EXPECT_TRUE(path.empty());
  }
}

}  // namespace
