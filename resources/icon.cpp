// The game's icon, drawn here: a steel ball with a highlight resting on a red
// flipper, on a dark blue playfield disc. 32 x 32 pixels, 0xAARRGGBB.
#include <cmath>

#include "resources/resources.h"

namespace {

constexpr int SIDE = 32;

uint32_t argb(double r, double g, double b) {
  auto c = [](double v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

// Distance from point p to the segment a-b.
double to_segment(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

uint32_t pixel_at(int x, int y) {
  double px = x + 0.5, py = y + 0.5;
  // The flipper: a tapered bar from lower left to the middle.
  double along = (px - 5) / 18;
  double flipper_r = 3.5 - 1.5 * (along < 0 ? 0 : along > 1 ? 1 : along);
  if (to_segment(px, py, 5, 25, 23, 21) < flipper_r) return argb(220 - 4 * py, 40, 30);
  // The ball, lit from the upper left.
  double bd = std::hypot(px - 19, py - 12);
  if (bd < 8) {
    double light = 1 - std::hypot(px - 16, py - 9) / 12;
    double v = 90 + 165 * light * light;
    return argb(v, v, v + 12);
  }
  // The playfield disc with a soft rim.
  double d = std::hypot(px - 16, py - 16);
  if (d < 15.5) return argb(20, 30 + d * 2, 90 + d * 4);
  return 0;  // transparent corners
}

struct icon_pixels {
  uint32_t p[SIDE * SIDE];
  icon_pixels() {
    for (int y = 0; y < SIDE; ++y)
      for (int x = 0; x < SIDE; ++x) p[y * SIDE + x] = pixel_at(x, y);
  }
};

const icon_pixels pixels;
const plat::icon_template icons[] = {{"KOFLIPPA", SIDE, SIDE, pixels.p}};

}  // namespace

const plat::icon_template* ko_res_icons(uint32_t* count) {
  *count = 1;
  return icons;
}
