/*
 * Keeps a small list of key and value pairs in memory and moves it to and from a text file.
 * Loading parses into a separate list that replaces the entries only when every line was sound, so
 * a damaged file leaves them empty, not half filled. Lookups scan the list in order, and the typed
 * getters convert the stored text at each call.
 */
#include "app/Side_Settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/File_Util.h"

bool Side_Settings::valid_key(const std::string& key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

bool Side_Settings::load(const std::string& path) {
  entries_.clear();
  report_.clear();
  if (!File_Util::file_exists(path)) return true;
  std::vector<unsigned char> bytes;
  std::string problem;
  if (!File_Util::read_file(path, bytes)) problem = "cannot be read";

  std::vector<std::pair<std::string, std::string>> read;
  const std::string text(bytes.begin(), bytes.end());
  std::size_t pos = 0;
  int line_number = 0;
  while (problem.empty() && pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // A last line without a line end puts pos past the size, which ends the loop.
    pos = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c".
    const std::size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? line : line.substr(0, eq);
    if (eq == std::string::npos || !valid_key(key) || line.find('\0') != std::string::npos) {
      problem = "line " + std::to_string(line_number) + " is not a setting";
      break;
    }
    // A repeated key keeps its first place and takes the last value, so keys stay unique.
    bool replaced = false;
    for (auto& e : read)
      if (e.first == key) {
        e.second = line.substr(eq + 1);
        replaced = true;
      }
    if (!replaced) read.emplace_back(key, line.substr(eq + 1));
  }
  if (!problem.empty()) {
    report_ = "Settings file " + path + " is damaged (" + problem + ") and was ignored.";
    std::fprintf(stderr, "%s\n", report_.c_str());
    return false;
  }
  entries_ = std::move(read);
  return true;
}

// Comments and blank lines of the loaded file are not written back, since load() drops them.
bool Side_Settings::save(const std::string& path, std::string* error) const {
  std::string text = "# tessaran: settings beside the configuration file\n";
  for (const auto& e : entries_) text += e.first + "=" + e.second + "\n";
  std::string reason;
  const bool ok = File_Util::write_atomically(path, text.data(), text.size(), reason);
  if (!ok && error) *error = reason;
  return ok;
}

bool Side_Settings::has(const std::string& key) const {
  for (const auto& e : entries_)
    if (e.first == key) return true;
  return false;
}

std::string Side_Settings::get(const std::string& key, const std::string& fallback) const {
  for (const auto& e : entries_)
    if (e.first == key) return e.second;
  return fallback;
}

int Side_Settings::get_int(const std::string& key, int fallback) const {
  if (!has(key)) return fallback;
  const std::string v = get(key);
  const char* start = v.c_str();
  char* end = nullptr;
  // strtoll leaves errno alone on success, so an old ERANGE would otherwise refuse a good number.
  errno = 0;
  const long long n = std::strtoll(start, &end, 10);
  // The whole text must be a number that fits an int: "12x", an empty value and "3000000000" all
  // give the fallback.
  if (end == start || *end != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX)
    return fallback;
  return static_cast<int>(n);
}

bool Side_Settings::get_bool(const std::string& key, bool fallback) const {
  if (!has(key)) return fallback;
  const std::string v = get(key);
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return fallback;
}

bool Side_Settings::set(const std::string& key, const std::string& value) {
  // The explicit length 3 keeps the NUL in the search set. A stored line end would split the entry
  // in two at the next load.
  if (!valid_key(key) || value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    return false;
  for (auto& e : entries_)
    if (e.first == key) {
      e.second = value;
      return true;
    }
  entries_.emplace_back(key, value);
  return true;
}

void Side_Settings::remove(const std::string& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->first == key) {
      // Erasing invalidates the iterator, so the loop must end here; with unique keys nothing is
      // left to find.
      entries_.erase(it);
      return;
    }
}
