#include "model/Glob_Match.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Names and queries are printable ASCII (the filter turns everything else
// into "?"), where the C library's tolower maps A-Z alone; inline, the
// filter over ten thousand names stays well below a frame.
inline char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool same_letter(char a, char b) { return lower(a) == lower(b); }

bool is_special(char c) {
  switch (c) {
    case '?':
    case '*':
    case '[':
    case '{':
    case '|':
    case ',':
    case '}':
    case '\\':
    case 0:
      return true;
    default:
      return false;
  }
}

// Skips the rest of an alternative list "...|Y|Z}" up to and past the
// closing brace of this level (or to the end of the pattern).
const char* skip_alternatives(const char* p) {
  for (int depth = 0; *p && depth >= 0;) {
    switch (*p++) {
      case '\\':
        if (*p) ++p;
        break;
      case '{':
        ++depth;
        break;
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return p;
}

// A star whose rest fails at every place from here on fails for every
// earlier star as well: those can only hand it a later place, after a part
// of fixed length. Saying so (give_up) instead of a plain "no" keeps
// queries like "*a*a*a*a*b" linear where plain backtracking takes
// exponential time. Lists of alternatives end it: their parts differ in
// length, so behind a list a later place may still match.
enum class Result : int8_t { no, yes, give_up, unknown };

// The outcome of matching from one place of the text with one place of the
// pattern depends on nothing else, so each pair is worked out once: lists
// of alternatives holding stars ("{*{*{*{*") would otherwise take time of
// the text's length to the power of their depth.
struct Matcher {
  const char* text;
  const char* pattern;
  std::size_t text_length;
  std::size_t pattern_length;
  Result* known;  // (text_length + 1) x (pattern_length + 1)

  Result at(const char* s, const char* p);
  Result run(const char* s, const char* p);
};

Result Matcher::at(const char* s, const char* p) {
  const std::size_t i = static_cast<std::size_t>(s - text);
  const std::size_t j = static_cast<std::size_t>(p - pattern);
  Result& r = known[i * (pattern_length + 1) + j];
  if (r == Result::unknown) r = run(s, p);
  return r;
}

Result Matcher::run(const char* s, const char* p) {
  for (;;) {
    switch (*p++) {
      case '?':
        if (!*s++) return Result::no;
        break;
      case '*': {
        if (!*p) return Result::yes;  // a trailing star takes the rest
        // When the rest starts with a plain character, only the places that
        // hold it can match; the others are passed without a call.
        const bool plain = !is_special(*p);
        for (;; ++s) {
          if (plain)
            while (*s && !same_letter(*s, *p)) ++s;
          if (!*s && plain) return Result::give_up;
          const Result r = at(s, p);
          if (r != Result::no) return r;
          if (!*s) return Result::give_up;
        }
      }
      case '[': {
        // One character of the set: members, ranges "a-d", "^" or "!"
        // first to invert; the first member may be "]" itself. A set that
        // is not closed ends with the pattern.
        if (!*s) return Result::no;
        const bool reverse = *p == '^' || *p == '!';
        if (reverse) ++p;
        bool matched = false;
        char last = 0;
        while (*p) {
          if (*p == '-' && last) {
            ++p;
            if (!*p) break;
            if (*s <= *p && *s >= last) matched = true;
          } else if (*s == *p) {
            matched = true;
          }
          last = *p++;
          if (*p == ']') break;
        }
        if (matched == reverse) return Result::no;
        ++s;
        if (*p) ++p;  // past "]"
        break;
      }
      case '{':
        // Each alternative is tried with the rest of the pattern after it.
        for (;;) {
          if (at(s, p) == Result::yes) return Result::yes;
          int depth = 0;
          for (;;) {
            const char c = *p++;
            if (c == '\\') {
              if (*p) ++p;
            } else if (c == '{') {
              ++depth;
            } else if (c == '}') {
              if (depth-- == 0) return Result::no;
            } else if (c == '|' || c == ',') {
              // The next alternative. The toolkit gives up on a separator
              // inside a nested list instead of skipping it; so do we, so
              // that the library and the browsers show the same lines.
              if (depth == 0) break;
              return Result::no;
            } else if (c == 0) {
              return Result::no;
            }
          }
        }
      case '|':
      case ',':
        // The end of an alternative that matched so far: the rest of the
        // list is skipped.
        p = skip_alternatives(p);
        break;
      case '}':
        break;
      case 0:
        return *s ? Result::no : Result::yes;
      case '\\':
        if (*p) ++p;
        if (!same_letter(*s, p[-1])) return Result::no;
        ++s;
        break;
      default:
        if (!same_letter(*s, p[-1])) return Result::no;
        ++s;
        break;
    }
  }
}

}  // namespace

namespace Glob_Match {

std::string browser_pattern(const std::string& query) {
  if (query.empty()) return std::string();
  // A byte from C0 up starts a multi-byte character (UTF-8), whose bytes
  // from 80 to BF follow it.
  constexpr unsigned char multi_byte_lead = 0xC0;
  constexpr unsigned char continuation_mask = 0xC0;
  constexpr unsigned char continuation = 0x80;
  std::string pattern = "*";
  const unsigned char* q = reinterpret_cast<const unsigned char*>(query.c_str());
  for (std::size_t chars = 0; *q && chars < longest_query; ++chars) {
    if (*q >= 32 && *q <= 126) {
      pattern += static_cast<char>(*q++);
      continue;
    }
    pattern += '?';
    if (*q++ >= multi_byte_lead)
      while ((*q & continuation_mask) == continuation) ++q;
  }
  return pattern + "*";
}

bool match(const char* text, const char* pattern) {
  if (!text || !pattern) return false;
  const std::size_t text_length = std::strlen(text);
  const std::size_t pattern_length = std::strlen(pattern);
  const std::size_t cells = (text_length + 1) * (pattern_length + 1);
  // Names and browser patterns fit the small table on the stack.
  Result small[32 * 32];
  std::vector<Result> large;
  Result* known = small;
  if (cells > sizeof small / sizeof small[0]) {
    large.resize(cells);
    known = large.data();
  }
  std::fill(known, known + cells, Result::unknown);
  Matcher m{text, pattern, text_length, pattern_length, known};
  return m.at(text, pattern) == Result::yes;
}

}  // namespace Glob_Match
