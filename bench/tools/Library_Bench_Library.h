#pragma once

// A program library of a given number of distinct programs for the Library
// window's benchmarks, built once by importing a bank file as a user would
// and kept in the temporary folder for the next run
// ("tessaran-bench-library-<N>.sqlite").

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "library/Program_Library.h"
#include "model/Bank_File.h"
#include "model/Param.h"
#include "model/Program_Dump.h"
#include "support/Library_Programs.h"

inline std::string bench_library_path(int programs) {
  return (std::filesystem::temp_directory_path() /
          ("tessaran-bench-library-" + std::to_string(programs) + ".sqlite"))
      .string();
}

// Program n of the generated set: eight categories, a ROM per 8000, and the
// instrument and the layer's volume telling the sounds apart.
inline std::vector<uint8_t> bench_library_program(int n) {
  static const char* categories[] = {"Pad", "Bas", "Ld ", "Key", "Org", "Str", "Drm", "Syn"};
  char name[32];
  std::snprintf(name, sizeof name, "%s:Sound %06d", categories[n % 8], n % 1000000);
  std::vector<uint8_t> b = library_program(name, n % 10 < 8 ? 4 : 2, 1 + n % 8000);
  Program_Dump dump(static_cast<int>(b.size()), b.data(), 255, false);
  dump.set_value(Param::layer_volume, n / 8000 % 128, 0);
  dump.set_value(Param::layer_pan, n / (8000 * 128), 0);
  dump.update_checksums();
  return std::vector<uint8_t>(dump.bytes(), dump.bytes() + dump.length());
}

// Opens library on the generated file of this many programs, making it
// first when there is none; aborts when that fails.
inline void open_bench_library(Program_Library& library, int programs) {
  const std::string path = bench_library_path(programs);
  if (!std::filesystem::exists(path)) {
    // Bank files of a thousand programs each, in one folder.
    const std::string bank_path = path + ".banks";
    std::filesystem::remove_all(bank_path);
    std::filesystem::create_directories(bank_path);
    for (int first = 0; first < programs; first += 1000) {
      Bank_File bank;
      for (int i = first; i < std::min(programs, first + 1000); ++i) {
        Bank_File::Item item;
        item.kind = Bank_File::Kind::program;
        item.bytes = bench_library_program(i);
        bank.add(std::move(item));
      }
      if (!bank.write(bank_path + "/" + std::to_string(first) + ".syx")) std::abort();
    }
    const std::string building = path + ".building";
    std::filesystem::remove(building);
    {
      Program_Library fresh;
      if (!fresh.open(building)) std::abort();
      const Program_Library::Import_Report report = fresh.import_path(bank_path);
      std::filesystem::remove_all(bank_path);
      if (report.added != programs) {
        std::fprintf(stderr, "only %d of %d programs were added\n", report.added, programs);
        std::abort();
      }
    }
    std::filesystem::rename(building, path);
  }
  if (!library.open(path) || static_cast<int>(library.entries().size()) != programs) std::abort();
}
