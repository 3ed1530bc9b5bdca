// Heap copies of texts, in tracked blocks of the allocator.
#pragma once

#include <cstdint>

// A non-zero report is passed on with every failure; a null setup counts as zero.
struct KO_STR_SETUP {
  int32_t report;
};

int ko_str_init(KO_STR_SETUP* setup);
int ko_str_deinit();

// On success the caller owns the new text and releases it with ko_str_destroy. On failure the
// result is 0 and, unless string itself is null, *string is null.
int ko_str_create(char** string, const char* source, uint16_t length);
int ko_str_destroy(char* string);
// Fails without touching the destination when the source is longer than the text already there.
int ko_str_copy(char* destination, const char* source);

void ko_str_print(const char* s);
void ko_str_println(const char* s);
int ko_str_length(const char* s);
int ko_str_cat(char* destination, const char* source);
int ko_str_find(const char* s, const char* part);
void ko_str_upper(char* s);
void ko_str_lower(char* s);
void ko_str_trim(char* s);
void ko_str_replace_char(char* s, char from, char to);

// Format into the caller's buffer, which must hold at least 32 bytes (64 for
// the floating forms).
void ko_str_from_short(char* buffer, int16_t value);
void ko_str_from_ushort(char* buffer, uint16_t value);
void ko_str_from_int(char* buffer, int32_t value);
void ko_str_from_uint(char* buffer, uint32_t value);
void ko_str_from_long(char* buffer, long value);
void ko_str_from_ulong(char* buffer, unsigned long value);
void ko_str_from_float(char* buffer, float value);
void ko_str_from_double(char* buffer, double value);
void ko_str_from_char(char* buffer, char value);
void ko_str_from_uchar(char* buffer, unsigned char value);
// Parses leading decimal digits and ignores what follows, so "12px" gives 12; text without a
// number gives 0.
int32_t ko_str_to_int(const char* s);
long ko_str_to_long(const char* s);
float ko_str_to_float(const char* s);
double ko_str_to_double(const char* s);
