// The rectangle registry: layout rectangles that other modules define in
// design units of the base size (320 x 200), rewritten in pixels whenever the
// screen buffer changes size, so menus, messages and the LCD boxes follow it.
#pragma once

#include <cstdint>

#include "display/image/ko_img.h"

// 1 registered (and rescaled at once when the buffer is known), 0 no memory.
int32_t ko_rect_register(KO_RECT* rect);
// 1 when the rectangle was registered (its first entry removed), else 0.
int32_t ko_rect_unregister(KO_RECT* rect);
// Rewrites every registered rectangle for the current screen-buffer size.
void ko_rect_rescale_all();
// Removes and frees every entry.
void ko_rect_free_all();
