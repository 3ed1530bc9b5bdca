/*
 * Computes six tables by working out a colour for each pair of indices and matching it back to the
 * nearest picture colour. The blends look up both indices in the palette, while the light table
 * reads the first as a lamp and a brightness. One matcher serves them all, so a match found for
 * one table is reused by the next. The order in transp_file gives the tables their numbers.
 */
#include "tools/mkdata/blend_tables.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "tools/assets/bytes.h"
#include "tools/assets/transp_tab.h"
#include "tools/mkdata/palette.h"

namespace mkdata {

// White light 0 has no entry, so light a is found at index a - 1.
const uint8_t LAMP_COLOURS[15][3] = {
    {255, 40, 30},  {255, 140, 20}, {255, 230, 40},  {170, 255, 40},  {40, 230, 70},
    {40, 230, 230}, {90, 170, 255}, {40, 60, 255},   {150, 60, 255},  {240, 40, 240},
    {255, 130, 190}, {150, 255, 170}, {255, 200, 130}, {190, 210, 255}, {120, 20, 200},
};

namespace {

// Plain ints, since a glow can reach 510 before the matcher clamps it.
struct colour {
  int r, g, b;
};

// Nearest picture colour of the palette, by a distance weighted like the
// eye ("redmean"), remembered per colour since the tables ask again often.
class matcher {
 public:
  // Keeps a reference: the palette must outlive the matcher and stay unchanged, or remembered
  // matches go stale.
  explicit matcher(const std::vector<uint8_t>& p) : p_(p) {}
  uint8_t nearest(colour c) {
    // Clamping also keeps each channel within its eight bits of the key.
    c = {std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255)};
    const uint32_t key = (c.r << 16) | (c.g << 8) | c.b;
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    uint8_t best = pal::FIRST_PICTURE;
    long best_d = -1;
    for (int i = pal::FIRST_PICTURE; i <= pal::LAST_PICTURE; ++i) {
      const long rm = (c.r + p_[i * 3]) / 2;
      const long dr = c.r - p_[i * 3], dg = c.g - p_[i * 3 + 1], db = c.b - p_[i * 3 + 2];
      const long d = ((512 + rm) * dr * dr >> 8) + 4 * dg * dg + ((767 - rm) * db * db >> 8);
      // A negative best_d means nothing has been tried yet. On a tie the lower index stays.
      if (best_d < 0 || d < best_d) best_d = d, best = static_cast<uint8_t>(i);
    }
    cache_[key] = best;
    return best;
  }

 private:
  const std::vector<uint8_t>& p_;
  std::unordered_map<uint32_t, uint8_t> cache_;
};

colour at(const std::vector<uint8_t>& p, int i) { return {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}; }

// With one quarter of source 200 over 100 the result is (200 + 300) / 4 = 125.
colour mix(colour src, colour dst, int src_quarters) {
  const int d = 4 - src_quarters;
  return {(src.r * src_quarters + dst.r * d) / 4, (src.g * src_quarters + dst.g * d) / 4,
          (src.b * src_quarters + dst.b * d) / 4};
}

colour glow(colour src, colour dst) { return {src.r + dst.r, src.g + dst.g, src.b + dst.b}; }

// Source 255 leaves the destination as it is and 0 blackens it; 128 turns 200 into 100.
colour shadow(colour src, colour dst) {
  return {dst.r * src.r / 255, dst.g * src.g / 255, dst.b * src.b / 255};
}

// Colour c under light a at brightness b.
colour lit(colour c, int a, int b) {
  const double level = (b + 1) / 16.0;
  if (a == 0) return {int(c.r * level + 0.5), int(c.g * level + 0.5), int(c.b * level + 0.5)};
  const uint8_t* lamp = LAMP_COLOURS[a - 1];
  // Half of the channel survives under any lamp, and a fifth of the lamp is added so that dark
  // colours take on its tint. At full level, 100 under a lamp of 255 gives 151.
  auto channel = [&](int v, int l) { return int(level * (v * (0.5 + 0.5 * l / 255.0) + 0.2 * l) + 0.5); };
  return {channel(c.r, lamp[0]), channel(c.g, lamp[1]), channel(c.b, lamp[2])};
}

template <typename F>
assets::transp_table blend_table(const std::vector<uint8_t>& p, matcher& m, F f) {
  return assets::make_transp_table(
      [&](int src, int dst) { return m.nearest(f(at(p, src), at(p, dst))); });
}

// Seen as a blend table, the light row is the source and the colour the
// destination: entry row * 256 + colour.
assets::transp_table light_table(const std::vector<uint8_t>& p, matcher& m) {
  return assets::make_transp_table([&](int row, int c) -> int {
    // Returns the index itself, because a match would move system colours to picture colours.
    if (row == 15) return c;
    if (c == 0) return 0;
    // Row 20, for example, is light 1 at brightness 4.
    return m.nearest(lit(at(p, c), row / 16, row % 16));
  });
}

}  // namespace

std::string transp_file(const std::vector<uint8_t>& palette) {
  matcher m(palette);
  return assets::transp_tab_bytes({
      blend_table(palette, m, [](colour s, colour d) { return mix(s, d, 2); }),
      blend_table(palette, m, [](colour s, colour d) { return mix(s, d, 1); }),
      blend_table(palette, m, glow),
      blend_table(palette, m, shadow),
      light_table(palette, m),
      blend_table(palette, m, [](colour s, colour d) { return mix(s, d, 3); }),
  });
}

bool write_transp() { return assets::write_file(TRANSP_FILE, transp_file(game_palette())); }

}  // namespace mkdata
