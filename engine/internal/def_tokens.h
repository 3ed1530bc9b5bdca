// Field reading over one definition line: skipping blanks and separators,
// tokens up to an end set, decimal numbers.
#pragma once

#include <cstdint>
#include <cstring>

struct def_cursor {
  const char* p;

  bool at_end() const { return *p == '\0'; }

  // Passes blanks (codes 32 and below) and the given characters.
  void skip(const char* also) {
    while (*p && (static_cast<unsigned char>(*p) <= 32 || std::strchr(also, *p))) ++p;
  }

  // The token up to a space, one of the end characters, or the end of the line.
  struct token {
    const char* start;
    int32_t length;
  };
  token take(const char* ends) {
    token t{p, 0};
    while (*p && *p != ' ' && !std::strchr(ends, *p)) ++p;
    t.length = static_cast<int32_t>(p - t.start);
    return t;
  }
};

// Copies a token into out (size bytes). False when it does not fit.
inline bool copy_token(const def_cursor::token& t, char* out, int32_t size) {
  if (t.length >= size) return false;
  std::memcpy(out, t.start, static_cast<size_t>(t.length));
  out[t.length] = '\0';
  return true;
}

// Decimal conversion: leading blanks, optional sign, digits; anything after
// is ignored and no digits give 0. Values beyond 32 bits saturate.
inline int32_t def_number(const char* s, const char* end) {
  while (s < end && static_cast<unsigned char>(*s) <= 32) ++s;
  bool negative = false;
  if (s < end && (*s == '-' || *s == '+')) negative = *s++ == '-';
  int64_t v = 0;
  for (; s < end && *s >= '0' && *s <= '9'; ++s) {
    if (v < (int64_t(1) << 32)) v = v * 10 + (*s - '0');
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

inline int32_t def_number(const def_cursor::token& t) { return def_number(t.start, t.start + t.length); }
