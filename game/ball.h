// The balls: the slot of each of the ten balls (the table record holds
// them), with the body the element handlers move, and the fixed-step motion
// of every ball in play (ten sub-steps per game tick).
#pragma once

#include <cstdint>

constexpr int BALL_SLOTS = 10;
constexpr int BALL_SUBSTEPS = 10;
constexpr double BALL_GRAVITY = 0.007;  // table units per tick per tick
constexpr float BALL_MAX_SPEED = 2.2f;  // per axis, table units per tick

struct ball_body {
  float x, y, z;
  float prev_x, prev_z;  // position at the start of the current sub-step
  float vx, vy, vz;      // table units per tick
  float radius;
  int16_t moving;   // 0 while an element holds the ball
  int16_t in_play;  // on the table and simulated
};

struct ball_slot {
  int32_t object;   // the ball's engine object
  int32_t visible;  // 0: the object is kept 999 units below the ball
  int32_t roll_frame;
  float roll_acc;
  float roll_speed;
  ball_body body;
};

void balls_update();
void ball_step(ball_body* b, int ball);
void ball_roll_anim(ball_slot* slot);
// Places the slot's engine object where its ball is (or hidden below it).
void ball_place_object(const ball_slot* slot);
