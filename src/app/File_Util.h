#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Small file-system helpers shared by the configuration store, the name
// caches and the program files.
namespace File_Util {

bool directory_exists(const std::string& path);
bool file_exists(const std::string& path);

enum class Write_Test { ok, access_denied, failed };
// Creates the file for writing, closes and deletes it.
Write_Test write_test(const std::string& file_path);

// Creates the folder and any missing parents; error gets the system's text.
bool make_directories(const std::string& path, std::string& error);

// Replaces path with the bytes: written to a temporary file in the same
// folder, flushed, then renamed over path, so that a crash or a full disk
// never leaves a half-written file behind. False when anything failed (the
// old file, if any, is then untouched).
bool write_atomically(const std::string& path, const void* data, std::size_t size);
// The same; on failure error gets the system's reason ("Permission denied").
bool write_atomically(const std::string& path, const void* data, std::size_t size,
                      std::string& error);

// Reads a whole file; false when it cannot be opened or read.
bool read_file(const std::string& path, std::vector<unsigned char>& bytes);

// The user's home folder ($HOME, else the password database), empty if unknown.
std::string home_directory();

}  // namespace File_Util
