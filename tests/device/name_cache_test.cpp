// The name-cache files of a ROM: which sizes are trusted, what is written,
// and the file-name patterns of cache deletion.

#include "device/Name_Cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Device_Test_Env.h"
#include "app/Config_Store.h"
#include "app/File_Util.h"
#include "device/ROM.h"
#include "support/Owner.h"

namespace {

std::string file_bytes_of(const std::string& path) {
  std::vector<unsigned char> bytes;
  File_Util::read_file(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

std::string numbered(int i) {
  std::string name = "Name " + std::to_string(i);
  name.resize(16, ' ');
  return name;
}

TEST(Name_Cache_Files, FileNamesOfEveryForm) {
  EXPECT_EQ(Name_Cache::rom_path("/c", 1, 4), "/c/n_prs_4");
  EXPECT_EQ(Name_Cache::rom_path("/c", 2, 4), "/c/n_ins_4");
  EXPECT_EQ(Name_Cache::rom_path("/c", 3, 67), "/c/n_arp_67");
  EXPECT_EQ(Name_Cache::rom_path("/c", 6, 4), "/c/n_rff_4");
  EXPECT_EQ(Name_Cache::user_path("/c", 1, 5), "/c/n_prs_0_5");
  EXPECT_EQ(Name_Cache::user_path("/c", 3, 5), "/c/n_arp_0_5");
  EXPECT_EQ(Name_Cache::setup_path("/c", 5), "/c/n_set_0_5");
  EXPECT_EQ(Name_Cache::rom_path("/c", 4, 4), "");
}

TEST(Name_Cache_Files, DeletionPatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"n_prs_0_5", "n_???_0_*", true},
      {"n_set_0_12", "n_???_0_*", true},
      {"n_prs_4", "n_???_0_*", false},
      {"n_prs_0_5", "n_???_0_5", true},
      {"n_prs_0_15", "n_???_0_5", false},
      {"n_prs_3", "n_???_[123456789]*", true},
      {"n_rff_67", "n_???_[123456789]*", true},
      {"n_prs_0_3", "n_???_[123456789]*", false},
      {"n_prs_3", "n_???_3", true},
      {"n_prs_13", "n_???_3", false},
      {"n_pr_3", "n_???_3", false},
      {"0.cfg", "n_???_[123456789]*", false},
      {"n_ab_x", "n_[a-c]?_*", true},
      {"n_db_x", "n_[a-c]?_*", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Name_Cache::matches(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
  EXPECT_EQ(Name_Cache::user_pattern(127), "n_???_0_*");
  EXPECT_EQ(Name_Cache::user_pattern(5), "n_???_0_5");
  EXPECT_EQ(Name_Cache::rom_pattern(1), "n_???_[123456789]*");
  EXPECT_EQ(Name_Cache::rom_pattern(3), "n_???_3");
}

class ROM_Cache : public ::testing::Test {
 protected:
  void SetUp() override {
    owner().set_config_store(std::make_unique<Config_Store>(5));
    dir = cfg->directory();
  }
  void TearDown() override { owner().end_config_store(); }
  void write(const std::string& name, std::size_t records, char fill = 'a') {
    std::string bytes(records * 16, fill);
    ASSERT_TRUE(File_Util::write_atomically(dir + "/" + name, bytes.data(), bytes.size()));
  }
  Device_Env env;
  std::string dir;
};

TEST_F(ROM_Cache, OnlyACacheThatFitsIsRead) {
  struct Case {
    const char* file;
    int type;
    std::size_t bytes;
    int result;  // -1: read; otherwise the names still to fetch
  };
  const Case cases[] = {
      {"n_prs_4", 1, 20 * 16, -1},      // exactly the program count
      {"n_prs_4", 1, 19 * 16, 20},      // a cache of another ROM size
      {"n_prs_4", 1, 20 * 16 + 3, 20},  // not whole records
      {"n_ins_4", 2, 0, 7},             // empty, but 7 instruments
      {"n_arp_4", 3, 120 * 16, -1},     // patterns: whatever was stored
      {"n_arp_4", 3, 301 * 16, 0},      // more than a ROM can have
      {"n_rff_4", 6, 0, -1},            // a ROM without riffs
      {"n_rff_4", 6, 1001 * 16, 0},
  };
  for (const Case& c : cases) {
    std::string bytes(c.bytes, 'N');
    ASSERT_TRUE(File_Util::write_atomically(dir + "/" + c.file, bytes.data(), bytes.size()));
    ROM rom(4, 20, 7);
    EXPECT_EQ(rom.load_names(c.type), c.result) << c.file << " " << c.bytes;
    if (c.result == -1) {
      EXPECT_EQ(rom.get_attribute(c.type), static_cast<int>(c.bytes / 16)) << c.file;
    } else {
      EXPECT_EQ(rom.get_name(c.type, 0), nullptr) << c.file;
    }
  }
  ROM rom(4, 20, 7);
  EXPECT_EQ(rom.load_names(1), 20);  // no such file
  EXPECT_EQ(rom.load_names(4), -1);  // not a type with a cache
}

TEST_F(ROM_Cache, ListsWhoseNamesCameTwiceAreReadOnTheNextStart) {
  // Under load every late reply to a name asked for again brings that name
  // a second time. The cache written must still be one the next start
  // trusts, or it fetches the whole list again.
  struct Case {
    int type;
    int names;
  };
  for (const Case& c : {Case{3, 200}, Case{6, 600}}) {
    {
      ROM rom(4, 20, 7);
      for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < c.names; ++i)
          ASSERT_TRUE(rom.set_name(c.type, i, numbered(i).c_str())) << c.type << " " << i;
      ASSERT_TRUE(rom.save_names(c.type)) << c.type;
    }
    ROM next(4, 20, 7);
    EXPECT_EQ(next.load_names(c.type), -1) << c.type;
    EXPECT_EQ(next.get_attribute(c.type), c.names) << c.type;
    const char* last = next.get_name(c.type, c.names - 1);
    ASSERT_NE(last, nullptr) << c.type;
    EXPECT_EQ(std::string(last, 16), numbered(c.names - 1)) << c.type;
  }
}

TEST_F(ROM_Cache, UserBankCachesUseTheDeviceId) {
  write("n_prs_0_5", 8, 'p');
  write("n_arp_0_5", 99, 'q');  // a user bank always has 100 patterns
  ROM user(0, 8, 0);
  EXPECT_EQ(user.load_names(1), -1);
  EXPECT_EQ(std::string(user.get_name(1, 7), 16), std::string(16, 'p'));
  EXPECT_EQ(user.load_names(3), 100);
}

TEST_F(ROM_Cache, SavedNamesReadBackAndUnfetchedOnesAreBlank) {
  {
    ROM rom(4, 3, 2);
    ASSERT_TRUE(rom.set_name(1, 0, "Pad:Warm Str 01 "));
    ASSERT_TRUE(rom.set_name(1, 2, "Bas:Deep Sub 02 "));
    ASSERT_TRUE(rom.set_name(3, 0, "Arp Up      "));
    ASSERT_TRUE(rom.set_name(3, 1, "Arp Down    "));
    ASSERT_TRUE(rom.save_names(1));
    ASSERT_TRUE(rom.save_names(3));
    ASSERT_TRUE(rom.save_names(6));  // no riff stored: an empty cache
    ASSERT_TRUE(rom.save_names(2));  // nothing stored at all: blanks
    EXPECT_FALSE(rom.save_names(5));
  }
  EXPECT_EQ(file_bytes_of(dir + "/n_prs_4"),
            "Pad:Warm Str 01 " + std::string(16, ' ') + "Bas:Deep Sub 02 ");
  EXPECT_EQ(file_bytes_of(dir + "/n_arp_4"), "Arp Up          Arp Down        ");
  EXPECT_EQ(file_bytes_of(dir + "/n_rff_4"), "");
  EXPECT_EQ(file_bytes_of(dir + "/n_ins_4"), std::string(32, ' '));
  // Nothing but the caches is left in the folder (no temporary files).
  std::size_t files = 0;
  for (const auto& name : Name_Cache::list(dir))
    if (name.rfind("n_", 0) == 0) ++files;
  EXPECT_EQ(files, 4u);

  ROM again(4, 3, 2);
  EXPECT_EQ(again.load_names(3), -1);
  EXPECT_EQ(again.get_attribute(3), 2);
  EXPECT_TRUE(env.rec.called("show_arp_rom(4)"));
  EXPECT_EQ(again.load_names(1), -1);
  EXPECT_EQ(std::string(again.get_name(1, 2), 16), "Bas:Deep Sub 02 ");
  // A loaded pattern table still takes any pattern number.
  EXPECT_TRUE(again.set_name(3, 250, "Late        "));
}

}  // namespace
