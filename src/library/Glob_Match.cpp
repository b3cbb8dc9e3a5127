#include "library/Glob_Match.h"

#include <cctype>

namespace {

bool same_letter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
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

bool match_at(const char* s, const char* p) {
  for (;;) {
    switch (*p++) {
      case '?':
        if (!*s++) return false;
        break;
      case '*':
        if (!*p) return true;  // a trailing star takes the rest
        while (!match_at(s, p))
          if (!*s++) return false;
        return true;
      case '[': {
        // One character of the set: members, ranges "a-d", "^" or "!"
        // first to invert; the first member may be "]" itself. A set that
        // is not closed ends with the pattern.
        if (!*s) return false;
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
        if (matched == reverse) return false;
        ++s;
        if (*p) ++p;  // past "]"
        break;
      }
      case '{':
        // Each alternative is tried with the rest of the pattern after it.
        for (;;) {
          if (match_at(s, p)) return true;
          int depth = 0;
          for (;;) {
            const char c = *p++;
            if (c == '\\') {
              if (*p) ++p;
            } else if (c == '{') {
              ++depth;
            } else if (c == '}') {
              if (depth-- == 0) return false;
            } else if ((c == '|' || c == ',') && depth == 0) {
              break;  // the next alternative
            } else if (c == 0) {
              return false;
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
        return !*s;
      case '\\':
        if (*p) ++p;
        if (!same_letter(*s, p[-1])) return false;
        ++s;
        break;
      default:
        if (!same_letter(*s, p[-1])) return false;
        ++s;
        break;
    }
  }
}

}  // namespace

namespace Glob_Match {

std::string browser_pattern(const std::string& query) {
  std::string q = query.substr(0, longest_query);
  if (q.empty()) return std::string();
  for (char& c : q)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  return "*" + q + "*";
}

bool match(const char* text, const char* pattern) {
  if (!text || !pattern) return false;
  return match_at(text, pattern);
}

}  // namespace Glob_Match
