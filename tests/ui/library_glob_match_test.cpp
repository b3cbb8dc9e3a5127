// The program library filters in the core, without the toolkit; its glob
// matcher must agree with the toolkit's, which the name browsers use.

#include <FL/filename.H>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/Glob_Match.h"

namespace {

// A pattern the toolkit's matcher can read: every "[" set closed by a "]"
// that is not its first member (an open set reads past the pattern's end).
std::string random_pattern(std::mt19937& rng) {
  static const char plain[] = "aAbB0 :-*?{}|,\\^!]{|}";
  static const char members[] = "aAbBz0-:";
  std::string p;
  const int tokens = static_cast<int>(rng() % 9);
  for (int t = 0; t < tokens; ++t) {
    if (rng() % 5 == 0) {
      p += '[';
      if (rng() % 3 == 0) p += "^!"[rng() % 2];
      const int n = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < n; ++k) p += members[rng() % (sizeof members - 1)];
      if (p.back() == '-') p += 'b';  // a range needs its end
      p += ']';
    } else {
      p += plain[rng() % (sizeof plain - 1)];
    }
  }
  return p;
}

std::string random_text(std::mt19937& rng) {
  static const char letters[] = "aAbBzZ0 :-]|,{}\\*";
  std::string s;
  const int n = static_cast<int>(rng() % 8);
  for (int k = 0; k < n; ++k) s += letters[rng() % (sizeof letters - 1)];
  return s;
}

}  // namespace

TEST(Library_Glob_Match, AgreesWithTheToolkitOnATable) {
  const char* patterns[] = {"*warm*", "*WARM*",        "*0*5*",        "*[a-c]*",  "*[^a-c]*",
                            "*[!B]*", "*{pad|org}*",   "*{Pad,Syn}:*", "*\\**",    "*?3*",
                            "*[]]*",  "*{a{b|c}|d}x*", "*\\*",         "*[A-Z]b*", "*:*:*"};
  const char* texts[] = {"Pad:Warm Strings",
                         "Org:B3 Rock",
                         "Bas:Fat Bass 05",
                         "Syn:[Sq]]",
                         "Ld :Lead 105",
                         "Pad:Glass*Bell",
                         "",
                         "abx",
                         "adx",
                         "a\\",
                         "Pad:x:y"};
  for (const char* p : patterns)
    for (const char* s : texts)
      EXPECT_EQ(Glob_Match::match(s, p), fl_filename_match(s, p) != 0)
          << "text '" << s << "' pattern '" << p << "'";
}

TEST(Library_Glob_Match, AgreesWithTheToolkitOnRandomPatterns) {
  std::mt19937 rng(2026);
  int disagreements = 0;
  for (int i = 0; i < 200000 && disagreements < 10; ++i) {
    const std::string p = random_pattern(rng);
    const std::string s = random_text(rng);
    const bool ours = Glob_Match::match(s.c_str(), p.c_str());
    const bool toolkit = fl_filename_match(s.c_str(), p.c_str()) != 0;
    if (ours != toolkit) {
      ++disagreements;
      ADD_FAILURE() << "text '" << s << "' pattern '" << p << "': toolkit " << toolkit;
    }
  }
}
