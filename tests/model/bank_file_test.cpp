/*
 * Checks that Bank_File splits a run of bytes into program, multisetup and pattern dumps, keeps
 * the good ones unchanged and reports the rest with a reason and an offset. The helpers build
 * valid images with a chosen number, damage them in one chosen way and join them into a file
 * image. parse() or read() then fills items() and rejects(), which are compared in file order. A
 * damaged dump must not cost its intact neighbours.
 */
#include "model/Bank_File.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/Temp_Dir.h"
#include "tests/model/Model_Fixture.h"

namespace {

using Kind = Bank_File::Kind;
using Verdict = Bank_File::Verdict;
using Bytes = std::vector<uint8_t>;

// The number goes into the header as two 7-bit halves, low half first; -1 becomes 0x7F 0x7F and is
// expected back as -1. The packet checksums start at byte 45, so changing bytes 7 and 8 leaves
// them valid.
Bytes program(int number, int length = 1607) {
  Bytes b = make_program(length);
  b[7] = static_cast<uint8_t>(number & 0x7F);
  b[8] = static_cast<uint8_t>((number >> 7) & 0x7F);
  return b;
}

Bytes multisetup(int number) {
  Bytes b = make_multisetup(690, typical_counts);
  b[74] = static_cast<uint8_t>(number);
  b[40] = 0x33;  // something besides zeros, so that a shifted copy shows
  return b;
}

// The number is split as in program(), but the high half is not masked, so it must not be
// negative: 1100 gives 76 and 8. The filler is taken modulo 101 to stay below 0x80, so no data
// byte can pass for a status byte.
Bytes pattern(int number, std::size_t length = 285) {
  Bytes b(length, 0);
  const uint8_t head[] = {0xF0, 0x18, 0x0F, 0x00, 0x55, 0x18};
  std::copy(std::begin(head), std::end(head), b.begin());
  b[6] = static_cast<uint8_t>(number & 0x7F);
  b[7] = static_cast<uint8_t>(number >> 7);
  for (std::size_t i = 8; i + 1 < length; ++i) b[i] = static_cast<uint8_t>(i % 101);
  b[length - 1] = 0xF7;
  return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes bad_checksum(Bytes b) {
  // The third packet starts at 546, so this is byte 646. It holds 64 and becomes 65, still a legal
  // data byte, which leaves the checksum as the one thing that fails.
  b[36 + 2 * 255 + 100] ^= 0x01;  // a data byte of the third packet
  return b;
}

// The length has to be below the size of the image, since resize() would otherwise append zeros
// instead of cutting.
Bytes cut(Bytes b, std::size_t length) {
  b.resize(length);
  return b;
}

Bytes text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

// Binary mode keeps the platform from translating line ends, which would spoil a byte comparison.
// A file that can't be opened gives an empty result.
Bytes read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(Bank_File_Test, ProgramsMultisetupsAndPatternsComeBackByteForByte) {
  // The lengths differ on purpose: with 255-byte packets after a 36-byte header, programs of 1605,
  // 1607 and 1615 bytes end in packets of 39, 41 and 49 bytes, so the parser can't rely on one
  // fixed size.
  const Bytes items[] = {program(5),        multisetup(3),      pattern(40),
                         program(-1, 1615), program(127, 1605), pattern(1100, 300)};
  const std::pair<Kind, int> expect[] = {{Kind::program, 5},      {Kind::multisetup, 3},
                                         {Kind::arp_pattern, 40}, {Kind::program, -1},
                                         {Kind::program, 127},    {Kind::arp_pattern, 1100}};
  Bytes file;
  for (const Bytes& i : items) file.insert(file.end(), i.begin(), i.end());

  Bank_File bank;
  bank.parse(file.data(), file.size());
  EXPECT_TRUE(bank.rejects().empty());
  ASSERT_EQ(bank.items().size(), std::size(items));
  for (std::size_t i = 0; i < std::size(items); ++i) {
    EXPECT_EQ(bank.items()[i].kind, expect[i].first) << i;
    EXPECT_EQ(bank.items()[i].number, expect[i].second) << i;
    EXPECT_EQ(bank.items()[i].bytes, items[i]) << i;
  }

  Temp_Dir dir;
  std::string path = dir.path() + "/bank.syx";
  ASSERT_TRUE(bank.write(path));
  EXPECT_EQ(read_all(path), file);
  Bank_File again;
  ASSERT_TRUE(again.read(path));
  EXPECT_EQ(again.items().size(), std::size(items));
  EXPECT_TRUE(again.rejects().empty());
}

TEST(Bank_File_Test, BadDumpsAreRefusedWithTheirReasonAndTheOthersKept) {
  struct Case {
    const char* what;
    Bytes file;
    std::vector<std::pair<Kind, int>> items;
    std::vector<std::pair<Verdict, Kind>> rejects;
  } cases[] = {
      {"empty file", {}, {}, {}},
      {"a text file",
       text("Pad:Warm Strings\nnot a dump\n"),
       {},
       {{Verdict::not_sysex, Kind::unknown}}},
      {"cut inside the last program",
       cat({program(1), multisetup(2), cut(program(9), 1000)}),
       {{Kind::program, 1}, {Kind::multisetup, 2}},
       {{Verdict::truncated, Kind::program}}},
      {"cut after a program's header",
       cat({cut(program(9), 36), pattern(3)}),
       {{Kind::arp_pattern, 3}},
       {{Verdict::truncated, Kind::program}}},
      {"a multisetup without its end",
       cat({pattern(3), cut(multisetup(2), 500)}),
       {{Kind::arp_pattern, 3}},
       {{Verdict::truncated, Kind::unknown}}},
      {"a bad checksum in the middle program",
       cat({program(1), bad_checksum(program(2)), pattern(7)}),
       {{Kind::program, 1}, {Kind::arp_pattern, 7}},
       {{Verdict::bad_checksum, Kind::program}}},
      {"a device inquiry between dumps",
       cat({multisetup(0), Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, multisetup(1)}),
       {{Kind::multisetup, 0}, {Kind::multisetup, 1}},
       {{Verdict::unknown_message, Kind::unknown}}},
      {"a data packet without its header",
       cat({[] {
              // Bytes 36 to 290 are the first data packet, complete with checksum and end byte, so
              // it is refused for lacking its header and not for damage.
              Bytes b = program(4);
              return Bytes(b.begin() + 36, b.begin() + 36 + 255);
            }(),
            pattern(5)}),
       {{Kind::arp_pattern, 5}},
       {{Verdict::unknown_message, Kind::unknown}}},
      {"a pattern too short for its steps",
       cat({pattern(5, 120), program(6)}),
       {{Kind::program, 6}},
       {{Verdict::bad_length, Kind::arp_pattern}}},
      {"a status byte inside a multisetup",
       [] {
         // The status byte breaks the multisetup off at byte 300. What follows up to the next 0xF0
         // belongs to no message, hence two rejects from one damaged dump.
         Bytes b = multisetup(4);
         b[300] = 0x90;
         return cat({b, program(8)});
       }(),
       {{Kind::program, 8}},
       {{Verdict::truncated, Kind::unknown}, {Verdict::not_sysex, Kind::unknown}}},
      {"a pattern message with nothing in it",
       cat({Bytes{0xF0, 0x18, 0x0F, 0x00, 0x55, 0x18, 0xF7}, pattern(2)}),
       {{Kind::arp_pattern, 2}},
       {{Verdict::bad_length, Kind::arp_pattern}}},
      {"text between two dumps",
       cat({pattern(1), text("junk"), pattern(2)}),
       {{Kind::arp_pattern, 1}, {Kind::arp_pattern, 2}},
       {{Verdict::not_sysex, Kind::unknown}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bank_File bank;
    bank.parse(c.file.data(), c.file.size());
    // The sizes are asserted before the loops index both lists; a mismatch ends the whole test, so
    // later cases don't run.
    ASSERT_EQ(bank.items().size(), c.items.size());
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(bank.items()[i].kind, c.items[i].first);
      EXPECT_EQ(bank.items()[i].number, c.items[i].second);
    }
    ASSERT_EQ(bank.rejects().size(), c.rejects.size());
    for (std::size_t i = 0; i < c.rejects.size(); ++i) {
      EXPECT_EQ(bank.rejects()[i].verdict, c.rejects[i].first) << i;
      EXPECT_EQ(bank.rejects()[i].kind, c.rejects[i].second) << i;
    }
  }
}

TEST(Bank_File_Test, ARejectNamesWhereAndWhatAndWhy) {
  Bytes file = cat({program(1), bad_checksum(program(12))});
  Bank_File bank;
  bank.parse(file.data(), file.size());
  ASSERT_EQ(bank.rejects().size(), 1u);
  // The first program takes bytes 0 to 1606, so the second starts at 1607. Its number is still
  // reported, because it is in the header and not in the damaged packet.
  EXPECT_EQ(bank.rejects()[0].offset, 1607u);
  EXPECT_EQ(Bank_File::describe(bank.rejects()[0]), "At byte 1607: program 12: bad checksum.");
}

TEST(Bank_File_Test, AFileThatCannotBeReadSaysSo) {
  Temp_Dir dir;
  Bank_File bank;
  EXPECT_FALSE(bank.read(dir.path() + "/missing.syx"));
  // A failed read has to leave a message behind as well as return false.
  EXPECT_FALSE(bank.error().empty());
  EXPECT_FALSE(bank.read(dir.path()));  // a folder
  // write() is expected to fail when the folder is absent, not to create it.
  EXPECT_FALSE(bank.write(dir.path() + "/no/such/folder/bank.syx"));
}

}  // namespace
