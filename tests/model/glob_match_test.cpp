// What a query typed into a filter becomes: the name browsers and the
// program library read it alike.

#include "model/Glob_Match.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Glob_Match, QueriesBecomeOnePatternForEveryList) {
  const struct {
    const char* query;
    const char* pattern;
  } cases[] = {
      {"", ""},
      {"warm", "*warm*"},
      {"{a|b}[^c]\\*?", "*{a|b}[^c]\\*?*"},
      // A character the names cannot hold stands for any one character,
      // however many bytes it takes.
      {"pr\xC3\xB6g", "*pr?g*"},
      {"\xE2\x82\xAC 5", "*? 5*"},
      {"\xF0\x9F\x8E\xB9!", "*?!*"},
      {"a\x01\x7F", "*a??*"},
      {"\xE9t\xE9", "*?t?*"},  // single bytes beyond ASCII
      {"\x80\x80", "*??*"},    // continuation bytes without a lead
      // Sixteen characters count, multi-byte ones as one each.
      {"0123456789abcdefXYZ", "*0123456789abcdef*"},
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
       "89abcdefXYZ",
       "*????????89abcdef*"},
  };
  for (const auto& c : cases) EXPECT_EQ(Glob_Match::browser_pattern(c.query), c.pattern) << c.query;
}

}  // namespace
