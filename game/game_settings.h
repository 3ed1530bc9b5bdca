// The [Setup] settings of the settings file: the following camera, the balls
// per game and the background picture.
#pragma once

#include <cstdint>

// The settings, kept from table to table.
struct setup_state {
  float table_camera = 1.0f;     // above 0.00001 the camera follows the balls
  int32_t table_balls = 5;       // balls per game, 1..5
  int32_t table_background = 1;  // 1: the background picture is drawn
};

extern setup_state setup;

void game_settings_load();
void game_settings_save();
