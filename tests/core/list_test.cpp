/*
 * Runs KO_LIST through counting, ordering, removal during a walk, copying and ownership. Each test
 * starts a core_env first, because list headers and nodes are charged to the allocator's running
 * total, and failures are read back from the shared ko_error_code. Lists hold bare pointers, so
 * the tests compare addresses rather than the integers behind them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "tests/support/core_env.h"

namespace {

std::vector<int*> contents(KO_LIST* list) {
  std::vector<int*> out;
  // Reading goes through the list's own cursor, so a call leaves that cursor at the end; a later
  // walk has to rewind again.
  ko_list_rewind(list);
  while (ko_list_has_more(list)) out.push_back(static_cast<int*>(ko_list_next(list)));
  return out;
}

TEST(List, NodesAndHeadersCountWithTheirFixedSizes) {
  core_env env;
  KO_LIST* list = nullptr;
  ASSERT_EQ(ko_list_create(&list), 1);
  // 20 bytes for the allocator's own block list plus 20 for this list's header; the append below
  // adds a 12-byte node, giving 52.
  EXPECT_EQ(ko_mem_get_total(), 40);
  EXPECT_EQ(ko_list_count(list), 0);
  ko_list_rewind(list);
  EXPECT_EQ(ko_list_has_more(list), 0);
  int a = 1;
  ko_list_append(list, &a);
  EXPECT_EQ(ko_mem_get_total(), 52);
  ko_list_destroy(list);
  EXPECT_EQ(ko_mem_get_total(), 20);
}

TEST(List, OrderRemovalAndPops) {
  core_env env;
  int a = 1, b = 2, c = 3;
  KO_LIST* list = nullptr;
  ko_list_create(&list);
  ko_list_append(list, &a);
  ko_list_append(list, &b);
  ko_list_append(list, &a);
  ko_list_prepend(list, &c);
  EXPECT_EQ(contents(list), (std::vector<int*>{&c, &a, &b, &a}));
  EXPECT_EQ(ko_list_remove(list, &a), 1);  // only the node nearer the head
  EXPECT_EQ(contents(list), (std::vector<int*>{&c, &b, &a}));
  EXPECT_EQ(ko_list_remove(list, &a), 1);
  // Both nodes holding &a are gone by now, so this removal finds no match and sets the error code
  // checked next.
  EXPECT_EQ(ko_list_remove(list, &a), 0);
  EXPECT_EQ(ko_error_code, 2);
  EXPECT_EQ(ko_list_first(list), &c);
  EXPECT_EQ(ko_list_last(list), &b);
  EXPECT_EQ(ko_list_pop_first(list), &c);
  EXPECT_EQ(ko_list_pop_last(list), &b);
  EXPECT_EQ(list->head, nullptr);
  EXPECT_EQ(ko_list_pop_last(list), nullptr);
  ko_list_destroy(list);
}

TEST(List, RemovingWhatTheCursorPassedDuringAWalk) {
  core_env env;
  int v[4] = {0, 1, 2, 3};
  KO_LIST* list = nullptr;
  ko_list_create(&list);
  for (int& x : v) ko_list_append(list, &x);
  ko_list_rewind(list);
  int seen = 0;
  while (ko_list_has_more(list)) {
    // ko_list_next() has to step the cursor past the node before handing out its data; otherwise
    // removing that node would cut the walk short of four.
    ko_list_remove(list, ko_list_next(list));
    ++seen;
  }
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(ko_list_count(list), 0);
  ko_list_destroy(list);
}

TEST(List, CopyReverseAndOwnedClear) {
  core_env env;
  int a = 1, b = 2;
  KO_LIST *src = nullptr, *dst = nullptr;
  ko_list_create(&src);
  ko_list_create(&dst);
  ko_list_append(src, &a);
  ko_list_append(src, &b);
  // Gives the destination a node of its own, so a copy that merely appended would show up as b, a,
  // b.
  ko_list_append(dst, &b);
  ko_list_copy(src, dst);  // empties the destination first
  EXPECT_EQ(contents(dst), (std::vector<int*>{&a, &b}));
  ko_list_reverse(dst);
  EXPECT_EQ(contents(dst), (std::vector<int*>{&b, &a}));

  // Clearing frees the data only of owned nodes.
  void* owned = ko_mem_malloc(5);
  void* kept = ko_mem_malloc(5);
  KO_LIST* blocks = nullptr;
  ko_list_create(&blocks);
  ko_list_append(blocks, owned);
  // The ownership mark belongs to nodes, not to the list: it reaches the one already there, and
  // kept, appended afterwards, stays unowned.
  ko_list_set_owned(blocks, 1);
  ko_list_append(blocks, kept);
  int32_t before = ko_mem_get_total();
  ko_list_clear(blocks);
  // The owned block (5), its record (12) and the record's node (12); two nodes (24).
  EXPECT_EQ(ko_mem_get_total(), before - 5 - 12 - 12 - 24);
  // The clear dropped the node but not the block, so kept still has to be freed here.
  ko_mem_free(kept);
  ko_list_destroy(blocks);
  ko_list_destroy(src);
  ko_list_destroy(dst);
}

TEST(List, EveryOperationRefusesAMissingList) {
  core_env env;
  // Starts from a value the calls do not produce, so the 3 below must have been set by
  // ko_list_count().
  ko_error_code = -1;
  EXPECT_EQ(ko_list_count(nullptr), -1);
  EXPECT_EQ(ko_error_code, 3);
  ko_list_append(nullptr, nullptr);
  EXPECT_EQ(ko_list_remove(nullptr, nullptr), 0);
  EXPECT_EQ(ko_list_pop_last(nullptr), nullptr);
  ko_list_clear(nullptr);
  ko_list_destroy(nullptr);
  ko_list_copy(nullptr, nullptr);
  EXPECT_EQ(ko_error_code, 3);
}

}  // namespace
