/*
 * Turns the text of a drop into a list of checked local paths. take splits the text into entries
 * and passes them one by one to take_one, which strips and decodes a file URI and asks the file
 * system about the result. The first entry that fails ends the work, and its message is what the
 * caller gets. No state is kept between calls.
 */
#include "app/Drop_Path.h"

#include <sys/stat.h>

#include <vector>

namespace Drop_Path {
namespace {

constexpr const char file_scheme[] = "file://";
constexpr std::size_t file_scheme_length = sizeof file_scheme - 1;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The non-empty lines of the dropped text; comment lines of a URI list
// ("# ...") are not entries.
std::vector<std::string> entries(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  auto flush = [&] {
    if (!line.empty() && line[0] != '#') out.push_back(line);
    line.clear();
  };
  for (char c : text) {
    // A "\r\n" pair flushes twice; the second time the line is empty and is dropped.
    if (c == '\n' || c == '\r')
      flush();
    else
      line += c;
  }
  // The last line may come without a line break.
  flush();
  return out;
}

}  // namespace

bool percent_decode(const std::string& in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Both digits must be there: "%41" has size 3 and passes at i = 0, "%4" has size 2 and is
    // refused.
    if (i + 2 >= in.size()) return false;
    const int hi = hex_digit(in[i + 1]);
    const int lo = hex_digit(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    const char c = static_cast<char>(hi * 16 + lo);
    // A NUL would end the path early at c_str(), so stat would check another name than the one
    // returned.
    if (c == '\0') return false;
    out += c;
    i += 2;
  }
  return true;
}

namespace {

// One entry of the list: a path or a local file:// URI, decoded and checked.
bool take_one(const std::string& entry, std::string& path, std::string& error) {
  std::string candidate = entry;
  if (candidate.compare(0, file_scheme_length, file_scheme) == 0) {
    // file://host/path: only the local host (empty or "localhost") is ours.
    std::string rest = candidate.substr(file_scheme_length);
    const std::size_t slash = rest.find('/');
    const std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
    if (slash == std::string::npos || (!host.empty() && host != "localhost")) {
      error = "*** Only local files can be imported.";
      return false;
    }
    if (!percent_decode(rest.substr(slash), candidate)) {
      error = "*** Dropped file name is not valid.";
      return false;
    }
  } else if (candidate.find("://") != std::string::npos) {
    error = "*** Only local files can be imported.";
    return false;
  }
  // Measured after decoding, as an escape shrinks from three characters to one; 1023 characters
  // still fit with the terminator.
  if (candidate.size() >= buffer_size) {
    error = "*** Dropped file name too long.";
    return false;
  }
  struct stat st;
  if (stat(candidate.c_str(), &st) != 0) {
    error = "*** File not found: " + candidate;
    return false;
  }
  // Devices, pipes and sockets are no files to read to their end.
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    error = "*** Not a file: " + candidate;
    return false;
  }
  path = candidate;
  return true;
}

}  // namespace

bool take(const std::string& dropped, std::vector<std::string>& paths, std::string& error) {
  paths.clear();
  if (dropped.size() >= list_size) {
    error = "*** Dropped text too long: drop fewer files, or their folder.";
    return false;
  }
  const std::vector<std::string> list = entries(dropped);
  if (list.empty()) {
    error = "*** Nothing dropped.";
    return false;
  }
  std::vector<std::string> taken;
  for (const std::string& entry : list) {
    std::string path;
    if (!take_one(entry, path, error)) return false;
    taken.push_back(path);
  }
  // Filled only after the whole list has passed, so a refused drop leaves paths empty.
  paths = std::move(taken);
  return true;
}

}  // namespace Drop_Path
