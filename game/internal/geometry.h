// Table-space geometry shared by the ball and every solid element: straight
// segments, polylines of them, and the collision response of a ball against
// a segment.
#pragma once

#include <cstdint>

constexpr int LINE_MAX_SEGMENTS = 50;

struct line_seg {
  float x1, z1, x2, z2;
};

struct line_def {
  uint16_t count;  // 0..LINE_MAX_SEGMENTS
  line_seg seg[LINE_MAX_SEGMENTS];
};

struct ball_body;

struct geometry_state {
  // The distance the last distance test computed; line_nearest_segment reads it.
  double last_segment_distance = 0.0;
};

extern geometry_state geometry;

int ball_segment_bounce(const line_seg* s, ball_body* b, float radius, float restitution);
int ball_line_bounce(const line_def* line, ball_body* b);
int line_nearest_segment(const line_def* line, double x, double z, double radius);
int point_segment_distance(const line_seg* s, double x, double z, double radius);
int segment_point_above(const line_seg* s, float x, float z);
// 33 when the point lies beyond the segment in x, else 44.
int segment_point_side_x(const line_seg* s, float x, float z);
float point_bearing_2d(float x1, float z1, float x2, float z2);
float point_distance_2d(float x1, float z1, float x2, float z2);
float point_distance_3d(float x1, float y1, float z1, float x2, float y2, float z2);

// Between two engine objects (numbers of the engine's object table).
double obj_distance_3d(int a, int b);
double obj_distance_xz(int a, int b);
float obj_bearing_xz(int a, int b);
int map_objects_overlap(int a, int b);
