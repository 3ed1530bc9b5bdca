// Singly linked list of untyped pointers with one built-in cursor. Headers
// and nodes are internal allocations of the tracking allocator (20 and 12
// bytes), made under the allocator lock.
#pragma once

#include <cstdint>

struct KO_LIST_SETUP {
  int32_t report;
};

struct KO_LIST_ELE {
  int32_t owned;  // clearing the list frees data through ko_mem_free
  void* data;
  KO_LIST_ELE* next;
};

struct KO_LIST {
  KO_LIST_ELE* head;
  int32_t count;
  KO_LIST_ELE* cursor;
};

constexpr uint32_t KO_LIST_HEADER_SIZE = 20;
constexpr uint32_t KO_LIST_NODE_SIZE = 12;

int ko_list_init(KO_LIST_SETUP* setup);
int ko_list_deinit();

int ko_list_create(KO_LIST** list);
void ko_list_destroy(KO_LIST* list);
int32_t ko_list_count(KO_LIST* list);
void ko_list_append(KO_LIST* list, void* data);
int ko_list_remove(KO_LIST* list, void* data);
void* ko_list_pop_last(KO_LIST* list);
void ko_list_copy(KO_LIST* source, KO_LIST* destination);
void ko_list_clear(KO_LIST* list);

void ko_list_rewind(KO_LIST* list);
int ko_list_has_more(KO_LIST* list);
void* ko_list_next(KO_LIST* list);

void ko_list_reverse(KO_LIST* list);
void ko_list_set_owned(KO_LIST* list, int32_t flag);
void* ko_list_first(KO_LIST* list);
void* ko_list_last(KO_LIST* list);
void ko_list_prepend(KO_LIST* list, void* data);
void* ko_list_pop_first(KO_LIST* list);
void ko_list_check(KO_LIST* list);
