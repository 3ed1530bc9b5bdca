// Tracking allocator: every block is recorded with its size and an optional
// name, a running total is kept, and live blocks are listed at shutdown.
// All state is guarded by one re-entrant lock, the allocator lock.
#pragma once

#include <cstddef>
#include <cstdint>

struct KO_LIST;

struct KO_MEM_SETUP {
  int32_t report;
};

struct KO_MEM_ELE {
  void* ptr;
  int32_t size;
  char* name;
};

// Bytes the totals count for the records, as fixed sizes (not this machine's).
constexpr int32_t KO_MEM_RECORD_SIZE = 12;

// The allocator's state, guarded by the allocator lock.
struct mem_state {
  KO_LIST* ko_mem_blocks = nullptr;
  int32_t ko_mem_total = 0;
  // Non-zero selects internal mode: the next allocation or release is of a
  // block of that size without a record. Set and clear it only inside a
  // ko_mem_internal_scope (or between ko_mem_lock and ko_mem_unlock).
  uint32_t ko_mem_internal_size = 0;
};
extern mem_state mem;

int ko_mem_init(KO_MEM_SETUP* setup);
int ko_mem_deinit();

void* ko_mem_malloc(int32_t size);
int ko_mem_free(void* block);
void* ko_mem_realloc(void* block, int32_t size);
int ko_mem_set_name(void* block, const char* name);
int32_t ko_mem_get_total();

void ko_mem_set(void* block, int byte, int32_t count);
void* ko_mem_copy(void* dest, const void* source, int32_t count);
int ko_mem_compare(const void* a, const void* b, int32_t count);
void* ko_mem_calloc(int32_t count, int32_t size);

// The allocator lock, for callers' internal-mode sequences.
void ko_mem_lock();
void ko_mem_unlock();

// Holds the allocator lock and internal mode for one announced allocation or
// release of `size` bytes; restores the previous internal word on exit.
class ko_mem_internal_scope {
 public:
  explicit ko_mem_internal_scope(uint32_t size);
  ~ko_mem_internal_scope();
  ko_mem_internal_scope(const ko_mem_internal_scope&) = delete;
  ko_mem_internal_scope& operator=(const ko_mem_internal_scope&) = delete;

 private:
  uint32_t saved_;
};
