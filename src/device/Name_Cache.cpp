/*
 * Names, reads and writes the name caches and finds them again by wildcard. type_code supplies the
 * letters for both rom_path and user_path, and an unknown type ends in an empty path. For
 * deletion, list yields bare file names that matches can test against user_pattern or rom_pattern;
 * the patterns therefore carry no folder. No state is kept between calls.
 */
#include "device/Name_Cache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/File_Util.h"
#include "device/Emu_Protocol.h"

namespace {

struct Type_Code {
  int type;
  const char* code;
};

constexpr Type_Code type_codes[] = {
    {Name_Type::program, "prs"},
    {Name_Type::instrument, "ins"},
    {Name_Type::arp_pattern, "arp"},
    {Name_Type::riff, "rff"},
};

// The user bank's caches carry ROM id 0 before the device id.
constexpr int user_bank_id = 0;

// Moves pattern past the ']' of a closed set whether or not c is in it; for an unclosed set
// pattern stays put.
bool match_set(const char*& pattern, char c) {
  // pattern points just after '['.
  const char* p = pattern;
  bool negate = *p == '!' || *p == '^';
  if (negate) ++p;
  bool found = false;
  bool first = true;
  // A ']' in first place is a member, not the end: "[]a]" accepts ']' and 'a'.
  while (*p && (first || *p != ']')) {
    first = false;
    // A '-' just before the closing ']' is an ordinary member, so "[a-]" accepts 'a' and '-'.
    if (p[1] == '-' && p[2] && p[2] != ']') {
      if (c >= p[0] && c <= p[2]) found = true;
      p += 3;
    } else {
      if (c == *p) found = true;
      ++p;
    }
  }
  if (*p != ']') return false;  // an unclosed set matches nothing
  pattern = p + 1;
  return found != negate;
}

}  // namespace

const char* Name_Cache::type_code(int type) {
  for (const Type_Code& t : type_codes)
    if (t.type == type) return t.code;
  return nullptr;
}

std::string Name_Cache::rom_path(const std::string& dir, int type, int rom_id) {
  const char* code = type_code(type);
  if (!code) return "";
  return dir + "/n_" + code + "_" + std::to_string(rom_id);
}

std::string Name_Cache::user_path(const std::string& dir, int type, int device_id) {
  const char* code = type_code(type);
  if (!code) return "";
  return dir + "/n_" + code + "_" + std::to_string(user_bank_id) + "_" + std::to_string(device_id);
}

std::string Name_Cache::setup_path(const std::string& dir, int device_id) {
  return dir + "/n_set_" + std::to_string(user_bank_id) + "_" + std::to_string(device_id);
}

long Name_Cache::file_size(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return -1;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return -1;
  return static_cast<long>(size);
}

bool Name_Cache::read_exact(const std::string& path, std::size_t expected_size,
                            std::vector<unsigned char>& bytes) {
  // The size is checked before reading, so a stray large file costs nothing.
  if (file_size(path) != static_cast<long>(expected_size)) return false;
  // The size is compared again after reading, since the file may have changed since the check.
  if (!File_Util::read_file(path, bytes)) return false;
  return bytes.size() == expected_size;
}

bool Name_Cache::write(const std::string& path, const void* data, std::size_t size) {
  if (File_Util::write_atomically(path, data, size)) return true;
  std::fprintf(stderr, "Could not write name cache %s\n", path.c_str());
  return false;
}

std::string Name_Cache::user_pattern(int device) {
  return device == Emu::any_device ? "n_???_0_*" : "n_???_0_" + std::to_string(device);
}

std::string Name_Cache::rom_pattern(int rom) {
  // The set demands a first digit of 1 to 9, which keeps the user bank's "n_prs_0_5" out.
  return rom == 1 ? "n_???_[123456789]*" : "n_???_" + std::to_string(rom);
}

bool Name_Cache::matches(const char* name, const char* pattern) {
  // Iterative matching with one back-track point for the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      // The star first stands for an empty run; star and resume remember where to retry.
      star = pattern++;
      resume = name;
      continue;
    }
    const char* p = pattern;
    bool ok = false;
    if (*p == '?') {
      ok = true;
      ++p;
    } else if (*p == '[') {
      ++p;
      ok = match_set(p, *name);
    } else if (*p && *p == *name) {
      ok = true;
      ++p;
    }
    if (ok) {
      pattern = p;
      ++name;
    } else if (star) {
      // The star swallows one more character and matching restarts behind it. With "a*bc" and
      // "abbc", 'c' fails on the second 'b', resume moves there, and "bc" then fits.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

std::vector<std::string> Name_Cache::list(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the loop without throwing: a missing folder gives an empty list.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code, so an entry whose type cannot be read is skipped without ending the
    // loop.
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
