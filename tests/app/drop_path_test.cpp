/*
 * Checks Drop_Path::take, which splits dropped text into lines, skips blank and comment lines, and
 * turns plain paths and file URIs into a list of local paths. One test covers accepted drops and
 * the order of their paths, the other the error text for each kind of refusal.
 */
#include "app/Drop_Path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/Temp_Dir.h"

namespace {

using Paths = std::vector<std::string>;

TEST(Drop_Path, TakesExistingFilesAndFoldersAsPathsOrLocalUris) {
  Temp_Dir tmp;
  // The blank and the percent sign must be written %20 and %25 in a URI, while a plain path is
  // taken literally.
  const std::string file = tmp.path() + "/Pad Warm%.syx";
  const std::string other = tmp.path() + "/b.syx";
  std::ofstream(file) << "x";
  std::ofstream(other) << "x";
  struct Case {
    std::string dropped;
    Paths paths;
  } cases[] = {
      {file, {file}},
      {file + "\n", {file}},
      {file + "\r\n", {file}},
      {"file://" + tmp.path() + "/Pad%20Warm%25.syx", {file}},
      {"file://localhost" + tmp.path() + "/Pad%20Warm%25.syx\r\n", {file}},
      {"# a comment line of a URI list\nfile://" + tmp.path() + "/Pad%20Warm%25.syx", {file}},
      {tmp.path(), {tmp.path()}},
      {"file://" + tmp.path() + "/b.syx\r\nfile://" + tmp.path() + "/Pad%20Warm%25.syx\r\n",
       {other, file}},
      {other + "\n" + tmp.path(), {other, tmp.path()}},
  };
  for (const auto& c : cases) {
    Paths paths;
    std::string error;
    EXPECT_TRUE(Drop_Path::take(c.dropped, paths, error)) << c.dropped << ": " << error;
    EXPECT_EQ(paths, c.paths) << c.dropped;
  }
}

TEST(Drop_Path, RefusesTheWholeDropForOneBadEntry) {
  Temp_Dir tmp;
  const std::string a = tmp.path() + "/a.syx";
  std::ofstream(a) << "x";
  const std::string fifo = tmp.path() + "/pipe";
  // A pipe exists but is neither a regular file nor a folder, so it gets an error different from
  // that of a missing path.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    // The 70000 line ends hold just one real path, so that limit applies to the raw text and not
    // to the number of entries.
    std::string dropped;
    std::string error;
  } cases[] = {
      {"", "*** Nothing dropped."},
      {"\r\n# only a comment\r\n", "*** Nothing dropped."},
      {tmp.path() + "/missing.syx", "*** File not found: " + tmp.path() + "/missing.syx"},
      {a + "\n" + tmp.path() + "/missing.syx",
       "*** File not found: " + tmp.path() + "/missing.syx"},
      {fifo, "*** Not a file: " + fifo},
      {"file://otherhost/tmp/a.syx", "*** Only local files can be imported."},
      {a + "\nfile://otherhost" + a, "*** Only local files can be imported."},
      {"http://example.invalid/a.syx", "*** Only local files can be imported."},
      {"file://" + tmp.path() + "/a%2", "*** Dropped file name is not valid."},
      {"file://" + tmp.path() + "/a%00.syx", "*** Dropped file name is not valid."},
      {"/" + std::string(1100, 'x'), "*** Dropped file name too long."},
      {std::string(70000, '\n') + a,
       "*** Dropped text too long: drop fewer files, or their folder."},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show that a refusal empties the list, also when a good entry came
    // before the bad one.
    Paths paths = {"untouched"};
    std::string error;
    EXPECT_FALSE(Drop_Path::take(c.dropped, paths, error)) << c.dropped.substr(0, 80);
    EXPECT_EQ(error, c.error) << c.dropped.substr(0, 80);
    EXPECT_TRUE(paths.empty());
  }
}

}  // namespace
