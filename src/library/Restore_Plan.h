#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Bank_File.h"

// What a restore will do with a bank file: which dumps go to which user
// location of the device, in the order they are sent, and which are left
// out and why. Made before anything is sent, so that the user is asked
// about exactly what will happen. No device, no screen: a plain reading of
// the file against the device's limits.
class Restore_Plan {
 public:
  // The device's user memory as far as a restore cares.
  struct Limits {
    int user_programs = 0;  // the user bank's size
    int setups = 0;         // multisetup locations (16 or 64)
    int user_patterns = 0;  // user arpeggiator patterns (100)
    // The device's own multisetup dump: its length and the block sizes of
    // its header (bytes 6-19). A multisetup of another layout would put its
    // values into the wrong places, so it is not sent. Empty: not checked.
    std::vector<uint8_t> setup_layout;
    std::size_t setup_length = 0;
    // The device's sound ROMs; programs whose sounds come from others are
    // restored all the same, but said to need them. Not checked unless
    // roms_known.
    bool roms_known = false;
    std::vector<int> sound_roms;
  };

  // A sound ROM the device does not have, and the user locations of the
  // programs that need it, in the order they are sent.
  struct Missing_Rom {
    int rom = 0;
    std::vector<int> programs;
  };

  // One dump to send.
  struct Job {
    Bank_File::Kind kind = Bank_File::Kind::unknown;
    int number = 0;  // the user location it goes to
    // Its messages (F0 ... F7), exactly as in the file: a program's header
    // and data packets, or the one message of a multisetup or pattern.
    std::vector<std::vector<uint8_t>> messages;
    // The name it brings for the name tables: 16 characters for programs
    // and multisetups, 12 for patterns; characters outside space ... tilde
    // made spaces.
    std::string name;
    // A program's sound ROMs that the device does not have.
    std::vector<int> missing_roms;
    std::size_t bytes() const;
  };

  // Sorts the file's items into jobs (programs, then multisetups, then
  // patterns, each in the file's order) and the rest into the two lists of
  // lines below.
  void make(const Bank_File& file, const Limits& limits);

  const std::vector<Job>& jobs() const { return jobs_; }
  int count(Bank_File::Kind kind) const;
  // Damaged dumps of the file (one line each, as the file reader words them).
  const std::vector<std::string>& damaged() const { return damaged_; }
  // Whole dumps that are not restored, with the reason: "program (edit
  // buffer): no user location."
  const std::vector<std::string>& left_out() const { return left_out_; }
  // The sound ROMs the programs to be sent need and the device lacks, by
  // ROM id.
  const std::vector<Missing_Rom>& missing_roms() const { return missing_roms_; }
  // "36 programs need the Composer ROM, which this device does not have.",
  // a line for each missing ROM; the programs written (the user locations,
  // as missing_roms() lists them) when written is given: "3 programs that
  // were restored need the XTREM ROM, which this device does not have:
  // programs 0-2, 7."
  static std::string missing_rom_lines(const std::vector<Missing_Rom>& missing, bool written);
  // Program numbers, runs shortened: "0-35, 40, 42".
  static std::string numbers_text(const std::vector<int>& numbers);

  // "512 programs, 64 multisetups and 100 arpeggiator patterns"; "nothing"
  // when all three are 0.
  static std::string counts_text(int programs, int setups, int patterns);
  // The one question before a restore, with the lists of what is not sent.
  std::string question() const;
  // The lines of a list, at most max_lines of them, then "... and N more.".
  static std::string lines(const std::vector<std::string>& list, std::size_t max_lines);

  // Lines shown of each list in the question and the report.
  static constexpr std::size_t shown_lines = 8;

 private:
  // The missing ROMs of these jobs, by ROM id.
  static std::vector<Missing_Rom> missing_roms_of(const std::vector<Job>& jobs);

  std::vector<Job> jobs_;
  std::vector<std::string> damaged_;
  std::vector<std::string> left_out_;
  std::vector<Missing_Rom> missing_roms_;
};
