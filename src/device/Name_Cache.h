#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The name-cache files: plain arrays of 16-byte name records in the
// configuration folder, with no header, terminator or checksum; the number
// of names is the file size divided by 16. Sound-ROM caches are named after
// the ROM id and are shared by every device id; the user bank's and the
// multisetup names are named after the device id:
//
//   n_prs_<rom>  n_ins_<rom>  n_arp_<rom>  n_rff_<rom>     a sound ROM
//   n_prs_0_<device>  n_arp_0_<device>                     the user bank
//   n_set_0_<device>                                       multisetup names
//
// Files are read and written as raw bytes. Writing goes through a temporary
// file and a rename, so that a crash in the middle never leaves a cache of
// the wrong size for a later start to trust.
class Name_Cache {
 public:
  static constexpr std::size_t record = 16;

  // The three letters of a name type in the file names ("prs", "ins", "arp",
  // "rff"); null for a type without a cache (multisetups are separate).
  static const char* type_code(int type);
  // "<dir>/n_prs_<rom>" and friends; empty for a type without a cache.
  static std::string rom_path(const std::string& dir, int type, int rom_id);
  // "<dir>/n_prs_0_<device>" and friends; empty for a type without a cache.
  static std::string user_path(const std::string& dir, int type, int device_id);
  // "<dir>/n_set_0_<device>"
  static std::string setup_path(const std::string& dir, int device_id);

  // The size of a regular file in bytes; -1 when there is none.
  static long file_size(const std::string& path);
  // Reads a whole file; false when it is missing, unreadable or its size is
  // not exactly expected_size bytes.
  static bool read_exact(const std::string& path, std::size_t expected_size,
                         std::vector<unsigned char>& bytes);
  // Replaces the file with size bytes (atomically). On failure a line goes
  // to standard error and the old file, if any, stays as it was.
  static bool write(const std::string& path, const void* data, std::size_t size);

  // The deletion patterns: "n_???_0_*" for every device (127) or
  // "n_???_0_<device>"; "n_???_[123456789]*" for every sound ROM (1) or
  // "n_???_<rom>".
  static std::string user_pattern(int device);
  static std::string rom_pattern(int rom);
  // Shell-style matching of a whole file name: ? one character, * any run,
  // [abc] and [a-z] one character of a set.
  static bool matches(const char* name, const char* pattern);
  // The names of the regular files in dir, sorted.
  static std::vector<std::string> list(const std::string& dir);
};
