// The loaded table: the element records built from the engine map's objects
// and the level file, their limits, and the table-wide state.
#pragma once

#include <cstdint>

#include "game/ball.h"
#include "game/game_hooks.h"
#include "game/internal/geometry.h"

constexpr int MAX_DROPHOLES = 10;
constexpr int MAX_POPS = 20;
constexpr int MAX_RAILS = 10;
constexpr int MAX_BUMPERS = 10;
constexpr int MAX_BARRIERS = 10;
constexpr int MAX_SPINNERS = 10;
constexpr int MAX_TARGETS = 40;
constexpr int MAX_TELEPORTERS = 10;
constexpr int MAX_ANIMS = 50;
constexpr int MAX_FLIPPERS = 10;  // per side
constexpr int MAX_LIGHTS = 50;
constexpr int MAX_DELAYS = 20;
constexpr int MAX_TRIGGERS = 20;  // entries of a trigger list
constexpr int MAX_STATES = 20;    // states of a target
constexpr int MAX_FRAMES = 15;    // frames of a flipper
constexpr int LCD_SIZE = 80;      // 79 characters and the terminator
constexpr int NAME_SIZE = 256;

// Kinds of element: the sprite number of a map object.
enum element_kind : int16_t {
  KIND_DROPHOLE = 10,
  KIND_POP = 20,
  KIND_RAIL = 30,
  KIND_BUMPER = 40,
  KIND_BARRIER = 50,
  KIND_SPINNER = 70,
  KIND_TARGET = 150,
  KIND_RIGHT_FLIPPER = 190,
  KIND_LEFT_FLIPPER = 200,
  KIND_TELEPORTER = 210,
  KIND_TELEPORTER_EXIT = 220,
  KIND_ANIM = 230,
};

enum { STATE_CYCLE = 1, STATE_PINGPONG_TARGET = 2, STATE_PINGPONG_LIGHT = 3 };
enum { TARGET_SIMPLE = 1, TARGET_GRAB = 2 };
enum { TARGET_SEND = 1, TARGET_RECEIVE = 2 };
enum { FLIPPER_RISING = 1, FLIPPER_FALLING = 2, FLIPPER_REST = 3 };

struct drophole_rec {
  int32_t object;
  uint32_t release_tick;
  KO_SOUND* sound;
  char LCD[LCD_SIZE];
  int32_t Points;
  float x, y, z;
  float Radius;
  int32_t state;  // 0 free, 1 holding a ball
  int32_t Delay;  // ms
  int32_t held_ball;
  float Dx, Dy;
};

struct pop_rec {
  int16_t object;
  int16_t animation;
  int32_t anim_pending;
  KO_SOUND* sound;
  char LCD[LCD_SIZE];
  int32_t Points;
  float x, y, z;
  float Radius;
  float Strength;
};

struct rail_rec {
  int32_t object;
  float x, y, z;
  line_def line;
};

struct bumper_rec {
  int16_t object;
  int16_t animation;
  KO_SOUND* sound;
  char LCD[LCD_SIZE];
  int32_t Points;
  float x, y, z;
  float Dx, Dy;
  int32_t HotLine;  // 1-based segment number
  line_def line;
};

struct barrier_rec {
  int16_t object;
  KO_SOUND* sound;
  char LCD[LCD_SIZE];
  char LCD_Destroyed[LCD_SIZE];
  int32_t Points;
  int32_t HitCount;
  int32_t hits;
  line_def line;
  int16_t standing;
  float x, y, z;
};

struct spinner_rec {
  int16_t object;
  int16_t up_animation;
  int16_t down_animation;
  KO_SOUND* sound;
  float x, y, z;
  char LCD[LCD_SIZE];
  int32_t Points;
  uint32_t busy_until;
  int16_t busy;
  line_def line;  // the pass line
  line_def RightLine;
  line_def LeftLine;
};

struct target_rec {
  int16_t object;
  int16_t animation;
  // One entry per state, and one more that a spent target reads: no sound,
  // no text, no points, no message.
  KO_SOUND* sound[MAX_STATES + 1];
  char LCD[MAX_STATES + 1][LCD_SIZE];
  int32_t Points[MAX_STATES + 1];
  int32_t state_msg[MAX_STATES + 1];
  int32_t Msg;
  line_def line;
  float HotRect_x1, HotRect_z1, HotRect_x2, HotRect_z2;
  float x, y, z;
  int32_t Delay;  // ms, GRAB
  uint32_t busy_until;
  float Dx, Dy;
  int32_t NoStates;
  int16_t state;
  int32_t state_type;
  int16_t direction;
  int32_t Cycle;
  int32_t activations;
  int32_t AnimLoop;
  int16_t type;
  int16_t role;
  int16_t busy;
  int32_t held_ball;
};

struct flipper_rec {
  int16_t object;
  int16_t animation;
  KO_SOUND* sound;
  int16_t state;
  int16_t frame;
  int16_t prev_frame;
  int32_t NoFrames;
  line_def outline[MAX_FRAMES];
  float kick_speed[MAX_FRAMES];
};

struct teleporter_rec {
  int32_t entry_object;
  int32_t exit_object;
  KO_SOUND* sound;
  float entry_x, entry_y, entry_z;
  float exit_x, exit_y, exit_z;
  char LCD[LCD_SIZE];
  int32_t Points;
  int32_t Msg;
  int32_t Delay;  // ms
  uint32_t release_tick;
  int16_t busy;
  int16_t held_ball;
};

struct anim_rec {
  int32_t object;
  int16_t animation;
  float x, y, z;
  int32_t Trigger;
  int32_t Loop;
};

struct light_rec {
  int16_t display_tile;
  int32_t TileStart;
  int32_t TileOn;
  int32_t NoStates;
  uint16_t state;
  int32_t state_type;
  int16_t direction;
  int32_t NoTriggers;
  int16_t trigger[MAX_TRIGGERS];
};

struct delay_rec {
  int32_t Count;
  uint16_t hits;
  int32_t Msg;
  int32_t NoTriggers;
  int16_t trigger[MAX_TRIGGERS];
};

struct trigger_set {
  int32_t NoTriggers;
  int16_t trigger[MAX_TRIGGERS];
};

struct table_camera_pos {
  double x, y, z;
};

// What a table load builds and an unload releases: the element records and
// their counts, the level file's names, borders, sounds and texts, the ball
// slots, the camera and whether a table is loaded. Loads and unloads reset
// only parts of it (the records keep float keys between tables).
struct table_state {
  drophole_rec dropholes[MAX_DROPHOLES] = {};
  pop_rec pops[MAX_POPS] = {};
  rail_rec rails[MAX_RAILS] = {};
  bumper_rec bumpers[MAX_BUMPERS] = {};
  barrier_rec barriers[MAX_BARRIERS] = {};
  spinner_rec spinners[MAX_SPINNERS] = {};
  target_rec targets[MAX_TARGETS] = {};
  flipper_rec right_flippers[MAX_FLIPPERS] = {};
  flipper_rec left_flippers[MAX_FLIPPERS] = {};
  teleporter_rec teleporters[MAX_TELEPORTERS] = {};
  anim_rec anims[MAX_ANIMS] = {};
  light_rec lights[MAX_LIGHTS] = {};
  delay_rec delays[MAX_DELAYS] = {};
  trigger_set multiball_triggers = {};
  trigger_set extraball_triggers = {};

  int32_t drophole_count = 0, pop_count = 0, rail_count = 0, bumper_count = 0, barrier_count = 0,
          spinner_count = 0, target_count = 0, right_flipper_count = 0, left_flipper_count = 0,
          teleporter_count = 0, anim_count = 0, light_count = 0, delay_count = 0;

  char level_file[NAME_SIZE] = "";
  char level_def[NAME_SIZE] = "";
  char level_map[NAME_SIZE] = "";
  char level_music[NAME_SIZE] = "";
  int32_t Table_x_min = 0, Table_x_max = 0, Table_z_min = 0, Table_z_max = 0;
  KO_SOUND* LoseSnd = nullptr;
  KO_SOUND* TiltSnd = nullptr;
  KO_SOUND* LaunchSnd = nullptr;
  KO_SOUND* ball_hit_snd = nullptr;
  char LoseLCD[LCD_SIZE] = "", TiltLCD[LCD_SIZE] = "", GameOverLCD[LCD_SIZE] = "", StartLCD[LCD_SIZE] = "";
  int16_t ball_roll_animation = -1;  // the animated sprite bitmap "anim_ball"

  ball_slot balls[BALL_SLOTS] = {};
  table_camera_pos table_cam = {};
  bool table_loaded = false;
};

extern table_state table;

void table_load(const char* level_name, int16_t view_max_x, int16_t view_max_y);
void table_unload();
void line_def_read(const char* section, int object, line_def* out, int index, const char* file,
                   const char* key);
void obj_point_to_world(int object, float* x, float* z);
// The next four comma-separated integers of a text; missing ones read 0.
void parse_short4(const char* text, int16_t out[4]);
