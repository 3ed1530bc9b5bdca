// data\transp.tab: the renderer's blend and light tables, computed from the
// game palette. A count byte, then 65536-byte tables; entry src * 256 + dst
// of a blend table is the colour that shows when src is drawn over dst.
//
// A bitmap's blend number n (the "%n" of its file name) or an object's draw
// mode n uses table n - 1:
//   blend 1  GLASS_HALF   half the picture, half what is behind it
//   blend 2  GHOST        a quarter of the picture: faint ghosts, reflections
//   blend 3  GLOW         the picture's light added to what is behind it (lamps, neon)
//   blend 4  SHADOW       what is behind, darkened by the picture's brightness
//                         (a grey of the GREY ramp darkens by its own level)
//   blend 5  the light table (below)
//   blend 6  GLASS_THICK  three quarters of the picture
//
// The light table: row a * 16 + b maps each colour to itself lit by light
// a (0: white light; 1 to 15: a coloured lamp, LAMP_COLOURS) at brightness
// b (0: almost dark, 15: full). Row 15 (a 0, b 15) leaves every colour as it
// is. Results are always picture colours (10 to 245); colour 0 stays 0 in
// the light table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkdata {

constexpr int TRANSP_TABLE_COUNT = 6;
constexpr int LIGHT_TABLE = 4;
constexpr const char* TRANSP_FILE = "data\\transp.tab";

// The lamps of light a 1 to 15: red, orange, yellow, lime, green, cyan, sky,
// blue, violet, magenta, pink, ghost green, candle, moonlight, ultraviolet.
extern const uint8_t LAMP_COLOURS[15][3];

// The file's bytes for a palette of 768 bytes.
std::string transp_file(const std::vector<uint8_t>& palette);

bool write_transp();

}  // namespace mkdata
