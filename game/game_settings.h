// The [Setup] settings of the settings file: the following camera, the balls
// per game and the background picture.
#pragma once

#include <cstdint>

extern float table_camera;        // above 0.00001 the camera follows the balls
extern int32_t table_background;  // 1: the background picture is drawn

void game_settings_load();
void game_settings_save();
