// The per-frame table view: background, the world from a camera that follows
// the lowest ball and shakes after nudges, the plunger, the LCD line, the
// rolling score and the ball icons.
#pragma once

#include <cstdint>

#include "display/image/ko_img.h"

// A swing of the camera after a nudge, advanced once per drawn frame.
struct view_shake {
  int32_t active;
  int32_t start;
  float t;
  float amplitude;
  float offset;
  int32_t direction;  // sideways only: 0 left, 1 right
};

enum { SHAKE_LEFT = 0, SHAKE_RIGHT = 1 };

// The view's own state, kept for the whole run: the LCD and score boxes, in
// 320 x 200 design units until the rectangle registry rescales them in
// place, the camera's shakes and the collision overlay's switch.
struct table_view_state {
  KO_RECT lcd_box = {64, 2, 256, 16};
  KO_RECT score_box = {3, 25, 68, 10};
  view_shake forward_shake = {};
  view_shake side_shake = {};
  int32_t debug_overlay = 0;  // toggled by the window hook
};

extern table_view_state table_view;

void view_draw_frame();
void view_draw_lcd_score();
void view_draw_ball_icons();

// The camera's z for this frame from the balls in play.
double view_camera_z();
// Starts a shake (from a nudge) and advances one by a frame.
void shake_start(view_shake* shake, int direction);
void shake_forward_step(view_shake* shake);
void shake_side_step(view_shake* shake);
// One frame's step of the rolling score towards the score.
void score_roll();
