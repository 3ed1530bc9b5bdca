// Flippers: animated objects with one outline per animation frame. A press
// makes them rise a frame per tick to the top frame; released they fall back.
#pragma once

#include <cstdint>

#include "game/table.h"

int flipper_press(flipper_rec* f);
void flipper_animate(flipper_rec* f);
int flipper_collide(flipper_rec* f, ball_body* b, int ball);
int flippers_collide(ball_body* b, int ball);
