/*
 * Tests creating, copying, editing and converting C strings. Created strings live in the tracking
 * allocator, so their sizes are read as the change in its total, with 24 bytes of bookkeeping per
 * block. The copy and the edits work in the caller's own buffer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/ko_mem.h"
#include "core/ko_str.h"
#include "tests/support/core_env.h"

namespace {

TEST(String, CreateSizesTheBlockFromTheLength) {
  core_env env;
  char* s = nullptr;
  int32_t base = ko_mem_get_total();
  // A length of 0 takes the whole text: 3 + 2 = 5 bytes. An explicit length of 2 below gets just
  // the terminator on top, 3 bytes.
  ASSERT_EQ(ko_str_create(&s, "abc", 0), 1);  // text, terminator and one more byte
  EXPECT_EQ(ko_mem_get_total() - base, 5 + 24);
  EXPECT_STREQ(s, "abc");
  EXPECT_EQ(s[4], '\0');
  ko_str_destroy(s);
  ASSERT_EQ(ko_str_create(&s, "abc", 2), 1);
  EXPECT_EQ(ko_mem_get_total() - base, 3 + 24);
  EXPECT_STREQ(s, "ab");
  ko_str_destroy(s);
  ASSERT_EQ(ko_str_create(&s, "a", 6), 1);  // a short source is not over-read
  EXPECT_STREQ(s, "a");
  ko_str_destroy(s);
  EXPECT_EQ(ko_str_create(&s, nullptr, 0), 0);
  // A failed creation also clears the caller's pointer, which still held the destroyed string's
  // address.
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(ko_str_destroy(nullptr), 0);
  EXPECT_EQ(ko_error_code, 2);
}

TEST(String, CopyUsesTheDestinationsTextAsItsCapacity) {
  core_env env;
  char dest[8] = "abc";
  // The limit is the current text, three characters, not the array's eight bytes; a refused copy
  // leaves the text as it was.
  EXPECT_EQ(ko_str_copy(dest, "abcd"), 0);
  EXPECT_EQ(ko_error_code, 1);
  EXPECT_STREQ(dest, "abc");
  EXPECT_EQ(ko_str_copy(dest, "xy"), 1);
  EXPECT_STREQ(dest, "xy");
}

TEST(String, InPlaceEditsAndConversions) {
  core_env env;
  char s[] = "  Mixed Case  ";
  ko_str_trim(s);
  EXPECT_STREQ(s, "Mixed Case");
  ko_str_upper(s);
  EXPECT_STREQ(s, "MIXED CASE");
  ko_str_replace_char(s, ' ', '_');
  EXPECT_STREQ(s, "MIXED_CASE");
  EXPECT_EQ(ko_str_find(s, "CASE"), 6);
  EXPECT_EQ(ko_str_find(s, "none"), -1);
  EXPECT_EQ(ko_str_to_int("  -42x"), -42);
  // Values out of range stop at the largest int32_t instead of wrapping round.
  EXPECT_EQ(ko_str_to_int("99999999999"), INT32_MAX);
  EXPECT_EQ(ko_str_to_int("none"), 0);
  char buffer[64];
  ko_str_from_float(buffer, 1.5f);
  EXPECT_STREQ(buffer, "1.500000");
  ko_str_from_short(buffer, -3);
  EXPECT_STREQ(buffer, "-3");
}

}  // namespace
