#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder below the system's temporary folder, removed with its
// contents at the end of the test.
class Temp_Dir {
 public:
  Temp_Dir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessaran-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : "";
  }
  ~Temp_Dir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  Temp_Dir(const Temp_Dir&) = delete;
  Temp_Dir& operator=(const Temp_Dir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
