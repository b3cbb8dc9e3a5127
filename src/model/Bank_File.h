#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bank files (".syx"): whole dumps of the family one after another, byte for
// byte as the device sends them: program dumps (a header message and its data
// packets), multisetup dumps and arpeggiator pattern dumps. The device or any
// SysEx tool can take such a file back as it is. Reading splits a file into
// its dumps and checks each one; a bad dump is refused on its own, with the
// reason, and the good ones around it are kept.
class Bank_File {
 public:
  enum class Kind { program, multisetup, arp_pattern, unknown };
  enum class Verdict {
    ok,
    truncated,        // a message or a program dump ends before it is whole
    bad_checksum,     // a program data packet whose checksum does not match
    not_sysex,        // bytes outside any SysEx message
    unknown_message,  // a message that is no dump of the family
    bad_length,       // a dump whose length or framing no device sends
  };

  struct Item {
    Kind kind = Kind::unknown;
    // The number the dump carries: the program number (-1 the edit buffer),
    // the multisetup number, the pattern number.
    int number = 0;
    std::vector<uint8_t> bytes;  // the dump's messages, exactly as in the file
  };

  // One refused part of a file.
  struct Reject {
    std::size_t offset = 0;  // of its first byte in the file
    Kind kind = Kind::unknown;
    int number = 0;  // as for Item, when kind is known
    Verdict verdict = Verdict::ok;
  };

  // Files past this size are refused unread: a full device backup is a few
  // megabytes at most.
  static constexpr std::size_t largest_file = 32u << 20;
  // Pattern dumps hold the steps (26 ... 281), then the ROM id before F7.
  static constexpr std::size_t pattern_length_min = 285;
  // Multisetup dumps reach the multisetup number at byte 74 and end in two
  // bytes more.
  static constexpr std::size_t setup_number_offset = 74;
  static constexpr std::size_t setup_length_min = 77;

  // Splits bytes into items and rejects; any input, any length.
  void parse(const uint8_t* bytes, std::size_t length);
  // Reads and parses a file. False (with error() set) when the file cannot
  // be opened or read or is larger than largest_file; a file that holds bad
  // dumps still reads as true, with them in rejects().
  bool read(const std::string& path);
  // Writes the items' bytes one after another, replacing the file
  // atomically. False when the file could not be written.
  bool write(const std::string& path) const;

  void add(Item item) { items_.push_back(std::move(item)); }
  const std::vector<Item>& items() const { return items_; }
  const std::vector<Reject>& rejects() const { return rejects_; }
  const std::string& error() const { return error_; }

  // "bad checksum", "truncated", ...
  static const char* verdict_text(Verdict v);
  // "program 12", "multisetup 3", "arpeggiator pattern 40", "program (edit
  // buffer)", "message".
  static std::string item_text(Kind kind, int number);
  // One line about a reject: "At byte 1607: program 12: bad checksum."
  static std::string describe(const Reject& r);

 private:
  std::vector<Item> items_;
  std::vector<Reject> rejects_;
  std::string error_;
};
