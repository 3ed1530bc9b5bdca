// Distances, bearings and box overlap between engine objects.
#include <cmath>

#include "engine/world.h"
#include "game/internal/geometry.h"

namespace {

// Both ends belong to a span, so spans that only touch still meet: 0..10 and 10..20 give true.
// Each low end must not exceed its high end.
bool spans_meet(double a_lo, double a_hi, double b_lo, double b_hi) {
  return a_lo <= b_hi && b_lo <= a_hi;
}

}  // namespace

double obj_distance_3d(int a, int b) {
  const map_object& p = level.objects[a];
  const map_object& q = level.objects[b];
  double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double obj_distance_xz(int a, int b) {
  const map_object& p = level.objects[a];
  const map_object& q = level.objects[b];
  double dx = q.x - p.x, dz = q.z - p.z;
  return std::sqrt(dx * dx + dz * dz);
}

float obj_bearing_xz(int a, int b) {
  const map_object& p = level.objects[a];
  const map_object& q = level.objects[b];
  return point_bearing_2d(static_cast<float>(p.x), static_cast<float>(p.z), static_cast<float>(q.x),
                          static_cast<float>(q.z));
}

// Boxes of width W across and in depth and of height H upward from the base.
int map_objects_overlap(int a, int b) {
  const map_object& p = level.objects[a];
  const map_object& q = level.objects[b];
  // x and z are the middle of the box, y its base. Widths 20 and 10 at x = 0 and x = 15 give
  // -10..10 and 10..20, which touch and so meet. Dividing by 2.0 keeps the half of an odd width.
  double pw = p.width / 2.0, qw = q.width / 2.0;
  return spans_meet(p.x - pw, p.x + pw, q.x - qw, q.x + qw) &&
                 spans_meet(p.y, p.y + p.height, q.y, q.y + q.height) &&
                 spans_meet(p.z - pw, p.z + pw, q.z - qw, q.z + qw)
             ? 1
             : 0;
}
