/*
 * Exercises writing a program dump to a .syx file and bringing one back into the edit buffer.
 * Export goes from a loaded dump through refreshed checksums and a file name derived from the
 * program name to a file on disk. Import runs the other way: connection, unsaved changes, opening,
 * format and checksum are tested before the host's edit buffer is replaced and uploaded. The
 * fixture's host keeps what was uploaded and how often. Its recorder keeps each message or
 * question in rec.calls and takes the user's replies from rec.answers, so answers have to be set
 * before the call that asks.
 */
#include "model/Program_File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model/Program_Arrivals.h"
#include "support/Temp_Dir.h"
#include "tests/model/Model_Fixture.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so callers compare size
// or contents.
std::vector<uint8_t> read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is closed on return, so the bytes are on disk before
// a test reads them back.
void write_all(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Descends into subfolders and lists folders too, so a stray entry at any depth changes the count.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.push_back(fs::relative(e.path(), dir).string());
  return names;
}

// The fourth character becomes "_" whatever it was, as do slashes, backslashes and control
// characters, and trailing spaces go. In "../..\\..x" the slash at index 2, the dot at index 3 and
// the backslash at index 5 are replaced, giving "..__._..x". "Ab" is padded first, so index 3
// exists and the result is "Ab _".
TEST(Program_File_Name, FollowsTheNameWithoutLeavingTheFolder) {
  struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"Pad:Warm Strings", "Pad_Warm Strings.syx"},
      {"Bs1-Fat         ", "Bs1_Fat.syx"},
      {"Pad Warm    A   ", "Pad_Warm    A.syx"},
      {"Ld /etc/passwd  ", "Ld _etc_passwd.syx"},
      {"../..\\..x      ", "..__._..x.syx"},
      {"Fx\tTab\x7F\x01    ", "Fx__ab__.syx"},
      {"Ab", "Ab _.syx"},  // short names are padded first
  };
  for (auto c : cases) EXPECT_EQ(Program_File::file_name(c.name), c.file) << c.name;
}

class Program_File_Test : public Model_Test {
 protected:
  std::string path_of(const char* file) const { return dir.path() + "/" + file; }
  Temp_Dir dir;
};

TEST_F(Program_File_Test, ExportWritesTheImageWithFreshChecksums) {
  Program_Dump& d = load();
  d.set_value(1411, 99, 2);  // the packet's checksum is now stale
  ASSERT_TRUE(Program_File::save(d, dir.path()));
  auto file = read_all(path_of("Pad_Warm Strings.syx"));
  ASSERT_EQ(file.size(), 1607u);
  // Together with the check below, this shows that save refreshes the checksums in the dump itself
  // and not just in the written copy.
  EXPECT_TRUE(std::equal(file.begin(), file.end(), d.bytes()));
  int p = 0;
  EXPECT_EQ(Program_File::check(file.data(), file.size(), p), Program_File::Verdict::ok);
  // The status line names the file written.
  EXPECT_EQ(rec.calls.back(),
            "status(Program file saved: " + path_of("Pad_Warm Strings.syx") + ")");
  EXPECT_TRUE(d.is_modified());                // exporting is not storing
  EXPECT_EQ(files_in(dir.path()).size(), 1u);  // no temporary file left behind
}

TEST_F(Program_File_Test, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  Program_Dump& d = load();
  const std::string path = path_of("Pad_Warm Strings.syx");
  write_all(path, {1, 2, 3});
  // An answer is the index of the button, counted from 0 in the order the question lists them.
  rec.answers = {0};  // "No"
  EXPECT_FALSE(Program_File::save(d, dir.path()));
  EXPECT_EQ(read_all(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_TRUE(rec.called("choice(Overwrite existing file?\n" + path + "|No|Overwrite|)"));
  EXPECT_EQ(rec.calls.back(), "status(Not exported: " + path + " kept as it was.)");
  rec.answers = {1};  // "Overwrite"
  EXPECT_TRUE(Program_File::save(d, dir.path()));
  EXPECT_EQ(read_all(path).size(), 1607u);
}

TEST_F(Program_File_Test, AnUnwritableFolderIsReported) {
  Program_Dump& d = load();
  // A folder that does not exist makes the write fail whatever rights the test runs with.
  EXPECT_FALSE(Program_File::save(d, dir.path() + "/missing"));
  EXPECT_EQ(rec.calls.back(), "alert(Could not write the file.\nDo you have permission to write?)");
  EXPECT_FALSE(Program_File::save(d, ""));
  EXPECT_FALSE(Program_File::export_edit_buffer(nullptr));
  EXPECT_EQ(rec.calls.back(), "status(*** Nothing to export.)");
}

// ---- import -------------------------------------------------------------------

class Program_Import_Test : public Program_File_Test {
 protected:
  // Import refuses to start without a multisetup in the host, so every import test needs one in
  // place.
  void SetUp() override {
    Program_File_Test::SetUp();
    auto s = make_multisetup(700, typical_counts);
    host.setup = std::make_unique<Multisetup_Dump>(700, s.data());
  }
  std::string file_with(const std::vector<uint8_t>& b, const char* name = "in.syx") {
    write_all(path_of(name), b);
    return path_of(name);
  }
  // One call after a loop covers all the files tried in it, because the counts add up over the
  // test.
  bool nothing_imported() const {
    return host.replaced == 0 && host.uploads == 0 && host.loaded == 0;
  }
};

TEST_F(Program_Import_Test, ExportThenImportGivesTheSamePayload) {
  Program_Dump& d = load();
  d.set_value(1992, -77, 3);
  d.set_value(915, 100, 0);
  ASSERT_TRUE(Program_File::save(d, dir.path()));
  // Taken after save, so it holds the refreshed checksums, and as a copy, so the comparison after
  // the import does not depend on the old dump.
  auto exported = std::vector<uint8_t>(d.bytes(), d.bytes() + d.length());
  // A modified dump would bring up the unsaved-changes question, and this test has no answer ready
  // for it.
  d.set_modified(false);

  ASSERT_TRUE(Program_File::import_file(path_of("Pad_Warm Strings.syx")));
  EXPECT_EQ(rec.calls.back(), "status(Uploading...)");
  ASSERT_TRUE(host.edit && host.revert);
  EXPECT_EQ(host.edit->get_value(1992, 3), -77);
  EXPECT_EQ(host.edit->packet_size(), 255);
  // Only the header's number and ROM change: the edit buffer is -1, ROM 0.
  for (int i = 0; i < 1607; ++i)
    if (i != 7 && i != 8 && i != 33 && i != 34) {
      // The packets start at 36, behind the header, so rewriting the number must leave their
      // payload and checksums as exported.
      ASSERT_EQ(host.uploaded[i], exported[i]) << i;
    }
  // -1 in 14 bits is two groups of 0x7F; byte 7 holds the low one.
  EXPECT_EQ(host.uploaded[7], 0x7F);
  EXPECT_EQ(host.edit->number(), -1);
  // The revert copy is the imported program.
  EXPECT_TRUE(std::equal(exported.begin(), exported.end(), host.revert->bytes()));
  EXPECT_EQ(host.uploads, 1);
  EXPECT_EQ(host.loaded, 1);
  EXPECT_FALSE(host.edit->is_modified());
}

TEST_F(Program_Import_Test, LengthsOutsideTheKnownFormsAreRefused) {
  // 1604 and 1616 are the nearest lengths below the short form (1605) and above the long form
  // (1615).
  for (int length : {1604, 1616, 100}) {
    auto b = make_program(length);
    EXPECT_FALSE(Program_File::import_file(file_with(b)));
    EXPECT_EQ(rec.calls.back(), "status(*** File format unsupported.)") << length;
  }
  EXPECT_TRUE(nothing_imported());
  // The short form is a program without parameter 1043.
  auto b = make_program(1605);
  EXPECT_TRUE(Program_File::import_file(file_with(b)));
  EXPECT_EQ(host.edit->get_value(1043), -999);
  EXPECT_EQ(host.edit->short_form(), 1);
}

TEST_F(Program_Import_Test, HeaderBytesAndPacketFramingAreChecked) {
  struct {
    int at;
    uint8_t value;
  } damage[] = {{0, 0xF2},
                {1, 0x19},
                {2, 0x0E},
                {4, 0x56},
                {1606, 0x00},
                // An F7 right after the first packet's F0: a packet too short for its framing.
                {40, 0xF7},
                // A packet that does not start with F0.
                {36 + 2 * 255, 0x00},
                // A packet that does not end with F7.
                {36 + 3 * 255 + 254, 0x00},
                // A header message that does not end with F7 or holds a status byte.
                {35, 0x00},
                {20, 0xF7},
                // A status byte inside a packet's payload or its header.
                {36 + 255 + 100, 0x80},
                {36 + 5 * 255 + 7, 0xF7},
                {36 + 6 * 255 + 20, 0xFE}};
  // Each round damages one byte of a fresh image, so nothing else can cause the refusal. Packet n
  // starts at 36 + 255n: 36 + 3 * 255 + 254 = 1055 is the last byte of packet 3, and 36 + 6 * 255
  // + 20 = 1586 lies in the short last packet, which runs from 1566 to 1606. Payload damage may
  // upset a checksum too, yet the format refusal is expected, not the checksum question.
  for (auto d : damage) {
    auto b = make_program(1607);
    b[d.at] = d.value;
    EXPECT_FALSE(Program_File::import_file(file_with(b))) << d.at;
    EXPECT_EQ(rec.calls.back(), "status(*** File format unsupported.)");
  }
  EXPECT_TRUE(nothing_imported());
}

TEST_F(Program_Import_Test, PacketSizeComesFromTheFirstDataPacket) {
  auto b = make_program(1607, 128);
  ASSERT_TRUE(Program_File::import_file(file_with(b)));
  EXPECT_EQ(host.edit->packet_size(), 128);
  // 1409 on layer 0 is stream position 230: packet 1 (117 payload bytes each), byte 113.
  const int off = 36 + 128 + 9 + 113;
  // Nine bytes before the payload and two after it leave 128 - 11 = 117 per packet. Position 230
  // is then 230 - 117 = 113 in packet 1, at offset 286; with 255-byte packets the same parameter
  // sits at 275.
  EXPECT_EQ(host.edit->offset_of(1409, 0), off);
  EXPECT_EQ(host.edit->get_value(1409, 0), Dump_Bytes::decode14(b[off], b[off + 1]));
}

TEST_F(Program_Import_Test, AWrongChecksumAsksFirst) {
  auto b = make_program(1607);
  // Flipping the lowest bit keeps the top bit clear, so the byte is no status byte and the framing
  // still passes; only the checksum is wrong.
  b[36 + 255 + 20] ^= 1;  // a payload byte of packet 1
  const std::string path = file_with(b);
  const std::string question =
      "choice(Checksum test failed! Import anyway?\nNote: This may work and cause exceptional "
      "results.|No|Import|)";
  rec.answers = {0};  // "No", the default
  EXPECT_FALSE(Program_File::import_file(path));
  EXPECT_TRUE(rec.called(question));
  EXPECT_EQ(rec.calls.back(), "status(File failed checksum test.)");
  EXPECT_TRUE(nothing_imported());

  rec.answers = {1};  // "Import"
  EXPECT_TRUE(Program_File::import_file(path));
  // The doubtful byte is uploaded as the file has it, not repaired.
  EXPECT_EQ(host.uploaded[36 + 255 + 20], b[36 + 255 + 20]);
}

TEST_F(Program_Import_Test, ChecksOrderBeforeReading) {
  auto b = make_program(1607);
  const std::string path = file_with(b);
  // Not connected.
  auto setup = std::move(host.setup);
  // The file itself is valid, so only the absent multisetup can stop this import.
  EXPECT_FALSE(Program_File::import_file(path));
  EXPECT_EQ(rec.calls.back(), "status(*** Must be connected.)");
  host.setup = std::move(setup);
  // Unsaved changes: "Cancel" keeps them.
  Program_Dump& d = load();
  // An equal value would not mark the dump as modified, and then no question would be asked.
  d.set_value(1411, 1, 0);
  Program_Dump* before = host.edit.get();
  rec.answers = {0};
  EXPECT_FALSE(Program_File::import_file(path));
  EXPECT_TRUE(
      rec.called("choice(Unsaved changes will be lost! Continue import?|Cancel|Continue|)"));
  EXPECT_EQ(host.edit.get(), before);
  // A file that cannot be opened, or a folder dropped instead.
  rec.answers = {1, 1};
  const char* open_failed =
      "alert(Could not open the file. Do you have read permissions?\nNote: You can only drop a "
      "single file.)";
  // The unsaved-changes question comes before the file is opened, so each of these two failing
  // imports has its own "Continue" answer.
  EXPECT_FALSE(Program_File::import_file(path_of("none.syx")));
  EXPECT_EQ(rec.calls.back(), open_failed);
  EXPECT_FALSE(Program_File::import_file(dir.path()));
  EXPECT_EQ(rec.calls.back(), open_failed);
  EXPECT_EQ(host.edit.get(), before);
  EXPECT_EQ(host.replaced, 0);
  // "Continue" imports.
  rec.answers = {1};
  EXPECT_TRUE(Program_File::import_file(path));
  EXPECT_EQ(host.replaced, 1);
}

// An entry of the program library goes in as a file does, behind a question
// that names what comes in and what is lost, but is not announced as read
// from a file: it is kept already.
TEST_F(Program_Import_Test, AnImageFromTheLibraryAsksWhatItReplacesAndIsNotAnnouncedAgain) {
  // Static so that the lambda below can count without a capture; set to 0 separately so that a
  // repeated run of the test starts afresh.
  static int announced;
  announced = 0;
  // Put back on the last line, so later tests do not report to this counter. The checks in between
  // are all EXPECT_, since a failing ASSERT_ would return before that line.
  Program_Receiver before = program_receiver;
  process.links().program_receiver = [](const uint8_t*, std::size_t, Program_Origin,
                                        const std::string&) { ++announced; };
  auto b = make_program(1607);
  auto setup = std::move(host.setup);
  EXPECT_FALSE(Program_File::import_image(b.data(), b.size(), "Ld:Saw Lead"));
  EXPECT_EQ(rec.calls.back(), "status(*** Must be connected.)");
  host.setup = std::move(setup);
  Program_Dump& d = load();
  d.set_value(1411, 1, 0);
  Program_Dump* edited = host.edit.get();
  rec.answers = {0};  // "Cancel"
  EXPECT_FALSE(Program_File::import_image(b.data(), b.size(), "Ld:Saw Lead"));
  // Comparing the whole list also proves that the attempt without a connection asked nothing.
  EXPECT_EQ(rec.starting_with("choice("),
            std::vector<std::string>{"choice(Load Ld:Saw Lead into the device's edit "
                                     "buffer?\nThe unsaved changes to Pad:Warm Strings "
                                     "will be lost.|Cancel|Load|)"});
  EXPECT_EQ(host.edit.get(), edited);
  EXPECT_EQ(host.uploads, 0);
  rec.answers = {1};  // "Load"
  EXPECT_TRUE(Program_File::import_image(b.data(), b.size(), "Ld:Saw Lead"));
  EXPECT_EQ(host.uploads, 1);
  EXPECT_EQ(host.edit->number(), -1);
  // The first 36 bytes are left out because the header is rewritten for the edit buffer.
  EXPECT_TRUE(std::equal(b.begin() + 36, b.end(), host.uploaded.begin() + 36));
  EXPECT_EQ(announced, 0);
  process.links().program_receiver = before;
}

}  // namespace
