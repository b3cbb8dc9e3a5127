#pragma once

#include <cstddef>
#include <string>

#include "app/Config_Store.h"

// The text of an "<id>.cfg": the 40 values, each followed by a blank, the
// checksum, a line end, the export directory, a line end. Reading tells an
// intact file from one of another option count (intact in itself: its own
// checksum holds) and from a damaged one, of which it keeps what can still
// be trusted. No file access, no screen.
namespace Config_File {

// Reads decimal integers the way scanf("%d") would, from a text held in memory.
class Number_Reader {
 public:
  explicit Number_Reader(const std::string& text) : text_(text) {}
  bool read(int& value);
  // Skips the rest of the current line, then returns the next one (without
  // its line end, at most 1023 characters); false when there is none.
  bool next_line(std::string& line);

 private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

enum class Verdict { intact, other_format, damaged };

struct Reading {
  Verdict verdict = Verdict::damaged;
  // intact: every value. damaged: the values that could still be read;
  // readable[i] tells which (the others hold 0).
  int values[Option::count] = {0};
  bool readable[Option::count] = {false};
  int readable_count = 0;
  // The line after the values, when there is one (an empty line is an
  // export directory that was never set). For a damaged file only a line
  // free of control characters.
  bool has_export_line = false;
  std::string export_line;
};

// device_id: the id that names the file. A damaged file's value counts as
// readable when it parses whole, sits where its position is certain (before
// the first sign of a lost or merged value, or anywhere when the first line
// holds the right number of fields) and lies in the range the program
// writes for its option.
Reading read(const std::string& text, int device_id);

// The file's text for these values.
std::string text_of(const int* values, const char* export_directory);

}  // namespace Config_File
