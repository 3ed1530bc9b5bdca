#include "display/rects.h"

#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "display/internal/dsp_state.h"

namespace {

// One registered rectangle. A target that lay inside a block of the tracking
// allocator when it was registered is only written while that block is still
// allocated: an owner that frees the block without unregistering must not
// have the freed memory rewritten by a later rescale.
struct rect_entry {
  KO_RECT* target;
  KO_RECT design;
  void* block;  // the allocator block holding the target, or null (static storage)
};

// The live tracked block that contains the address, or null.
void* block_holding(const void* address) {
  void* found = nullptr;
  ko_mem_lock();
  if (mem.ko_mem_blocks) {
    const auto* a = static_cast<const uint8_t*>(address);
    for (KO_LIST_ELE* e = mem.ko_mem_blocks->head; e && !found; e = e->next) {
      auto* rec = static_cast<KO_MEM_ELE*>(e->data);
      const auto* p = static_cast<const uint8_t*>(rec->ptr);
      if (a >= p && a + sizeof(KO_RECT) <= p + rec->size) found = rec->ptr;
    }
  }
  ko_mem_unlock();
  return found;
}

bool target_alive(const rect_entry* entry) {
  return !entry->block || block_holding(entry->target) == entry->block;
}

void rescale(rect_entry* entry) {
  if (!target_alive(entry)) return;
  double sx = static_cast<double>(dsp_screen.screen_buffer.width) / dsp.dsp_app->base_width;
  double sy = static_cast<double>(dsp_screen.screen_buffer.height) / dsp.dsp_app->base_height;
  entry->target->x = static_cast<int16_t>(entry->design.x * sx);
  entry->target->w = static_cast<int16_t>(entry->design.w * sx);
  entry->target->y = static_cast<int16_t>(entry->design.y * sy);
  entry->target->h = static_cast<int16_t>(entry->design.h * sy);
}

bool can_rescale() {
  return dsp.dsp_app && dsp.dsp_app->base_width > 0 && dsp.dsp_app->base_height > 0 &&
         dsp_screen.screen_buffer.width != 0 && dsp_screen.screen_buffer.height != 0;
}

}  // namespace

int32_t ko_rect_register(KO_RECT* rect) {
  if (!rect || !dsp.rect_registry) return 0;
  auto* entry = static_cast<rect_entry*>(ko_mem_malloc(sizeof(rect_entry)));
  if (!entry) return 0;
  entry->target = rect;
  entry->design = *rect;
  entry->block = block_holding(rect);
  if (can_rescale()) rescale(entry);
  ko_list_append(dsp.rect_registry, entry);
  return 1;
}

int32_t ko_rect_unregister(KO_RECT* rect) {
  if (!dsp.rect_registry) return 0;
  for (KO_LIST_ELE* e = dsp.rect_registry->head; e; e = e->next) {
    auto* entry = static_cast<rect_entry*>(e->data);
    if (entry->target != rect) continue;
    ko_list_remove(dsp.rect_registry, entry);
    ko_mem_free(entry);
    return 1;
  }
  return 0;
}

void ko_rect_rescale_all() {
  if (!dsp.rect_registry || !can_rescale()) return;
  for (KO_LIST_ELE* e = dsp.rect_registry->head; e; e = e->next) rescale(static_cast<rect_entry*>(e->data));
}

void ko_rect_free_all() {
  if (!dsp.rect_registry) return;
  while (void* entry = ko_list_pop_first(dsp.rect_registry)) ko_mem_free(entry);
}
