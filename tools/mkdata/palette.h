// The game palette, shared by all four tables, the menus and the fonts.
//
// Pictures use entries 10 to 245; entries 0 to 9 and 246 to 255 hold the
// fixed system colours that an 8-bit desktop keeps for itself (entry 0 is
// black and is the transparent colour of sprites and glyphs).
//
// Every ramp runs from dark (its first entry) to light (its last entry):
//
//   entries   count  ramp
//   10- 25    16     GREY       nearly black to nearly white, for shading anything
//   26- 41    16     STEEL      blue-grey metal up to a polished highlight (rails, flippers, balls)
//   42- 57    16     BRASS      old gold, dark to shining (trims, posts)
//   58- 73    16     WOOD       dark walnut to light pine (cabinet, Kitchen)
//   74- 89    16     RED        deep to bright red, pink on top (Circus, lamps)
//   90-105    16     ORANGE     burnt orange to lemon yellow (Circus, flames)
//  106-121    16     GREEN      ghostly green (Haunthall)
//  122-137    16     BLUE       deep space blue to sky (Incoming)
//  138-148    11     PURPLE     night purple to lilac (Haunthall)
//  149-159    11     HIGHLIGHT  amber to white-hot: the menu highlight cycles through it
//  160-175    16     GLASS      pale cyan tints for glass and water
//  176-187    12     NEON_PINK  neon tubes: a dark glow up to a white core
//  188-199    12     NEON_CYAN
//  200-211    12     NEON_LIME
//  212-227    16     CREAM      warm browns to porcelain white (Kitchen tiles, faces)
//  228-243    16     SHADOW     blue-black shadow tones, from nearly black up
//  244             BLACK      opaque black
//  245             WHITE      opaque white
//
// The palette file is data\palette.pcx: a 256 x 128 picture of the 256
// entries as 16 x 8 swatches, entry i at column i % 16, row i / 16.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata {

namespace pal {
constexpr int GREY = 10, STEEL = 26, BRASS = 42, WOOD = 58, RED = 74, ORANGE = 90,
              GREEN = 106, BLUE = 122, PURPLE = 138, HIGHLIGHT = 149, GLASS = 160,
              NEON_PINK = 176, NEON_CYAN = 188, NEON_LIME = 200, CREAM = 212, SHADOW = 228,
              BLACK = 244, WHITE = 245;
// The entries that pictures may use.
constexpr int FIRST_PICTURE = 10, LAST_PICTURE = 245;
}  // namespace pal

struct palette_ramp {
  const char* name;
  int first;
  int count;
};
// The ramps above, in entry order.
std::vector<palette_ramp> palette_ramps();

// 768 bytes: red, green, blue of entry 0 first.
std::vector<uint8_t> game_palette();

constexpr const char* PALETTE_FILE = "data\\palette.pcx";
// Written with the image library, so the core modules must be started.
bool write_palette();

}  // namespace mkdata
