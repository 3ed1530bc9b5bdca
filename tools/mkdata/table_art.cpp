/*
 * Paints the table's pictures pixel by pixel as palette indices, computed from the table
 * description and repeatable noise. Floor tiles sample one continuous playfield function in table
 * coordinates, while walls, background, ball and plunger are drawn directly in pixel space. Raised
 * parts are described by an art_model, a height function and a colour function over the table
 * plane, which art_render_model turns into a billboard by casting rays from the fixed camera. In
 * sprites, index 0 stays wherever nothing is drawn.
 */
#include "tools/mkdata/table_art.h"

#include <algorithm>
#include <cmath>

#include "tools/mkdata/palette.h"

namespace mkdata {

namespace {

constexpr double PI = 3.14159265358979;

// Entry t (0 dark .. 1 light) of a ramp.
uint8_t ramp(int first, int count, double t) {
  // Clamping lets callers add up shades freely without leaving the ramp: with 16 entries, t = 0.5
  // gives 7.5, rounded to entry 8, and t = 1.3 gives entry 15.
  const int i = static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (count - 1)));
  return static_cast<uint8_t>(first + i);
}
uint8_t grey(double t) { return ramp(pal::GREY, 16, t); }
uint8_t steel(double t) { return ramp(pal::STEEL, 16, t); }
uint8_t brass(double t) { return ramp(pal::BRASS, 16, t); }
uint8_t wood(double t) { return ramp(pal::WOOD, 16, t); }
uint8_t red(double t) { return ramp(pal::RED, 16, t); }
uint8_t orange(double t) { return ramp(pal::ORANGE, 16, t); }
uint8_t green(double t) { return ramp(pal::GREEN, 16, t); }
uint8_t purple(double t) { return ramp(pal::PURPLE, 11, t); }
uint8_t shadow(double t) { return ramp(pal::SHADOW, 16, t); }
uint8_t cream(double t) { return ramp(pal::CREAM, 16, t); }
uint8_t lilac(double t) { return ramp(pal::NEON_PINK, 12, t); }

// A repeatable value noise in 0..1.
double hash(int x, int z) {
  // Unsigned arithmetic wraps by definition, so negative coordinates hash as repeatably as
  // positive ones.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double smooth_noise(double x, double z) {
  const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
  const double fx = x - ix, fz = z - iz;
  const double a = hash(ix, iz), b = hash(ix + 1, iz), c = hash(ix, iz + 1), d = hash(ix + 1, iz + 1);
  // The smoothstep weights have zero slope at the lattice points, so neighbouring cells join
  // without visible creases. At u = v = 1 the sum below reduces to d, the far corner.
  const double u = fx * fx * (3 - 2 * fx), v = fz * fz * (3 - 2 * fz);
  return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

double segment_distance(const table_point& a, const table_point& b, double x, double z) {
  const double dx = b.x - a.x, dz = b.z - a.z;
  const double len2 = dx * dx + dz * dz;
  // A segment of zero length has no direction, so t = 0 measures the distance to its single point.
  double t = len2 > 0 ? ((x - a.x) * dx + (z - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), z - (a.z + t * dz));
}

double polyline_distance(const table_polyline& p, double x, double z) {
  // With fewer than two points the huge start value is returned, meaning far from everything. The
  // last point is not joined to the first, unlike in inside_polygon.
  double d = 1e9;
  for (size_t i = 0; i + 1 < p.size(); ++i) d = std::min(d, segment_distance(p[i], p[i + 1], x, z));
  return d;
}

bool inside_polygon(const table_polyline& p, double x, double z) {
  // Even-odd rule: each edge crossed by a ray towards +x flips the answer. The strict comparison
  // on one side only counts a shared vertex once and skips edges of constant z, which would divide
  // by zero.
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].z > z) != (p[j].z > z) && x < (p[j].x - p[i].x) * (z - p[i].z) / (p[j].z - p[i].z) + p[i].x)
      in = !in;
  return in;
}

// A ghost's outline in a unit box: rounded head, body and a wavy hem.
bool ghost_shape(double u, double v) {
  if (u < 0 || u > 1 || v < 0 || v > 1) return false;
  // Here v runs downwards from the head, and the hem swings between 0.80 and 0.96 in three waves
  // across the width.
  const double hem = 0.88 + 0.08 * std::sin(u * PI * 6);
  if (v > hem) return false;
  if (v < 0.45) return std::hypot(u - 0.5, (v - 0.45) * 1.1) < 0.42;
  return std::abs(u - 0.5) < 0.42;
}

const table_element* find_kind(const table_desc& t, const std::string& kind, size_t nth = 0) {
  // The short circuit makes nth count down only on elements of the right kind, so nth = 2 finds
  // the third one; null means there are not that many.
  for (const table_element& e : t.elements)
    if (e.kind == kind && nth-- == 0) return &e;
  return nullptr;
}

// ---------------------------------------------------------------- playfield

uint8_t marble(double x, double z) {
  // Using x + z and x - z turns the checkerboard by 45 degrees into diamonds 8.5 units from corner
  // to corner. floor keeps the pattern regular where x - z is negative.
  const int cx = static_cast<int>(std::floor((x + z) / 8.5)), cz = static_cast<int>(std::floor((x - z) / 8.5));
  const bool dark = (cx + cz) & 1;
  // Veins are the thin lines where the sine passes through zero; the noise added to its argument
  // bends them.
  const double vein = std::abs(std::sin((x * 0.21 + z * 0.13) + 4 * smooth_noise(x * 0.08, z * 0.08)));
  const double n = smooth_noise(x * 0.3, z * 0.3) * 0.25;
  if (dark) return shadow(0.2 + n + (vein < 0.08 ? 0.3 : 0));
  return purple(0.05 + n * 0.6 + (vein < 0.07 ? 0.2 : 0));
}

uint8_t lamp_colour(const std::string& style, double t, bool lit) {
  // Lit and unlit shades never overlap: a candle spans 0.6 to 1 when lit and 0.05 to 0.17 when
  // not. Styles not named here, such as ghost, come out green.
  if (style == "candle") return lit ? orange(0.6 + 0.4 * t) : orange(0.05 + 0.12 * t);
  if (style == "extra") return lit ? red(0.6 + 0.4 * t) : red(0.08 + 0.12 * t);
  if (style == "multi") return lit ? lilac(0.55 + 0.45 * t) : lilac(0.05 + 0.1 * t);
  return lit ? green(0.62 + 0.38 * t) : green(0.08 + 0.14 * t);
}

// The insert of a lamp centred at (cx, cz), or 0 outside it.
uint8_t lamp_insert(const table_element& l, double cx, double cz, double x, double z, bool lit) {
  // The insert's shape is laid out in an 18-unit box around the lamp, with v growing along z.
  const double u = (x - cx) / 18.0 + 0.5, v = (z - cz) / 18.0 + 0.5;
  const double r = std::hypot(x - cx, z - cz);
  bool in;
  if (l.style == "ghost")
    in = ghost_shape(u, v);
  else if (l.style == "candle")
    in = v > 0.1 && v < 0.95 && std::abs(u - 0.5) < 0.32 * std::sin(std::clamp(v, 0.0, 1.0) * PI * 0.9 + 0.1);
  else
    in = r < 8.5;
  // A lit lamp gets a dim halo out to radius 10.5 around its shape. The caller reads 0 as leave
  // the floor alone.
  if (!in) return r < 10.5 && lit ? lamp_colour(l.style, 0.05, true) : 0;
  const double t = 1.0 - std::min(1.0, r / 10.0);
  return lamp_colour(l.style, t, lit);
}

uint8_t playfield(const table_desc& t, double x, double z, const table_element* lit_lamp) {
  const int column = static_cast<int>(x / t.cell);
  // The point must lie on the table, as the grid indices come straight from x and z.
  const char look = t.grid[static_cast<size_t>(z / t.cell)][static_cast<size_t>(column)];
  uint8_t c;
  if (t.legend.at(look).look == "lane") {
    const double plank = std::fmod(x, 6.0);
    c = wood(0.18 + smooth_noise(x * 0.5, z * 0.05) * 0.2 - (plank < 0.6 ? 0.12 : 0));
    // Arrow marks repeat every 24 units: the half width shrinks from 3.5 to 1 over the first 20,
    // and the last 4 are a gap.
    if (std::abs(x - 228) < 3.5 - std::fmod(z, 24) / 8 && std::fmod(z, 24) < 20) c = brass(0.75);
  } else if (z > 326) {
    c = wood(0.1 + smooth_noise(x * 0.2, z * 0.2) * 0.15);  // the apron
    if (x > 120 && x < 144) c = pal::BLACK;  // the drain
  } else {
    c = marble(x, z);
    const double ring = std::hypot(x - 132, z - 140);
    if (std::abs(ring - 52) < 1.2 || std::abs(ring - 46) < 0.7) c = green(0.35);
  }
  for (const table_element& e : t.elements) {
    if (e.kind == "lamp") {
      // Lamp positions count grid cells and are converted to the cell's centre, whereas the holes
      // and teleporters below already use table units.
      const double cx = e.at.x * t.cell + t.cell / 2.0, cz = e.at.z * t.cell + t.cell / 2.0;
      if (std::abs(x - cx) < 12 && std::abs(z - cz) < 12) {
        // The lit lamp is recognised by its address, so lit_lamp must point into this same table's
        // elements; null lights none.
        const uint8_t l = lamp_insert(e, cx, cz, x, z, &e == lit_lamp);
        if (l) c = l;
      }
    } else if (e.kind == "drophole") {
      const double r = std::hypot(x - e.at.x, z - e.at.z - 5);
      if (r < 7) c = pal::BLACK;
      else if (r < 9) c = green(0.7 - (r - 7) * 0.2);
    } else if (e.kind == "teleporter") {
      const double r = std::hypot(x - e.exit.x, z - e.exit.z);
      // Adding r * 0.5 to the angle twists the four arms into a spiral. The 2 * PI keeps the
      // argument of fmod positive, as atan2 can return down to -PI.
      if (r < 9 && std::fmod(std::atan2(z - e.exit.z, x - e.exit.x) + r * 0.5 + 2 * PI, PI / 2) < 0.6)
        c = lilac(0.7 - r / 18);
      if (std::abs(x - e.at.x) < 8 && z < e.at.z + 6) c = shadow(0.05);  // the crypt's mouth
    }
  }
  // Rails and spinners get a second pass so that they lie over the lamps and holes, whatever the
  // order of the elements.
  for (const table_element& e : t.elements) {
    const table_polyline* lines[] = {&e.line, &e.left, &e.right};
    if (e.kind != "rail" && e.kind != "spinner") continue;
    for (const table_polyline* p : lines) {
      if (p->size() < 2) continue;
      const double d = polyline_distance(*p, x, z);
      // Distance from the line gives a round-looking bar: a bright core, a duller steel edge from
      // 1.4 and a dark outline from 2.6 to 4.
      if (d < 1.4) c = steel(0.95 - d * 0.2);
      else if (d < 2.6) c = steel(0.45);
      else if (d < 4.0) c = shadow(0.0);
    }
  }
  return c;
}

}  // namespace

art_picture art_floor_tile(const table_desc& t, int row, int column, int lit_lamp) {
  art_picture p{ART_FLOOR_SIZE, ART_FLOOR_SIZE, std::vector<uint8_t>(ART_FLOOR_SIZE * ART_FLOOR_SIZE)};
  // lit_lamp counts the lamps alone, in element order from 0. A negative number, or one past the
  // last lamp, leaves them all dark.
  const table_element* lamp = lit_lamp >= 0 ? find_kind(t, "lamp", size_t(lit_lamp)) : nullptr;
  for (int v = 0; v < ART_FLOOR_SIZE; ++v)
    for (int u = 0; u < ART_FLOOR_SIZE; ++u) {
      // Sampling at pixel centres in table coordinates keeps each sample inside its own cell and
      // lets patterns run on across neighbouring tiles.
      const double x = column * t.cell + (u + 0.5) * t.cell / ART_FLOOR_SIZE;
      const double z = row * t.cell + (v + 0.5) * t.cell / ART_FLOOR_SIZE;
      p.pixels[size_t(v * ART_FLOOR_SIZE + u)] = playfield(t, x, z, lamp);
    }
  return p;
}

art_picture art_wall_texture(int width, int height) {
  art_picture p{width, height, std::vector<uint8_t>(size_t(width * height))};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int course = y / 8;
      // Bricks are 16 by 8 pixels and each course shifts by 11, so the upright joints fall at x =
      // 0 in the first course, 5 in the second and 10 in the third.
      const bool mortar = y % 8 == 0 || (x + course * 11) % 16 == 0;
      const double n = smooth_noise(x * 0.4, y * 0.4);
      uint8_t c = mortar ? shadow(0.1) : purple(0.15 + n * 0.3 + (height - y) * 0.002);
      if (y < 3) c = brass(0.55 - y * 0.15);  // the brass cap of the wall
      p.pixels[size_t(y * width + x)] = c;
    }
  return p;
}

art_picture art_wall_top(int size) {
  art_picture p{size, size, std::vector<uint8_t>(size_t(size * size))};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      p.pixels[size_t(y * size + x)] =
          (x < 3 || y < 3 || x >= size - 3 || y >= size - 3) ? brass(0.6) : purple(0.25 + smooth_noise(x * 0.2, y * 0.2) * 0.2);
  return p;
}

namespace {
// Craters of the moon: centre and radius in moon radii.
const double CRATERS[3][3] = {{-0.3, -0.2, 0.22}, {0.25, 0.3, 0.16}, {0.35, -0.35, 0.1}};
}  // namespace

art_picture art_background(int width, int height) {
  art_picture p{width, height, std::vector<uint8_t>(size_t(width * height))};
  // Layers are painted from back to front, sky, ground, stars, moon and hall, each overwriting the
  // last, so their order decides what hides what.
  const double mx = width * 0.72, my = height * 0.22, mr = height * 0.09;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double t = double(y) / height;
      uint8_t c = purple(0.5 - t * 0.55 + smooth_noise(x * 0.02, y * 0.05) * 0.12);
      if (t > 0.62) c = shadow(0.35 - (t - 0.62));
      // The raw hash is used because smoothed noise would give blobs; about 0.3% of the pixels
      // pass.
      if (hash(x, y) > 0.997 && t < 0.5) c = cream(0.9);  // stars
      const double dm = std::hypot(x - mx, y - my);
      if (dm < mr) {
        c = cream(0.92 - 0.25 * (dm / mr) * (dm / mr));
        for (const double* k : {CRATERS[0], CRATERS[1], CRATERS[2]})
          if (std::hypot(x - mx - k[0] * mr, y - my - k[1] * mr) < k[2] * mr) c = cream(0.62);
      }
      else if (dm < mr * 1.6) c = purple(0.6 - (dm - mr) / mr * 0.5);
      // The hall on its hill: towers, roofs and lit windows.
      const double u = double(x) / width;
      // Roof heights are fractions of the picture from the top, so a smaller value is higher and
      // min keeps the tallest part. At its centre the tower at 0.5 reaches 0.32 + 0.05 = 0.37.
      double roof = 0.62 - 0.05 * std::sin(u * 9);
      for (double tower : {0.18, 0.34, 0.5, 0.78}) {
        const double d = std::abs(u - tower);
        if (d < 0.03) roof = std::min(roof, 0.32 + d * 4 + tower * 0.1);
        else if (d < 0.07) roof = std::min(roof, 0.45 + (d - 0.03) * 3);
      }
      if (t > roof) {
        c = shadow(0.02 + hash(x / 3, y / 3) * 0.05);
        const bool window = std::fmod(x, 14.0) < 5 && std::fmod(y, 18.0) < 7 && t > roof + 0.04 && t < 0.8;
        // Integer division gives all pixels of one window the same hash, so a window is lit or
        // dark as a whole, a little under half of them lit.
        if (window && hash(x / 14, y / 18) > 0.55) c = orange(0.75);
      }
      p.pixels[size_t(y * width + x)] = c;
    }
  return p;
}

// ---------------------------------------------------------------- sprites

art_billboard art_render_model(const art_model& m, double ox, double oz, int width, double fixed_y,
                               int fixed_height) {
  constexpr double STEP = 0.25;
  const int s = ART_SPRITE_SCALE;
  // Rays start their search at this height, so a model's top must not lie below its highest point,
  // or they would begin inside it.
  const double top = m.top;
  double lo = 1e9, hi = -1e9;
  // Cast rays through a tall column of the plane, then crop.
  const double y_min = -40, y_max = top + 30;
  const int w = width * s;
  const int h = static_cast<int>((y_max - y_min) * s);
  std::vector<uint8_t> px(size_t(w * h), 0);
  for (int j = 0; j < h; ++j) {
    const double by = y_max - (j + 0.5) / s;
    for (int i = 0; i < w; ++i) {
      const double bx = ox - width / 2.0 + (i + 0.5) / s;
      const double dx = bx - ART_CAM_X, dy = by - ART_CAM_Y, dz = oz - ART_CAM_Z;
      // A ray that does not descend never meets the floor, and dy = 0 would break the divisions
      // below.
      if (dy >= 0) continue;
      // From where the ray sinks below the top to where it meets the floor.
      const double t0 = std::max(0.0, (top - ART_CAM_Y) / dy), t1 = -ART_CAM_Y / dy;
      const double len = (t1 - t0) * std::hypot(dx, dz);
      // Steps are about 0.25 units along the table, so a 10-unit path takes 40. At least one step
      // is needed because the loop divides by steps.
      const int steps = std::max(1, static_cast<int>(len / STEP));
      for (int k = 0; k <= steps; ++k) {
        const double t = t0 + (t1 - t0) * k / steps;
        const double x = ART_CAM_X + dx * t, y = ART_CAM_Y + dy * t, z = ART_CAM_Z + dz * t;
        const double hh = m.height(x, z);
        // A negative height means the model has nothing at this spot. The first sample at or below
        // the surface is the visible one, which is why the loop stops there.
        if (hh < 0 || y > hh) continue;
        const double gx = m.height(x + 0.3, z) - m.height(x - 0.3, z);
        const double gz = m.height(x, z + 0.3) - m.height(x, z - 0.3);
        // Flat ground gets 0.62; slopes rising towards +x or +z darken and those falling that way
        // brighten. Beside an edge the -1 from outside enters the difference, so rims get strong
        // light or shade.
        const double light = std::clamp(0.62 - gx * 0.9 - gz * 0.6, 0.0, 1.0);
        px[size_t(j * w + i)] = m.colour(x, z, hh, light);
        lo = std::min(lo, by);
        hi = std::max(hi, by);
        break;
      }
    }
  }
  art_billboard b;
  b.x = ox;
  b.z = oz;
  b.width = width;
  // When no ray hit anything, this yields an empty picture one unit high instead of an inverted
  // range.
  if (hi < lo) lo = 0, hi = 1;
  b.y = std::floor(lo);
  // Both ends are widened to whole units: hits from 2.3 to 9.1 give y = 2 and a height of 8.
  b.height = std::max(1, static_cast<int>(std::ceil(hi)) - static_cast<int>(b.y));
  // A fixed frame replaces the crop, so that several poses of one part can share position and
  // size; fixed_y counts only when fixed_height is positive.
  if (fixed_height > 0) {
    b.y = fixed_y;
    b.height = fixed_height;
  }
  b.picture = {w, b.height * s, {}};
  // The cast column begins at y_max, so this is the number of rows above the billboard's upper
  // edge. Rows outside the column are filled with 0.
  const int first = static_cast<int>((y_max - (b.y + b.height)) * s);
  for (int j = 0; j < b.picture.height; ++j)
    for (int i = 0; i < w; ++i) {
      const int src = first + j;
      b.picture.pixels.push_back(src >= 0 && src < h ? px[size_t(src * w + i)] : 0);
    }
  return b;
}

art_model art_pop_model(const table_element& e, bool lit) {
  const double cx = e.at.x, cz = e.at.z;
  art_model m;
  m.top = 15;
  // The functions capture by value, as the model may outlive the locals here. The dome falls from
  // 14.5 at the centre to 8 at radius 10.
  m.height = [=](double x, double z) {
    const double r = std::hypot(x - cx, z - cz);
    if (r < 10) return 8.0 + 6.5 * std::sqrt(1 - (r / 10) * (r / 10));
    if (r < 11.5) return 2.0;  // the base ring
    return -1.0;
  };
  m.colour = [=](double x, double z, double h, double light) {
    const double r = std::hypot(x - cx, z - cz);
    if (h < 3) return brass(0.3 + light * 0.5);
    if (r < 3.2) return lit ? cream(1.0) : green(0.55 + light * 0.4);  // the lamp on top
    if (r > 8.6) return lit ? green(0.9) : purple(0.2 + light * 0.4);
    // Adding PI brings the angle into 0 to 2 PI, which gives six light stripes with equal gaps.
    const double stripe = std::fmod(std::atan2(z - cz, x - cx) + PI, PI / 3) < PI / 6 ? 0.1 : 0;
    return lit ? green(0.7 + light * 0.3) : green(0.2 + light * 0.55 + stripe);
  };
  return m;
}

art_model art_bumper_model(const table_element& e, bool lit) {
  const table_polyline poly = e.line;
  art_model m;
  m.top = 9;
  m.height = [=](double x, double z) {
    const double d = polyline_distance(poly, x, z);
    // The body stands at 8 with a lower rim at 6, reaching 2.5 units inside the outline and 1.8
    // outside; the colour function tells them apart by h < 7.
    if (inside_polygon(poly, x, z)) return d < 2.5 ? 6.0 : 8.0;
    return d < 1.8 ? 6.0 : -1.0;
  };
  m.colour = [=](double x, double z, double h, double light) {
    const double d = polyline_distance(poly, x, z);
    // hot is the index of the kicking edge's end point, so it must run from 1 to the last index; 1
    // means the edge from point 0 to point 1.
    const double hot = segment_distance(poly[size_t(e.hot - 1)], poly[size_t(e.hot)], x, z);
    if (h < 7) {
      if (hot < 2.2) return lit ? cream(1.0) : red(0.45 + light * 0.45);  // the kicking rubber
      return shadow(0.1 + light * 0.3);
    }
    (void)d;
    return lit ? lilac(0.8) : purple(0.3 + light * 0.6);
  };
  return m;
}

art_model art_flipper_model(const table_element& e, double angle) {
  const double sign = e.style == "left" ? 1 : -1;
  const double a = angle * PI / 180;
  const table_point p0 = e.at;
  // angle is in degrees and a positive one moves the tip towards larger z on either side. A left
  // flipper of length 40 at (100, 300) and 30 degrees ends near (134.6, 320), a right one near
  // (65.4, 320).
  const table_point p1{e.at.x + sign * e.length * std::cos(a), e.at.z + e.length * std::sin(a)};
  art_model m;
  m.top = 7;
  m.height = [=](double x, double z) {
    const double dx = p1.x - p0.x, dz = p1.z - p0.z;
    double t = ((x - p0.x) * dx + (z - p0.z) * dz) / (dx * dx + dz * dz);
    t = std::clamp(t, 0.0, 1.0);
    // The radius tapers from 5.5 at the pivot to 3 at the tip, and the rounded top rises from 3 at
    // the rim to 6 along the middle.
    const double r = 5.5 - 2.5 * t;
    const double d = std::hypot(x - (p0.x + t * dx), z - (p0.z + t * dz));
    if (d > r) return -1.0;
    return 3.0 + 3.0 * std::sqrt(1 - (d / r) * (d / r));
  };
  m.colour = [=](double x, double z, double h, double light) {
    const double pivot = std::hypot(x - p0.x, z - p0.z);
    if (pivot < 1.6) return brass(0.9);
    if (h < 4.2) return purple(0.35 + light * 0.4);  // the rubber
    return cream(0.35 + light * 0.65);                // bone white
  };
  return m;
}

art_model art_target_model(const table_element& e, bool lit) {
  const table_point a = e.line.front(), b = e.line.back();
  const bool left_wall = a.x < 132;
  art_model m;
  m.top = 18;
  m.height = [=](double x, double z) {
    // side measures depth out from the wall into the table, so one test serves targets on either
    // wall.
    const double side = left_wall ? x - a.x : a.x - x;
    if (side < 0 || side > 2.5) return -1.0;
    // The target's line must extend along z, since its z length is the divisor.
    const double u = (z - std::min(a.z, b.z)) / std::abs(b.z - a.z);
    if (u < 0 || u > 1) return -1.0;
    // Scanning downwards returns the highest point of the ghost's outline at this u, in half-unit
    // steps.
    for (double h = 17; h > 0; h -= 0.5)
      if (ghost_shape(u, 1 - h / 17)) return h;
    return -1.0;
  };
  m.colour = [=](double x, double z, double h, double light) {
    (void)x;
    const double u = (z - std::min(a.z, b.z)) / std::abs(b.z - a.z);
    const bool eye = h > 11 && h < 13.5 && (std::abs(u - 0.35) < 0.08 || std::abs(u - 0.65) < 0.08);
    if (eye) return static_cast<uint8_t>(pal::BLACK);
    return lit ? green(0.9) : green(0.3 + light * 0.55);
  };
  return m;
}

art_model art_spinner_model(const table_element& e, double angle) {
  const table_point a = e.line.front(), b = e.line.back();
  // angle is in radians here, unlike the flipper's degrees.
  const double c = std::cos(angle), s = std::sin(angle);
  art_model m;
  m.top = 15;
  m.height = [=](double x, double z) {
    if (x < a.x + 1 || x > b.x - 1) return -1.0;
    if (std::abs(z - a.z) < 0.6) return 14.0;  // the wire
    // The plate hangs from the wire: a point at depth dz lies at height
    // 14 - r cos where dz = r sin.
    const double dz = z - a.z;
    // A nearly upright plate covers almost no ground in a height field and would divide by about
    // zero, so only the wire is left.
    if (std::abs(s) < 0.05) return -1.0;
    // At 30 degrees a point with dz = 2 lies r = 4 along the plate, at height 14 - 4 * 0.866,
    // about 10.5. A negative r is the side away from the plate.
    const double r = dz / s;
    if (r < 0 || r > 9) return -1.0;
    return 14 - r * c;
  };
  m.colour = [=](double x, double z, double h, double light) {
    (void)z;
    if (h > 13.5) return steel(0.8);
    const bool skull = std::hypot(x - (a.x + b.x) / 2, h - 9) < 2.2;
    return skull ? cream(0.9) : steel(0.3 + light * 0.5);
  };
  return m;
}

art_model art_grave_model(const table_element& e) {
  const double cx = e.at.x, cz = e.at.z;
  art_model m;
  m.top = 17;
  m.height = [=](double x, double z) {
    const double dx = x - cx;
    // The stone is a slab 2 units thick, just on the smaller z side of the element's position; its
    // top arches from 11 at the sides to 16 in the middle.
    if (z < cz - 2.5 || z > cz - 0.5 || std::abs(dx) > 7) return -1.0;
    return std::abs(dx) < 7 ? 11 + 5 * std::sqrt(std::max(0.0, 1 - dx * dx / 49)) : -1.0;
  };
  m.colour = [=](double x, double z, double h, double light) {
    (void)z;
    const bool cross = (std::abs(x - cx) < 0.8 && h > 7 && h < 14) || (std::abs(h - 11.5) < 0.8 && std::abs(x - cx) < 3);
    return cross ? green(0.8) : grey(0.2 + light * 0.5);
  };
  return m;
}

art_picture art_ball(int size, int frame) {
  art_picture p{size, size, std::vector<uint8_t>(size_t(size * size))};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double u = (x + 0.5) / size * 2 - 1, v = (y + 0.5) / size * 2 - 1;
      const double r2 = u * u + v * v;
      // Corners outside the disc keep index 0, and the square root below needs r2 under 1.
      if (r2 >= 1) continue;
      const double nz = std::sqrt(1 - r2);
      // The light comes from the upper left in front of the ball; (u, v, nz) is the surface
      // normal, and the 0.25 keeps the far side from going black.
      double l = 0.25 + 0.6 * std::max(0.0, -0.5 * u - 0.6 * v + 0.62 * nz);
      if (std::hypot(u + 0.35, v + 0.4) < 0.22) l = 1.0;
      // A faint band that turns with the ball.
      const double band = std::sin((v + u * 0.3) * 4 + frame * PI / 5);
      if (band > 0.93) l *= 0.8;
      p.pixels[size_t(y * size + x)] = steel(l);
    }
  return p;
}

art_picture art_plunger_housing() {
  art_picture p{24, 60, std::vector<uint8_t>(24 * 60)};
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool slot = x > 8 && x < 15 && y > 6;
      // Half a sine across the width shades the flat picture like a cylinder; x + 1 over 25 keeps
      // both edges equally bright and above the 0.3 minimum.
      p.pixels[size_t(y * 24 + x)] = slot ? shadow(0.05) : brass(0.3 + 0.6 * std::sin((x + 1) / 25.0 * PI));
    }
  return p;
}

art_picture art_plunger() {
  art_picture p{16, 40, std::vector<uint8_t>(16 * 40)};
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool knob = y < 10;
      const bool rod = x > 5 && x < 10;
      // Beside the rod the pixels keep index 0; the knob fills the full width of the top ten rows.
      if (!knob && !rod) continue;
      p.pixels[size_t(y * 16 + x)] = knob ? red(0.3 + 0.6 * std::sin((x + 1) / 17.0 * PI)) : steel(0.7);
    }
  return p;
}

}  // namespace mkdata
