#include "app/Config_File.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Config_File {
namespace {

// What the program itself writes for each option: a value outside its
// range in a damaged file is damage, not a setting.
struct Range {
  int low, high;
};
constexpr int largest_port_index = 1023;
constexpr int largest_window_side = 32767;
constexpr Range option_ranges[Option::count] = {
    {-1, largest_port_index},  // 0 output port
    {-1, largest_port_index},  // 1 input port
    {-1, largest_port_index},  // 2 controller port
    {0, 16},                   // 3 controller channel, 16 all
    {0, 1},                    // 4 map to the basic channel
    {-1, 126},                 // 5 device id (must name the file)
    {0, 127},                  // 6 master volume
    {-1, 4},                   // 7 packet delay item
    {0, 1},                    // 8 closed-loop upload
    {0, 1},                    // 9 closed-loop download
    {0, 1},                    // 10 tooltips
    {0, 3},                    // 11 knob drag mode (3: both ways)
    {0, 1},                    // 12 confirm exit
    {0, 1},                    // 13 confirm randomize
    {0, 1},                    // 14 confirm dismiss
    {0, 1},                    // 15 envelope shared mode
    {0, 1},                    // 16 value display on release
    {0, 1},                    // 17 log outgoing SysEx
    {0, 1},                    // 18 log incoming SysEx
    {0, 1},                    // 19 log outgoing events
    {0, 1},                    // 20 log incoming events
    {1, largest_window_side},  // 21 window width
    {1, largest_window_side},  // 22 window height
    {0, 255},
    {0, 255},
    {0, 255},
    {0, 255},
    {0, 255},  // 23-27 colours
    {0, 255},
    {0, 255},
    {0, 255},
    {0, 255},
    {0, 255},  // 28-32
    {0, 255},
    {0, 255},
    {0, 255},
    {0, 255},
    {0, 255},  // 33-37
    {0, 4},    // 38 knob colour
    {0, 4},    // 39 knob scale colour
};

// A whole field as a decimal integer (a sign and digits, nothing else).
bool parse_field(const std::string& field, int& value) {
  std::size_t i = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
  if (i >= field.size()) return false;
  for (std::size_t k = i; k < field.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(field[k]))) return false;
  errno = 0;
  const long long v = std::strtoll(field.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool is_number(const std::string& field) {
  int value = 0;
  return parse_field(field, value);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The fields of the first line. cut: the file ends inside that line, so its
// last field may have lost characters (it is left out).
std::vector<std::string> first_line_fields(const std::string& text, bool& cut) {
  const std::size_t eol = text.find('\n');
  cut = eol == std::string::npos;
  const std::string line = text.substr(0, cut ? text.size() : eol);
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size()) break;
    std::size_t end = i;
    while (end < line.size() && !is_blank(line[end])) ++end;
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
  if (cut && !fields.empty() && !is_blank(line.back())) fields.pop_back();
  return fields;
}

// Every field a number and the last one the checksum of the others: a file
// written with another number of options, whole.
bool other_format(const std::vector<std::string>& fields) {
  if (fields.size() < 2 || fields.size() == Option::count + 1) return false;
  uint32_t sum = 1;
  int value = 0;
  for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
    if (!parse_field(fields[i], value)) return false;
    sum += static_cast<uint32_t>(i % 5 + 3) * static_cast<uint32_t>(value);
  }
  return parse_field(fields.back(), value) && static_cast<int>(sum) == value;
}

bool in_range(int index, int value, int device_id) {
  if (index == Option::device_id) return value == device_id;
  return value >= option_ranges[index].low && value <= option_ranges[index].high;
}

// The second line, when it is there and holds no control character.
bool clean_second_line(const std::string& text, std::string& line) {
  const std::size_t eol = text.find('\n');
  if (eol == std::string::npos || eol + 1 >= text.size()) return false;
  std::size_t end = text.find('\n', eol + 1);
  if (end == std::string::npos) end = text.size();
  line = text.substr(eol + 1, end - eol - 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > 1023) return false;
  for (char c : line)
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) return false;
  return true;
}

}  // namespace

bool Number_Reader::read(int& value) {
  while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  if (pos_ >= text_.size()) return false;
  const char* start = text_.c_str() + pos_;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(start, &end, 10);
  if (end == start || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  pos_ += static_cast<std::size_t>(end - start);
  value = static_cast<int>(v);
  return true;
}

bool Number_Reader::next_line(std::string& line) {
  std::size_t eol = text_.find('\n', pos_);
  if (eol == std::string::npos) return false;
  pos_ = eol + 1;
  if (pos_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) end = text_.size();
  line = text_.substr(pos_, end - pos_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > 1023) line.resize(1023);
  pos_ = end;
  return true;
}

Reading read(const std::string& text, int device_id) {
  Reading r;
  {
    Number_Reader reader(text);
    bool complete = true;
    for (int i = 0; i < Option::count && complete; ++i) complete = reader.read(r.values[i]);
    int stored_checksum = 0;
    complete = complete && reader.read(stored_checksum);
    if (complete) r.has_export_line = reader.next_line(r.export_line);
    if (complete && Config_Store::checksum(r.values) == stored_checksum) {
      r.verdict = Verdict::intact;
      r.readable_count = Option::count;
      for (bool& b : r.readable) b = true;
      return r;
    }
  }

  bool cut = false;
  const std::vector<std::string> fields = first_line_fields(text, cut);
  if (!cut && other_format(fields)) {
    // The export directory line as the 40-value reading found it.
    Reading other;
    other.verdict = Verdict::other_format;
    other.has_export_line = r.has_export_line;
    other.export_line = r.export_line;
    return other;
  }
  r = Reading();

  r.verdict = Verdict::damaged;
  // With 41 fields on a whole first line every value sits in its place,
  // whatever became of its neighbours. Otherwise a value was lost or two
  // ran together. A cut file simply ends early. A field that is no number
  // (two values and the garbled blank between them) is where the places
  // become uncertain. A whole line of numbers with one too few or too many
  // lost or gained a value cleanly somewhere: no place can be told.
  const bool places_certain = !cut && fields.size() == Option::count + 1;
  bool all_numbers = true;
  for (const std::string& f : fields) all_numbers = all_numbers && is_number(f);
  const bool no_place_certain = !cut && !places_certain && all_numbers;
  for (std::size_t i = 0; !no_place_certain && i < fields.size() && i < Option::count; ++i) {
    int value = 0;
    const int index = static_cast<int>(i);
    if (!parse_field(fields[i], value)) {
      if (!places_certain) break;
      continue;
    }
    if (!in_range(index, value, device_id)) continue;
    r.values[index] = value;
    r.readable[index] = true;
    ++r.readable_count;
  }
  r.has_export_line = clean_second_line(text, r.export_line);
  return r;
}

std::string text_of(const int* values, const char* export_directory) {
  std::string text;
  for (int i = 0; i < Option::count; ++i) text += std::to_string(values[i]) + " ";
  text += std::to_string(Config_Store::checksum(values)) + "\n";
  text += export_directory ? export_directory : "";
  text += "\n";
  return text;
}

}  // namespace Config_File
