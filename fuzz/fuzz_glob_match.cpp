// The library's glob matcher on arbitrary text and patterns: never a read
// past either end (each lies in a heap block of exactly its size, so the
// address sanitizer sees any), and a pattern without special characters
// matches exactly the texts equal to it but for the case of letters.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "model/Glob_Match.h"

namespace {

std::unique_ptr<char[]> exact_copy(const uint8_t* data, std::size_t size) {
  std::unique_ptr<char[]> out(new char[size + 1]);
  std::memcpy(out.get(), data, size);
  out[size] = 0;
  return out;
}

bool special(char c) { return std::strchr("?*[{|,}\\", c) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Text and pattern are the two halves around the first NUL byte.
  const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const std::size_t text_size = split ? static_cast<std::size_t>(split - data) : size / 2;
  const uint8_t* pattern_start = split ? split + 1 : data + text_size;
  const std::size_t pattern_size = static_cast<std::size_t>(data + size - pattern_start);
  auto text = exact_copy(data, text_size);
  auto pattern = exact_copy(pattern_start,
                            strnlen(reinterpret_cast<const char*>(pattern_start), pattern_size));
  const bool matched = Glob_Match::match(text.get(), pattern.get());

  bool plain = true;
  for (const char* p = pattern.get(); *p; ++p) plain = plain && !special(*p);
  if (plain) {
    const std::size_t n = std::strlen(pattern.get());
    bool equal = std::strlen(text.get()) == n;
    for (std::size_t i = 0; equal && i < n; ++i) {
      const char a = text.get()[i], b = pattern.get()[i];
      const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
      equal = lower(a) == lower(b);
    }
    if (matched != equal) std::abort();
  }

  // The browsers' pattern: "*query*" of at most 16 printable characters.
  const std::string query(text.get());
  const std::string p = Glob_Match::browser_pattern(query);
  if (!query.empty()) {
    if (p.size() < 3 || p.size() > 18 || p.front() != '*' || p.back() != '*') std::abort();
    for (char c : p)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) std::abort();
  } else if (!p.empty()) {
    std::abort();
  }
  Glob_Match::match(text.get(), p.c_str());
  return 0;
}
