/*
 * Wraps stat, mkdir and stdio calls in helpers that report failure through their results, adding
 * the system's text where the caller passes an error string. No state is kept between calls.
 * Folder creation works down the path one prefix at a time, while atomic writing fills a temporary
 * file beside the target and renames it only once the earlier steps succeeded.
 */
#include "app/File_Util.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace File_Util {

bool directory_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True for a folder as well, since only stat's success counts.
bool file_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Opening with "w" empties an existing file and the removal deletes it, so pass a name whose
// contents nobody needs.
Write_Test write_test(const std::string& file_path) {
  FILE* f = std::fopen(file_path.c_str(), "w");
  if (!f) {
    if (errno == EACCES || errno == EPERM || errno == EROFS) return Write_Test::access_denied;
    return Write_Test::failed;
  }
  std::fclose(f);
  std::remove(file_path.c_str());
  return Write_Test::ok;
}

static int make_one(const std::string& path) {
#ifdef _WIN32
  return _mkdir(path.c_str());
#else
  return mkdir(path.c_str(), 0755);
#endif
}

bool make_directories(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = std::strerror(ENOENT);
    return false;
  }
  if (directory_exists(path)) return true;
  // A separator or the path's end closes a prefix: "/a/b" tries "/a", then "/a/b". Starting at 1
  // avoids an empty prefix for the leading slash.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
    std::string part = path.substr(0, i);
    if (directory_exists(part)) continue;
    if (make_one(part) != 0 && errno != EEXIST) {
      error = std::strerror(errno);
      return false;
    }
  }
  // EEXIST passes above because another process may have just made the folder; this catches a
  // plain file in its place.
  if (!directory_exists(path)) {
    error = std::strerror(ENOTDIR);
    return false;
  }
  return true;
}

bool write_atomically(const std::string& path, const void* data, std::size_t size) {
  std::string error;
  return write_atomically(path, data, size, error);
}

bool write_atomically(const std::string& path, const void* data, std::size_t size,
                      std::string& error) {
  std::string temp = path + ".tmp";
#ifndef _WIN32
  temp += std::to_string(static_cast<long>(getpid()));
#endif
  // The first failure's reason is kept: what follows it (closing, removing
  // the temporary file) may set errno to something else.
  auto failed = [&error] {
    if (error.empty()) error = errno ? std::strerror(errno) : "write error";
    return false;
  };
  error.clear();
  errno = 0;
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return failed();
  // failed() returns false, so it both records the first reason and clears ok.
  bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size) || failed();
  ok = (std::fflush(f) == 0 || failed()) && ok;
#ifndef _WIN32
  // The data must reach the disk before the rename makes it visible under path.
  ok = ok && (fsync(fileno(f)) == 0 || failed());
#endif
  ok = (std::fclose(f) == 0 || failed()) && ok;
  if (ok) {
#ifdef _WIN32
    std::remove(path.c_str());
#endif
    ok = std::rename(temp.c_str(), path.c_str()) == 0 || failed();
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool read_file(const std::string& path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  // fread returns 0 at the end and on an error alike; ferror tells them apart.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::string home_directory() {
#ifdef _WIN32
  const char* profile = std::getenv("USERPROFILE");
  return profile ? profile : "";
#else
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  struct passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
#endif
}

}  // namespace File_Util
