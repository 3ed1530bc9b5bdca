#include "core/ko_mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/core_hooks.h"
#include "core/internal/state_parts.h"
#include "core/ko_error.h"
#include "core/ko_list.h"
#include "platform/plat.h"

mem_state mem;

namespace {

// The allocator lock guards mem and allocator. It stays outside both: a
// mutex can be neither copied nor put back, and a reset must leave it to the
// thread that may hold it. Re-entrant, since an internal-mode sequence holds
// it around the one allocation or release that it announces.
std::recursive_mutex allocator_lock;

struct allocator_state {
  KO_MEM_SETUP* mem_setup = nullptr;
  int32_t mem_id = -1;
};
allocator_state allocator;

const char* const mem_texts[] = {
    "Tried to free a NULL pointer!",
    "malloc() failed!",
    "KO INTERNAL ERROR:  couldn't malloc KO_MEM_ELE",
    "calloc failed!",
    "passed NULL pointer to realloc!",
    "Tried to malloc a zero length buffer",
    nullptr,
};

enum { CODE_FREE_NULL = 0, CODE_MALLOC = 1, CODE_RECORD = 2, CODE_CALLOC = 3, CODE_REALLOC_NULL = 4 };

const char* const ALERT_FREE_UNKNOWN = "Warning, did not add with ko_malloc()";
const char* const ALERT_REALLOC_UNKNOWN =
    "Trying to ko_mem_realloc() something that did not add with ko_mem_malloc()";

int32_t mem_switch() { return allocator.mem_setup ? allocator.mem_setup->report : 0; }

// What an operation has to tell once the allocator lock is released: a modal
// box must never be shown under the lock, which the timer thread also takes.
struct notice {
  int32_t code = -1;
  const char* alert = nullptr;
  void show() const {
    if (code >= 0) ko_error_fail(allocator.mem_id, code, mem_switch());
    if (alert) ko_error_alert(alert);
  }
};

// The platform never sees a zero-byte request (it might answer none).
size_t platform_size(int32_t size) { return size > 0 ? static_cast<size_t>(size) : 1; }

KO_MEM_ELE* find_record(void* block) {
  if (!mem.ko_mem_blocks) return nullptr;
  ko_list_rewind(mem.ko_mem_blocks);
  while (ko_list_has_more(mem.ko_mem_blocks)) {
    auto* record = static_cast<KO_MEM_ELE*>(ko_list_next(mem.ko_mem_blocks));
    if (record->ptr == block) return record;
  }
  return nullptr;
}

void free_name(KO_MEM_ELE* record) {
  if (!record->name) return;
  ko_mem_internal_scope internal(static_cast<uint32_t>(std::strlen(record->name) + 1));
  ko_mem_free(record->name);
  record->name = nullptr;
}

void drop_record(KO_MEM_ELE* record) {
  free_name(record);
  ko_list_remove(mem.ko_mem_blocks, record);
  std::free(record);
}

void* malloc_locked(int32_t size, notice& note) {
  if (size < 0) {
    note.code = CODE_MALLOC;
    return nullptr;
  }
  if (mem.ko_mem_internal_size) {
    void* block = std::malloc(platform_size(size));
    if (!block) {
      note.code = CODE_MALLOC;
      return nullptr;
    }
    // Internal blocks count with their announced (fixed) size.
    mem.ko_mem_total += static_cast<int32_t>(mem.ko_mem_internal_size);
    return block;
  }
  auto* record = static_cast<KO_MEM_ELE*>(std::malloc(sizeof(KO_MEM_ELE)));
  if (!record) {
    note.code = CODE_RECORD;
    return nullptr;
  }
  void* block = std::malloc(platform_size(size));
  if (!block) {
    std::free(record);
    note.code = CODE_MALLOC;
    return nullptr;
  }
  mem.ko_mem_total += size;
  mem.ko_mem_total += KO_MEM_RECORD_SIZE;
  *record = {block, size, nullptr};
  ko_list_append(mem.ko_mem_blocks, record);
  return block;
}

int free_locked(void* block, notice& note) {
  if (!block) {
    note.code = CODE_FREE_NULL;
    return 1;
  }
  if (mem.ko_mem_internal_size) {
    std::free(block);
    mem.ko_mem_total -= static_cast<int32_t>(mem.ko_mem_internal_size);
    return 0;
  }
  KO_MEM_ELE* record = find_record(block);
  if (!record) {
    // Unknown here: it may already have been freed, so releasing it again
    // could corrupt the heap. Tell, and leave it alone.
    note.alert = ALERT_FREE_UNKNOWN;
    return 0;
  }
  mem.ko_mem_total -= record->size;
  mem.ko_mem_total -= KO_MEM_RECORD_SIZE;
  drop_record(record);
  std::free(block);
  return 0;
}

void* realloc_locked(void* block, int32_t size, notice& note) {
  if (!block) {
    note.code = CODE_REALLOC_NULL;
    return nullptr;
  }
  KO_MEM_ELE* record = find_record(block);
  if (record) {
    mem.ko_mem_total -= record->size;
    mem.ko_mem_total -= KO_MEM_RECORD_SIZE;
  }
  void* resized = size < 0 ? nullptr : std::realloc(block, platform_size(size));
  if (!resized) {
    // The block stays as it was but is no longer tracked.
    if (record) drop_record(record);
    return nullptr;
  }
  mem.ko_mem_total += size;
  if (record) {
    record->ptr = resized;
    record->size = size;
    mem.ko_mem_total += KO_MEM_RECORD_SIZE;
  } else {
    note.alert = ALERT_REALLOC_UNKNOWN;
  }
  return resized;
}

// The leak report's lines, one per block still alive, in allocation order.
std::vector<std::string> leak_lines() {
  std::vector<std::string> lines;
  ko_list_rewind(mem.ko_mem_blocks);
  while (ko_list_has_more(mem.ko_mem_blocks)) {
    auto* record = static_cast<KO_MEM_ELE*>(ko_list_next(mem.ko_mem_blocks));
    char line[256];
    std::snprintf(line, sizeof line, "Pointer not freed before exit! Name: '%s' Size: '%d'",
                  record->name ? record->name : "(unnamed)", record->size);
    lines.emplace_back(line);
  }
  return lines;
}

// The records are ours and go with the list; their name copies stay counted
// in the total, as the leak report says.
void release_records() {
  ko_list_rewind(mem.ko_mem_blocks);
  while (ko_list_has_more(mem.ko_mem_blocks)) {
    auto* record = static_cast<KO_MEM_ELE*>(ko_list_next(mem.ko_mem_blocks));
    std::free(record->name);
    std::free(record);
  }
}

}  // namespace

void ko_mem_lock() { allocator_lock.lock(); }
void ko_mem_unlock() { allocator_lock.unlock(); }

ko_mem_internal_scope::ko_mem_internal_scope(uint32_t size) {
  allocator_lock.lock();
  saved_ = mem.ko_mem_internal_size;
  mem.ko_mem_internal_size = size;
}

ko_mem_internal_scope::~ko_mem_internal_scope() {
  mem.ko_mem_internal_size = saved_;
  allocator_lock.unlock();
}

int ko_mem_init(KO_MEM_SETUP* setup) {
  allocator.mem_id = ko_error_add_module("Memory", mem_texts);
  std::lock_guard<std::recursive_mutex> guard(allocator_lock);
  allocator.mem_setup = setup;
  mem.ko_mem_total = 0;
  ko_list_create(&mem.ko_mem_blocks);
  return 1;
}

int ko_mem_deinit() {
  int32_t total;
  std::vector<std::string> leaks;
  {
    std::lock_guard<std::recursive_mutex> guard(allocator_lock);
    leaks = leak_lines();
    // The blocks themselves stay where their owners left them; the records
    // are ours and go with the list.
    release_records();
    ko_list_destroy(mem.ko_mem_blocks);
    mem.ko_mem_blocks = nullptr;
    total = mem.ko_mem_total;
  }
  bool report = mem_switch() || errors.ko_error_always_report;
  if (report)
    for (const std::string& line : leaks) core_hook().msgbox(line.c_str(), "Memory Info", plat::MB_OK);
  char text[128];
  if (total > 0) {
    if (report) {
      std::snprintf(text, sizeof text, "Memory not all freed: %ld bytes left", static_cast<long>(total));
      ko_error_alert(text);
    }
    return 0;
  }
  if (total < 0) {
    if (report) {
      std::snprintf(text, sizeof text, "More memory freed with ko_mem than allocated: %ld bytes",
                    static_cast<long>(total));
      ko_error_alert(text);
    }
    return 0;
  }
  return 1;
}

void* ko_mem_malloc(int32_t size) {
  notice note;
  void* block;
  {
    std::lock_guard<std::recursive_mutex> guard(allocator_lock);
    block = malloc_locked(size, note);
  }
  note.show();
  return block;
}

int ko_mem_free(void* block) {
  notice note;
  int result;
  {
    std::lock_guard<std::recursive_mutex> guard(allocator_lock);
    result = free_locked(block, note);
  }
  note.show();
  return result;
}

void* ko_mem_realloc(void* block, int32_t size) {
  notice note;
  void* resized;
  {
    std::lock_guard<std::recursive_mutex> guard(allocator_lock);
    resized = realloc_locked(block, size, note);
  }
  note.show();
  return resized;
}

int ko_mem_set_name(void* block, const char* name) {
  std::lock_guard<std::recursive_mutex> guard(allocator_lock);
  KO_MEM_ELE* record = find_record(block);
  if (!record || !name) return 1;
  free_name(record);
  size_t length = std::strlen(name) + 1;
  ko_mem_internal_scope internal(static_cast<uint32_t>(length));
  auto* copy = static_cast<char*>(ko_mem_malloc(static_cast<int32_t>(length)));
  if (copy) {
    std::memcpy(copy, name, length);
    record->name = copy;
  }
  return 1;
}

int32_t ko_mem_get_total() {
  std::lock_guard<std::recursive_mutex> guard(allocator_lock);
  return mem.ko_mem_total;
}

void ko_mem_set(void* block, int byte, int32_t count) {
  if (count > 0) std::memset(block, byte, static_cast<size_t>(count));
}

void* ko_mem_copy(void* dest, const void* source, int32_t count) {
  if (count > 0) std::memcpy(dest, source, static_cast<size_t>(count));
  return dest;
}

int ko_mem_compare(const void* a, const void* b, int32_t count) {
  if (count <= 0) return 0;
  int r = std::memcmp(a, b, static_cast<size_t>(count));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void* ko_mem_calloc(int32_t count, int32_t size) {
  notice note;
  void* block = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(allocator_lock);
    int64_t bytes = static_cast<int64_t>(count) * size;
    auto* record = static_cast<KO_MEM_ELE*>(std::malloc(sizeof(KO_MEM_ELE)));
    if (!record) {
      note.code = CODE_RECORD;
    } else if (count < 0 || size < 0 || bytes > INT32_MAX ||
               !(block = std::calloc(platform_size(static_cast<int32_t>(bytes)), 1))) {
      std::free(record);
      note.code = CODE_CALLOC;
    } else {
      *record = {block, static_cast<int32_t>(bytes), nullptr};
      mem.ko_mem_total += static_cast<int32_t>(bytes) + KO_MEM_RECORD_SIZE;
      ko_list_append(mem.ko_mem_blocks, record);
    }
  }
  note.show();
  return block;
}

void ko_mem_reset_state() {
  std::lock_guard<std::recursive_mutex> guard(allocator_lock);
  mem = {};
  allocator = {};
}
