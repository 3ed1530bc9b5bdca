/*
 * Tests and bounces balls against line segments in the x/z plane. ball_line_bounce picks one
 * segment of an outline with line_nearest_segment and hands it to ball_segment_bounce, which tests
 * the distance again and then flips, slides or reflects the ball. Each of these first puts the
 * ball back to its previous position and then shifts it. Distances travel from
 * point_segment_distance to line_nearest_segment through the shared
 * geometry.last_segment_distance, not through the return value.
 */
#include "game/internal/geometry.h"

#include <cmath>

#include "game/ball.h"
#include "game/game_rules.h"

geometry_state geometry;

namespace {

constexpr double PI_APPROX = 3.141592654;
constexpr double TWO_PI_APPROX = 6.283185308;
// Distances at or above this never count as a nearest segment.
constexpr double NO_DISTANCE = 99999.0;

// Takes the bounds in either order and includes both, so segment endpoints need no sorting.
bool between(double v, double a, double b) { return (v >= a && v <= b) || (v >= b && v <= a); }

void back_to_previous(ball_body* b) {
  b->x = b->prev_x;
  b->z = b->prev_z;
}

// A slow ball coming down onto the upper side of a slanted segment rolls
// along it instead of bouncing.
void segment_slide(const line_seg* s, ball_body* b, float rr, double speed, float slope) {
  if (std::fabs(b->vz) < 0.001 && std::fabs(b->vx) > 0.2) {
    b->vx = static_cast<float>(-0.99 * b->vx);
    back_to_previous(b);
    b->x = b->x >= s->x1 ? b->x + rr : b->x - rr;
    return;
  }
  if (std::fabs(b->vx) < 0.001 && std::fabs(b->vz) > 0.2) {
    b->vz = static_cast<float>(-0.99 * b->vz);
    back_to_previous(b);
    b->z -= rr;
    return;
  }
  double sp = 0.99 * speed;
  double a = point_bearing_2d(s->x1, s->z1, s->x2, s->z2);
  b->vx = static_cast<float>(sp * std::cos(a));
  b->vz = static_cast<float>(sp * std::sin(a));
  // The bearing depends on which endpoint comes first, so the signs are set here to send the ball
  // along the segment toward larger z. With slope -1 it leaves with vx negative and vz positive.
  if (slope < 0 ? b->vx > 0 : b->vx <= 0) b->vx = -b->vx;
  if (b->vz < 0) b->vz = -b->vz;
  back_to_previous(b);
  b->z = static_cast<float>(b->z - 0.05);
}

// Mirrors the direction of travel on the segment and keeps restitution times
// the speed. A ball without speed stays still.
void segment_reflect(const line_seg* s, ball_body* b, double speed, float restitution) {
  if (speed > 0.0) {
    double ux = b->vx / speed, uz = b->vz / speed;
    double a = point_bearing_2d(s->x1, s->z1, s->x2, s->z2);
    // Brings a bearing above pi back below it, so swapping the segment's endpoints does not change
    // the reflection.
    if (s->z2 < s->z1) a -= PI_APPROX;
    double ca = std::cos(a), sa = std::sin(a);
    double u = ux * ca + uz * sa;
    double w = -(ux * sa + uz * ca);
    double g = w < 0 ? -1.0 : 1.0;
    double rx = u * ca - w * sa;
    double rz = g * u * sa + w * ca;
    double len = std::sqrt(rx * rx + rz * rz);
    // (rx, rz) need not have length 1, so dividing by len fixes the outgoing speed: 4.0 at
    // restitution 0.5 leaves at 2.0. A zero length stops the ball instead of dividing by zero.
    double k = len > 0.0 ? speed * restitution / len : 0.0;
    b->vx = static_cast<float>(rx * k);
    b->vz = static_cast<float>(rz * k);
  } else {
    b->vx = 0.0f;
    b->vz = 0.0f;
  }
  back_to_previous(b);
  // The side is judged at the restored previous position, so the ball is pushed back toward the
  // side it came from.
  b->z = segment_point_above(s, b->x, b->z) == 1 ? b->z + b->radius : b->z - b->radius;
  if (speed > 1.8) play_sound(table.ball_hit_snd);
}

}  // namespace

int ball_segment_bounce(const line_seg* s, ball_body* b, float radius, float restitution) {
  float dx = s->x1 - s->x2;
  float dz = s->z1 - s->z2;
  bool vertical = std::fabs(dx) < 0.0001;
  bool horizontal = !vertical && std::fabs(dz) < 0.0001;
  // Slanted segments reach 4 units further than the ball's radius.
  float rr = vertical || horizontal ? radius : radius + 4.0f;
  if (!point_segment_distance(s, b->x, b->z, rr)) return 0;
  double speed = std::sqrt(static_cast<double>(b->vx) * b->vx + static_cast<double>(b->vz) * b->vz);
  float push = rr + 2.0f;
  if (vertical) {
    b->vx = -b->vx;
    back_to_previous(b);
    // With radius 5 the push is 7: a ball previously at x 97 that hits a wall at x 100 is set to x
    // 90. Its vx is reversed at full speed, as restitution counts only in segment_reflect.
    b->x = b->x >= s->x1 ? b->x + push : b->x - push;
    return 1;
  }
  if (horizontal) {
    b->vz = -b->vz;
    back_to_previous(b);
    b->z = b->z >= s->z1 ? b->z + push : b->z - push;
    return 1;
  }
  // Vertical segments have returned by now, so dx is not zero.
  float slope = dz / dx;
  bool slow = speed <= 1.4 || (std::fabs(b->vx - dx) < 3.8 && std::fabs(b->vz - dz) < 3.8);
  if (b->vz > 0 && segment_point_above(s, b->x, b->z) == 0 && slow) {
    segment_slide(s, b, rr, speed, slope);
  } else {
    segment_reflect(s, b, speed, restitution);
  }
  return 1;
}

int ball_line_bounce(const line_def* line, ball_body* b) {
  int j = line_nearest_segment(line, b->x, b->z, b->radius);
  // The index is -1 when no segment recorded a distance. A slanted one may be chosen although it
  // lies beyond the radius; ball_segment_bounce then decides with its own reach.
  if (j < 0 || j >= line->count) return 0;
  return ball_segment_bounce(&line->seg[j], b, b->radius, 0.5f);
}

int line_nearest_segment(const line_def* line, double x, double z, double radius) {
  int nearest = -1;
  double best = NO_DISTANCE;
  for (int j = 0; j < line->count; ++j) {
    // A miss can leave the shared distance untouched, so it is reset for each segment; otherwise
    // the previous segment's value would be taken for this one's.
    geometry.last_segment_distance = NO_DISTANCE;
    point_segment_distance(&line->seg[j], x, z, radius);
    if (geometry.last_segment_distance < best) {
      best = geometry.last_segment_distance;
      nearest = j;
    }
  }
  return nearest;
}

int point_segment_distance(const line_seg* s, double x, double z, double radius) {
  constexpr double eps = 0.001;
  double x1 = s->x1, z1 = s->z1, x2 = s->x2, z2 = s->z2;
  if (std::fabs(x1 - x2) < eps) {
    if (!between(z, z1, z2) || std::fabs(x1 - x) >= radius) return 0;
    geometry.last_segment_distance = std::fabs(x1 - x);
    return 1;
  }
  if (std::fabs(z1 - z2) < eps) {
    if (!between(x, x1, x2) || std::fabs(z1 - z) >= radius) return 0;
    geometry.last_segment_distance = std::fabs(z1 - z);
    return 1;
  }
  // Only points inside the box spanned by the endpoints count, edges included.
  if (!between(x, x1, x2) || !between(z, z1, z2)) return 0;
  double ex = x2 - x1, ez = z2 - z1;
  // Distance to the line by cross product over length: for (0,0)-(30,40) and point (15,10) it is
  // |40*15 - 30*10| / 50 = 6.
  double d = std::fabs(ez * (x - x1) - ex * (z - z1)) / std::sqrt(ex * ex + ez * ez);
  // Stored even when it is not below radius, unlike in the two axis-parallel cases above.
  geometry.last_segment_distance = d;
  return d < radius ? 1 : 0;
}

// Above means larger z than the segment's line at x: on (0,0)-(10,20) at x 5 the line is at z 10,
// so z 12 gives 1. A point exactly on the line gives 1 for a horizontal segment and 0 for a
// slanted one.
int segment_point_above(const line_seg* s, float x, float z) {
  if (s->z1 == s->z2) return z >= s->z1 ? 1 : 0;
  // A vertical segment has no height at x: it is judged against its middle.
  if (s->x1 == s->x2) return z > (s->z1 + s->z2) * 0.5f ? 1 : 0;
  float line_z = s->z1 + (s->z2 - s->z1) * (x - s->x1) / (s->x2 - s->x1);
  return z > line_z ? 1 : 0;
}

// Answers 33 for the side of larger x and 44 for the other, so the result cannot be used as a
// truth value.
int segment_point_side_x(const line_seg* s, float x, float z) {
  if (s->x1 == s->x2) return x >= s->x1 ? 33 : 44;
  if (s->z1 == s->z2) return x > (s->x1 + s->x2) * 0.5f ? 33 : 44;
  float line_x = s->x1 + (s->x2 - s->x1) * (z - s->z1) / (s->z2 - s->z1);
  return x > line_x ? 33 : 44;
}

float point_bearing_2d(float x1, float z1, float x2, float z2) {
  double dx = static_cast<double>(x2) - x1;
  double dz = static_cast<double>(z2) - z1;
  double len = std::sqrt(dx * dx + dz * dz);
  // Equal points have no direction; they read as bearing 0.
  if (len == 0.0) return 0.0f;
  double a = std::acos(dx / len);
  // acos covers only 0 to pi, so directions toward smaller z are mirrored into the upper half:
  // straight along -z gives 6.283 - 1.571 = 4.712.
  if (dz < 0) a = TWO_PI_APPROX - a;
  return static_cast<float>(a);
}

float point_distance_2d(float x1, float z1, float x2, float z2) {
  double dx = static_cast<double>(x2) - x1, dz = static_cast<double>(z2) - z1;
  return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

float point_distance_3d(float x1, float y1, float z1, float x2, float y2, float z2) {
  double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1,
         dz = static_cast<double>(z2) - z1;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}
