/*
 * Sends message boxes through one replaceable function pointer that is never null, so ko_msgbox
 * calls it unchecked.
 */
#include "core/ko_box.h"

#include "platform/plat.h"

namespace {
int platform_box(const char* text, const char* caption, uint32_t flags) {
  return plat::message_box(nullptr, text, caption, flags);
}
ko_msgbox_fn current_box = platform_box;
}  // namespace

// Null brings the platform's box back.
void ko_set_msgbox(ko_msgbox_fn fn) { current_box = fn ? fn : platform_box; }

int ko_msgbox(const char* text, const char* caption, uint32_t flags) {
  return current_box(text, caption, flags);
}
