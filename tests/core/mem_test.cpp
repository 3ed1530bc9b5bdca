/*
 * Checks the tracking allocator by its running total, its leak report and the message boxes it
 * raises. A block of n bytes adds n + 24 to the total, 12 for a record and 12 for the list node
 * that holds it, and a name adds its length plus one. With nothing allocated the total is 20, the
 * baseline most tests return to. Leak results exist only after env.shutdown(), which stores what
 * the allocator's shutdown returned.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "core/ko_mem.h"
#include "platform/headless/headless.h"
#include "tests/support/core_env.h"

namespace {

using plat::headless::boxes;

TEST(Allocator, TotalsCountBlocksRecordsNodesAndNames) {
  core_env env;
  EXPECT_EQ(ko_mem_get_total(), 20);  // the block list's header
  void* a = ko_mem_malloc(100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ko_mem_get_total(), 20 + 124);
  ko_mem_set_name(a, "ninechars");
  // Nine characters and the terminator make 10; the shorter name below costs 4, and the first
  // one's 10 bytes are given back.
  EXPECT_EQ(ko_mem_get_total(), 20 + 124 + 10);
  ko_mem_set_name(a, "abc");  // replaces the first name
  EXPECT_EQ(ko_mem_get_total(), 20 + 124 + 4);
  void* b = ko_mem_realloc(a, 300);
  ASSERT_NE(b, nullptr);
  // The block grows from 100 to 300 bytes while its record, node and name are carried over: 300 +
  // 24 + 4.
  EXPECT_EQ(ko_mem_get_total(), 20 + 324 + 4);
  EXPECT_EQ(ko_mem_free(b), 0);
  EXPECT_EQ(ko_mem_get_total(), 20);
  void* c = ko_mem_calloc(4, 8);
  ASSERT_NE(c, nullptr);
  // Index 31 is the last of the 4 * 8 bytes, so the zeroing must cover count times size.
  EXPECT_EQ(static_cast<unsigned char*>(c)[31], 0);
  EXPECT_EQ(ko_mem_get_total(), 20 + 32 + 24);
  ko_mem_free(c);
  env.shutdown();
  EXPECT_EQ(env.mem_deinit_result, 1);
  EXPECT_TRUE(boxes().empty());
}

TEST(Allocator, FreeingNothingOrAnUnknownBlockChangesNothing) {
  core_env env;
  // Null is refused quietly: the result is 1, but there is no error code and no box.
  EXPECT_EQ(ko_mem_free(nullptr), 1);
  EXPECT_EQ(ko_error_code, 0);
  EXPECT_TRUE(boxes().empty());

  void* foreign = std::malloc(16);
  // The result is 0 here as well as for a good free, so the box is what tells the two apart.
  EXPECT_EQ(ko_mem_free(foreign), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "Warning, did not add with ko_malloc()");
  EXPECT_EQ(boxes()[0].caption, "Alert");
  EXPECT_EQ(ko_mem_get_total(), 20);

  // A second free of a freed block alerts instead of freeing it twice.
  void* block = ko_mem_malloc(8);
  ko_mem_free(block);
  ko_mem_free(block);
  EXPECT_EQ(boxes().size(), 2u);
  EXPECT_EQ(ko_mem_get_total(), 20);
  std::free(foreign);  // it was left alone: its owner frees it
}

TEST(Allocator, ResizingNothingOrAnUnknownBlock) {
  core_env env;
  // Unlike the standard realloc(), a null pointer does not allocate a new block; it fails with
  // code 4.
  EXPECT_EQ(ko_mem_realloc(nullptr, 10), nullptr);
  EXPECT_EQ(ko_error_code, 4);
  void* foreign = std::malloc(16);
  // The alert does not stop the resize: a usable block comes back and replaces foreign, which must
  // not be touched or freed afterwards.
  void* resized = ko_mem_realloc(foreign, 32);
  ASSERT_NE(resized, nullptr);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text,
            "Trying to ko_mem_realloc() something that did not add with ko_mem_malloc()");
  std::free(resized);
}

TEST(Allocator, SilentLeakReportWithTheSwitchesOff) {
  core_env env;
  void* leaked = ko_mem_malloc(10);
  env.shutdown();
  EXPECT_EQ(env.mem_deinit_result, 0);
  EXPECT_TRUE(boxes().empty());
  // Shutdown counts a leaked block but leaves its memory alone, so the test releases it itself.
  std::free(leaked);
}

TEST(Allocator, LeakReportUnderTheSwitch) {
  core_env env;
  // Has to be set before shutdown, since the report is made there.
  env.mem_setup.report = 1;
  void* a = ko_mem_malloc(10);
  void* b = ko_mem_malloc(7);
  ko_mem_set_name(b, "tag");
  env.shutdown();
  EXPECT_EQ(env.mem_deinit_result, 0);
  // One box for each leaked block in the order of allocation, then one with the sum.
  ASSERT_EQ(boxes().size(), 3u);
  EXPECT_EQ(boxes()[0].text, "Pointer not freed before exit! Name: '(unnamed)' Size: '10'");
  EXPECT_EQ(boxes()[0].caption, "Memory Info");
  EXPECT_EQ(boxes()[1].text, "Pointer not freed before exit! Name: 'tag' Size: '7'");
  // 10 + 12 + 7 + 12 + the name's 4 bytes; the nodes went with the list.
  EXPECT_EQ(boxes()[2].text, "Memory not all freed: 45 bytes left");
  EXPECT_EQ(boxes()[2].caption, "Alert");
  std::free(a);
  std::free(b);
}

TEST(Allocator, ALongNameDoesNotOverrunTheReportLine) {
  core_env env;
  env.mem_setup.report = 1;
  void* a = ko_mem_malloc(1);
  std::string name(1000, 'n');
  ko_mem_set_name(a, name.c_str());
  env.shutdown();
  ASSERT_GE(boxes().size(), 1u);
  // The name alone is 1000 characters, so the line is cut; 255 characters and a terminator fit in
  // 256 bytes.
  EXPECT_EQ(boxes()[0].text.size(), 255u);
  std::free(a);
}

TEST(Allocator, ByteHelpers) {
  unsigned char a[4] = {1, 2, 3, 4}, b[4] = {1, 2, 9, 0};
  EXPECT_EQ(ko_mem_compare(a, b, 0), 0);
  EXPECT_EQ(ko_mem_compare(a, b, 2), 0);
  // The first difference decides: 3 against 9 gives -1, even though the last bytes, 4 against 0,
  // would say the opposite.
  EXPECT_EQ(ko_mem_compare(a, b, 4), -1);
  EXPECT_EQ(ko_mem_compare(b, a, 4), 1);
  unsigned char hi[1] = {0xF0}, lo[1] = {0x10};
  EXPECT_EQ(ko_mem_compare(hi, lo, 1), 1);  // bytes compare unsigned
  // The value comes before the count, as in memset(): three bytes become 7 and a[3] keeps its 4.
  ko_mem_set(a, 7, 3);
  EXPECT_EQ(a[2], 7);
  EXPECT_EQ(a[3], 4);
  EXPECT_EQ(ko_mem_copy(b, a, 4), b);
  EXPECT_EQ(b[0], 7);
}

TEST(Allocator, TwoThreadsKeepTheTotalExact) {
  core_env env;
  auto work = [] {
    for (int i = 0; i < 2000; ++i) {
      // Sizes run from 16 to 20, so both threads keep changing the shared total by varying
      // amounts; one lost update would leave it off 20.
      void* p = ko_mem_malloc(16 + i % 5);
      ko_mem_set_name(p, "thread");
      ko_mem_free(p);
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  EXPECT_EQ(ko_mem_get_total(), 20);
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
