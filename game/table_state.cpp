// The records and table-wide state of the loaded table.
#include "game/table.h"

drophole_rec dropholes[MAX_DROPHOLES];
pop_rec pops[MAX_POPS];
rail_rec rails[MAX_RAILS];
bumper_rec bumpers[MAX_BUMPERS];
barrier_rec barriers[MAX_BARRIERS];
spinner_rec spinners[MAX_SPINNERS];
target_rec targets[MAX_TARGETS];
flipper_rec right_flippers[MAX_FLIPPERS];
flipper_rec left_flippers[MAX_FLIPPERS];
teleporter_rec teleporters[MAX_TELEPORTERS];
anim_rec anims[MAX_ANIMS];
light_rec lights[MAX_LIGHTS];
delay_rec delays[MAX_DELAYS];
trigger_set multiball_triggers;
trigger_set extraball_triggers;

int32_t drophole_count, pop_count, rail_count, bumper_count, barrier_count, spinner_count,
    target_count, right_flipper_count, left_flipper_count, teleporter_count, anim_count,
    light_count, delay_count;

char level_file[NAME_SIZE];
char level_def[NAME_SIZE];
char level_map[NAME_SIZE];
char level_music[NAME_SIZE];
int32_t Table_x_min, Table_x_max, Table_z_min, Table_z_max;
KO_SOUND* LoseSnd;
KO_SOUND* TiltSnd;
KO_SOUND* LaunchSnd;
KO_SOUND* ball_hit_snd;
char LoseLCD[LCD_SIZE], TiltLCD[LCD_SIZE], GameOverLCD[LCD_SIZE], StartLCD[LCD_SIZE];
int16_t ball_roll_animation = -1;
table_camera_pos table_cam;
bool table_loaded = false;
