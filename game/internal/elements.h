// What each kind of table element does when a ball meets it. Every handler
// takes the ball's body and its slot number and returns 1 when the ball
// touched the element.
#pragma once

#include <cstdint>

#include "game/table.h"

int targets_update(ball_body* b, int ball);
int teleporter_enter(ball_body* b, int ball);
int teleporter_release_balls(ball_body* b, int ball);
int pops_collide(ball_body* b, int ball);
int drophole_update(ball_body* b, int ball);
int rail_collide(ball_body* b, int ball);
int barrier_collide(ball_body* b, int ball);
int bumper_collide(ball_body* b, int ball);
int spinner_collide(ball_body* b, int ball);

// Strictly inside the rectangle with corners (x1, z1) and (x2, z2).
int point_in_rect(float x1, float z1, float x2, float z2, int32_t px, int32_t pz);
void pop_bounce(ball_body* b, const pop_rec* pop);
void pop_set_anim();
int drophole_contains_ball(const ball_body* b, const drophole_rec* hole);

// Starts the element's animation on its object from frame 0; an element
// without an animation (index below 0) stays as it is.
void element_animate(int object, int16_t animation, int32_t repeats);
