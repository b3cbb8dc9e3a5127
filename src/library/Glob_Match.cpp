#include "library/Glob_Match.h"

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

bool match_at(const char* s, const char* p) {
  for (;;) {
    switch (*p++) {
      case '?':
        if (!*s++) return false;
        break;
      case '*':
        if (!*p) return true;  // a trailing star takes the rest
        if (!is_special(*p)) {
          // The rest starts with a plain character: only the places that
          // hold it can match, the others are passed without a call.
          for (;; ++s) {
            while (*s && !same_letter(*s, *p)) ++s;
            if (!*s) return false;
            if (match_at(s, p)) return true;
          }
        }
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
            } else if (c == '|' || c == ',') {
              // The next alternative. The toolkit gives up on a separator
              // inside a nested list instead of skipping it; so do we, so
              // that the library and the browsers show the same lines.
              if (depth == 0) break;
              return false;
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
