// What the SDL backend offers beyond plat.h, for its own tests and tools.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/plat.h"

namespace plat::sdl {

// The SDL window behind a window of ours; null when none.
SDL_Window* sdl_window_of(window_handle window);
// Draws the window again and reads what it shows (0xAARRGGBB, rows top down).
bool read_pixels(window_handle window, std::vector<uint32_t>& argb, int& width, int& height);

}  // namespace plat::sdl
