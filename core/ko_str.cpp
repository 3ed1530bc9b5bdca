/*
 * Creates, edits, searches and converts zero-terminated texts. Created texts live in blocks from
 * ko_mem_malloc and go back through ko_str_destroy, while the editing functions work in place and
 * never grow a buffer. Functions that read a text first pass it to missing, which reports a null
 * and lets them return a neutral value. Reports carry the module id obtained in ko_str_init, so
 * that call comes before the others.
 */
#include "core/ko_str.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/internal/state_parts.h"
#include "core/ko_error.h"
#include "core/ko_mem.h"

namespace {

struct str_state {
  // Borrowed from the caller of ko_str_init and read again at each failure, so it must stay alive
  // as long as the module is used.
  KO_STR_SETUP* str_setup = nullptr;
  int32_t str_id = -1;
};
str_state strings;

const char* const str_texts[] = {
    "Could not malloc space",
    "String too big",
    "Trying to destroy a null string",
    "Passed a NULL string to string function.  Shame on you.",
    nullptr,
};

// Each code is an index into str_texts, so the two must be changed together.
enum { CODE_MALLOC = 0, CODE_TOO_BIG = 1, CODE_DESTROY_NULL = 2, CODE_NULL = 3 };

void fail(int32_t code) {
  ko_error_fail(strings.str_id, code, strings.str_setup ? strings.str_setup->report : 0);
}

// True (after reporting) when s is missing.
bool missing(const void* s) {
  if (s) return false;
  fail(CODE_NULL);
  return true;
}

}  // namespace

int ko_str_init(KO_STR_SETUP* setup) {
  strings.str_setup = setup;
  strings.str_id = ko_error_add_module("String", str_texts);
  return 1;
}

int ko_str_deinit() { return 1; }

// A zero length means measure the source: "abc" gives size 4 and a zeroed block of 5 bytes. A
// length of 10 gives 11 bytes, holding at most 10 characters, and with a null source a blank
// buffer.
int ko_str_create(char** string, const char* source, uint16_t length) {
  if (!string) return 0;
  *string = nullptr;
  size_t size = length;
  if (length == 0) {
    if (!source) return 0;
    // Room for the text, its terminator and one more byte.
    size = std::strlen(source) + 1;
    // Keeps measured sizes within the range of the length parameter, so the longest text accepted
    // here has 65534 characters.
    if (size > UINT16_MAX) {
      fail(CODE_TOO_BIG);
      return 0;
    }
  }
  auto* block = static_cast<char*>(ko_mem_malloc(static_cast<int32_t>(size + 1)));
  if (!block) {
    fail(CODE_MALLOC);
    return 0;
  }
  std::memset(block, 0, size + 1);
  // A source shorter than the asked length is copied up to its terminator.
  if (source) std::memcpy(block, source, strnlen(source, size));
  *string = block;
  return 1;
}

int ko_str_destroy(char* string) {
  if (!string) {
    fail(CODE_DESTROY_NULL);
    return 0;
  }
  ko_mem_free(string);
  return 1;
}

// Capacity shrinks with use: after "hi" replaces "hello", only two characters fit next time.
int ko_str_copy(char* destination, const char* source) {
  if (missing(destination) || missing(source)) return 0;
  // The destination's present text is its capacity.
  if (std::strlen(source) > std::strlen(destination)) {
    fail(CODE_TOO_BIG);
    return 0;
  }
  std::strcpy(destination, source);
  return 1;
}

void ko_str_print(const char* s) {
  if (!missing(s)) std::fputs(s, stdout);
}

void ko_str_println(const char* s) {
  if (!missing(s)) std::puts(s);
}

int ko_str_length(const char* s) { return missing(s) ? 0 : static_cast<int>(std::strlen(s)); }

int ko_str_cat(char* destination, const char* source) {
  if (missing(destination) || missing(source)) return 0;
  size_t have = std::strlen(destination);
  if (have + std::strlen(source) > have) {
    fail(CODE_TOO_BIG);
    return 0;
  }
  return 1;
}

// An empty part is found at 0; a null argument gives -1, just like no match.
int ko_str_find(const char* s, const char* part) {
  if (missing(s) || missing(part)) return -1;
  const char* at = std::strstr(s, part);
  return at ? static_cast<int>(at - s) : -1;
}

void ko_str_upper(char* s) {
  if (missing(s)) return;
  // The cast matters because toupper is undefined for negative values, which a signed char holds
  // above 127.
  for (; *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

void ko_str_lower(char* s) {
  if (missing(s)) return;
  for (; *s; ++s) *s = static_cast<char>(std::tolower(static_cast<unsigned char>(*s)));
}

void ko_str_trim(char* s) {
  if (missing(s)) return;
  size_t start = 0;
  while (s[start] == ' ') ++start;
  size_t end = std::strlen(s);
  while (end > start && s[end - 1] == ' ') --end;
  // The ranges may overlap, hence memmove. For "  ab " start is 2 and end is 4, so two bytes move
  // and the terminator lands at index 2; a text of spaces becomes empty.
  std::memmove(s, s + start, end - start);
  s[end - start] = '\0';
}

void ko_str_replace_char(char* s, char from, char to) {
  if (missing(s)) return;
  for (; *s; ++s)
    if (*s == from) *s = to;
}

void ko_str_from_short(char* b, int16_t v) { std::snprintf(b, 32, "%hd", v); }
void ko_str_from_ushort(char* b, uint16_t v) { std::snprintf(b, 32, "%hu", v); }
void ko_str_from_int(char* b, int32_t v) { std::snprintf(b, 32, "%d", v); }
void ko_str_from_uint(char* b, uint32_t v) { std::snprintf(b, 32, "%u", v); }
void ko_str_from_long(char* b, long v) { std::snprintf(b, 32, "%ld", v); }
void ko_str_from_ulong(char* b, unsigned long v) { std::snprintf(b, 32, "%lu", v); }
void ko_str_from_float(char* b, float v) { std::snprintf(b, 64, "%f", static_cast<double>(v)); }
// Large values need over 300 digits and are cut to 63 characters.
void ko_str_from_double(char* b, double v) { std::snprintf(b, 64, "%lf", v); }
void ko_str_from_char(char* b, char v) { std::snprintf(b, 32, "%c", v); }
void ko_str_from_uchar(char* b, unsigned char v) { std::snprintf(b, 32, "%c", v); }

int32_t ko_str_to_int(const char* s) {
  if (missing(s)) return 0;
  long v = std::strtol(s, nullptr, 10);
  // Where long is 64 bits wide, "3000000000" parses whole and is clamped here to 2147483647.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

long ko_str_to_long(const char* s) { return missing(s) ? 0 : std::strtol(s, nullptr, 10); }
float ko_str_to_float(const char* s) { return missing(s) ? 0.0f : std::strtof(s, nullptr); }
double ko_str_to_double(const char* s) { return missing(s) ? 0.0 : std::strtod(s, nullptr); }

void ko_str_reset_state() { strings = {}; }
