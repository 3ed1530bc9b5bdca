/*
 * Singly linked lists of untyped data pointers, with one iteration cursor held in each list's
 * header. Headers and nodes come from the ko_mem allocator inside an internal scope, while the
 * data stays the caller's unless its node is marked owned, in which case clearing the list frees
 * it. Removing and popping both go through one unlinking helper that keeps head, count and cursor
 * in step. Failures are reported through the module id obtained at init, so init comes before
 * other use.
 */
#include "core/ko_list.h"

#include "core/internal/state_parts.h"
#include "core/ko_error.h"
#include "core/ko_mem.h"

namespace {

struct list_state {
  // Kept by pointer, not copied, so the caller's setup must outlive the module's use of it; its
  // report switch is read afresh at each failure.
  KO_LIST_SETUP* list_setup = nullptr;
  int32_t list_id = -1;
};
list_state lists;

const char* const list_texts[] = {
    "Could not malloc list",
    "Could not free list",
    "Could not remove from list",
    "Passed NULL list pointer to list function",
    nullptr,
};

// Values are positions in list_texts: 2 picks "Could not remove from list".
enum { CODE_MALLOC = 0, CODE_REMOVE = 2, CODE_NULL = 3 };

void fail(int32_t code) {
  ko_error_fail(lists.list_id, code, lists.list_setup ? lists.list_setup->report : 0);
}

// Headers and nodes carry no tracking record: they are internal allocations,
// counted with their fixed sizes.
KO_LIST_ELE* new_node(void* data) {
  ko_mem_internal_scope internal(KO_LIST_NODE_SIZE);
  auto* node = static_cast<KO_LIST_ELE*>(ko_mem_malloc(sizeof(KO_LIST_ELE)));
  // A new node starts as not owned and unlinked.
  if (node) *node = {0, data, nullptr};
  return node;
}

void free_node(KO_LIST_ELE* node) {
  ko_mem_internal_scope internal(KO_LIST_NODE_SIZE);
  ko_mem_free(node);
}

KO_LIST_ELE* last_node(KO_LIST* list) {
  KO_LIST_ELE* node = list->head;
  while (node && node->next) node = node->next;
  return node;
}

// Unlinks node (whose predecessor is prev, or none at the head) and frees it.
void unlink_node(KO_LIST* list, KO_LIST_ELE* prev, KO_LIST_ELE* node) {
  if (prev)
    prev->next = node->next;
  else
    list->head = node->next;
  // An iteration standing on the removed node moves on to its successor, so removing during a walk
  // leaves no dangling cursor.
  if (list->cursor == node) list->cursor = node->next;
  --list->count;
  free_node(node);
}

}  // namespace

int ko_list_init(KO_LIST_SETUP* setup) {
  lists.list_setup = setup;
  lists.list_id = ko_error_add_module("Linked List", list_texts);
  ko_mem_lock();
  mem.ko_mem_internal_size = 0;
  ko_mem_unlock();
  return 1;
}

int ko_list_deinit() { return 1; }

int ko_list_create(KO_LIST** list) {
  KO_LIST* header;
  {
    ko_mem_internal_scope internal(KO_LIST_HEADER_SIZE);
    header = static_cast<KO_LIST*>(ko_mem_malloc(sizeof(KO_LIST)));
  }
  // Written before the check, so the caller's pointer becomes null when the allocation fails.
  if (list) *list = header;
  if (!header) {
    fail(CODE_MALLOC);
    return 0;
  }
  *header = {nullptr, 0, nullptr};
  return 1;
}

void ko_list_destroy(KO_LIST* list) {
  if (!list) return fail(CODE_NULL);
  // Runs before the internal scope opens, so owned data is not freed under the header's fixed
  // size.
  ko_list_clear(list);
  ko_mem_internal_scope internal(KO_LIST_HEADER_SIZE);
  ko_mem_free(list);
}

int32_t ko_list_count(KO_LIST* list) {
  if (!list) {
    fail(CODE_NULL);
    return -1;
  }
  return list->count;
}

void ko_list_append(KO_LIST* list, void* data) {
  if (!list) return fail(CODE_NULL);
  KO_LIST_ELE* node = new_node(data);
  if (!node) return fail(CODE_MALLOC);
  KO_LIST_ELE* last = last_node(list);
  if (last)
    last->next = node;
  else
    list->head = node;
  ++list->count;
}

void ko_list_prepend(KO_LIST* list, void* data) {
  if (!list) return fail(CODE_NULL);
  KO_LIST_ELE* node = new_node(data);
  if (!node) return fail(CODE_MALLOC);
  node->next = list->head;
  list->head = node;
  ++list->count;
}

// Compares pointers, not contents, and drops only the first match: removing A from A, B, A leaves
// B, A. The data itself is not freed, even if owned.
int ko_list_remove(KO_LIST* list, void* data) {
  if (!list) {
    fail(CODE_NULL);
    return 0;
  }
  KO_LIST_ELE* prev = nullptr;
  for (KO_LIST_ELE* node = list->head; node; prev = node, node = node->next) {
    if (node->data == data) {
      unlink_node(list, prev, node);
      return 1;
    }
  }
  fail(CODE_REMOVE);
  return 0;
}

void* ko_list_pop_last(KO_LIST* list) {
  if (!list) {
    fail(CODE_NULL);
    return nullptr;
  }
  KO_LIST_ELE* prev = nullptr;
  KO_LIST_ELE* node = list->head;
  // An empty list gives null without an error, which looks the same as a stored null.
  if (!node) return nullptr;
  while (node->next) {
    prev = node;
    node = node->next;
  }
  void* data = node->data;
  unlink_node(list, prev, node);
  return data;
}

void* ko_list_pop_first(KO_LIST* list) {
  if (!list) {
    fail(CODE_NULL);
    return nullptr;
  }
  KO_LIST_ELE* node = list->head;
  if (!node) return nullptr;
  void* data = node->data;
  unlink_node(list, nullptr, node);
  return data;
}

void ko_list_copy(KO_LIST* source, KO_LIST* destination) {
  if (!source || !destination) return fail(CODE_NULL);
  ko_list_clear(destination);
  for (KO_LIST_ELE* node = source->head; node; node = node->next)
    ko_list_append(destination, node->data);
}

void ko_list_clear(KO_LIST* list) {
  if (!list) return fail(CODE_NULL);
  KO_LIST_ELE* node = list->head;
  while (node) {
    // Read before the node is freed, since the link lives inside it.
    KO_LIST_ELE* next = node->next;
    if (node->owned) ko_mem_free(node->data);
    free_node(node);
    node = next;
  }
  *list = {nullptr, 0, nullptr};
}

void ko_list_rewind(KO_LIST* list) { list->cursor = list->head; }
int ko_list_has_more(KO_LIST* list) { return list->cursor != nullptr; }

// Needs a non-null cursor: call ko_list_rewind first and ko_list_has_more before each step.
void* ko_list_next(KO_LIST* list) {
  KO_LIST_ELE* node = list->cursor;
  list->cursor = node->next;
  return node->data;
}

// Popping from the tail turns A, B, C into C, B, A in a temporary list, which is then copied back.
// Null data is dropped, and the rebuilt nodes are no longer owned.
void ko_list_reverse(KO_LIST* list) {
  if (!list) return fail(CODE_NULL);
  KO_LIST* reversed = nullptr;
  if (!ko_list_create(&reversed)) return;
  while (list->head) {
    void* data = ko_list_pop_last(list);
    if (data) ko_list_append(reversed, data);
  }
  ko_list_copy(reversed, list);
  ko_list_destroy(reversed);
}

// Marks only the nodes present now; later additions start as not owned.
void ko_list_set_owned(KO_LIST* list, int32_t flag) {
  if (!list) return fail(CODE_NULL);
  for (KO_LIST_ELE* node = list->head; node; node = node->next) node->owned = flag;
}

void* ko_list_first(KO_LIST* list) {
  if (!list) {
    fail(CODE_NULL);
    return nullptr;
  }
  return list->head ? list->head->data : nullptr;
}

void* ko_list_last(KO_LIST* list) {
  if (!list) {
    fail(CODE_NULL);
    return nullptr;
  }
  KO_LIST_ELE* last = last_node(list);
  return last ? last->data : nullptr;
}

void ko_list_check(KO_LIST* list) {
  if (!list) fail(CODE_NULL);
}

void ko_list_reset_state() { lists = {}; }
