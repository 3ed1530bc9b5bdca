// The tile engine's world: settings, the grid of cells, tiles, bitmaps in the
// tile atlas, sprite bitmaps and sprites, map objects with their per-cell
// lists, animated bitmaps, moving cells and animated objects. All of it is
// global state in two records: the settings, which persist from level to
// level, and the level's tables, created by Load_Level, changed by the object
// operations and the animation updates, drawn by the renderer and released
// by free_level.
//
// Coordinates: x across the table (columns), z in depth (rows; low z is far
// from the camera), y is height, growing upward. A cell covers cell_size
// world units in x and z; cell (row r, column c) is world[r * world_columns + c].
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- limits

constexpr int TILE_TABLE_SIZE = 201;  // tile numbers 1..200; 0 is an empty cell
constexpr int MAX_TILE_NUMBER = 200;
constexpr int SPRITE_TABLE_SIZE = 300;  // sprite numbers 0..298; 299 is never defined
constexpr int MAX_SPRITE_NUMBER = 298;
constexpr int BITMAP_TABLE_SIZE = 1000;
constexpr int MAX_ATLAS_BITMAPS = 999;  // '#' and '$' bitmaps together
constexpr int SPRITE_BITMAP_TABLE_SIZE = 1000;
constexpr int ANIMATED_BITMAP_TABLE_SIZE = 300;
constexpr int MOV_CELL_TABLE_SIZE = 200;
constexpr int ANI_OBJECT_TABLE_SIZE = 200;
constexpr int OBJECT_TABLE_SIZE = 1000;  // object numbers 1..object_count; 0 unused
constexpr int MAX_CREATED_OBJECT = 997;  // create_object refuses 998 and above
constexpr int SCREEN_SPRITE_OBJECT = 999;
constexpr int CELL_LIST_CAPACITY = 15;
constexpr int MAX_ANIMATION_FRAMES = 40;
constexpr int MAX_MOV_CELL_FRAMES = 30;
constexpr int MAX_WAYPOINTS = 30;
constexpr int BITMAP_NAME_SIZE = 40;  // at most 39 characters and the NUL

constexpr int16_t NOT_LINKED = -9999;       // map_object::linked_column
constexpr double NOT_STARTED = -9999.0;     // mov_cell::altitude
constexpr double NOT_WAITING = -9999.0;     // mov_cell::wait, ani_object::wait
constexpr int16_t NO_BITMAP = -1;           // "NULL" in a definition file
constexpr int16_t BITMAP_NOT_FOUND = -10;   // result of the name lookups

constexpr int ATLAS_PITCH = 256;  // bytes per row of tile_buffer
constexpr int LIGHT_FULL_A = 0;
constexpr int LIGHT_FULL_B = 15;

// ---------------------------------------------------------------- settings
// They keep their values from one level to the next; '@' lines set them.

struct settings_state {
  int32_t world_columns = 100;         // @a
  int32_t world_rows = 100;            // @b
  int32_t cell_size = 12;              // @c
  int32_t floor_size = 32;             // @d (divides 256)
  int32_t wall_width = 32;             // @e (divides 256)
  int32_t wall_height = 256;           // @f
  int32_t setting_g = 10;              // @g (nothing reads it)
  int32_t setting_h = 10;              // @h (nothing reads it)
  int32_t perspective_distance = 100;  // @i
  int32_t background_hscale = 150;     // @j (percent of the view width)
  int32_t background_vscale = 150;     // @j (percent of the view height)
};
extern settings_state settings;

// ---------------------------------------------------------------- records

// One cell of the grid. Corner k of each face: 0 (low x, high z),
// 1 (low x, low z), 2 (high x, high z), 3 (high x, low z). Stored in map
// files as 22 bytes (world_layout.h).
struct world_cell {
  int16_t tile;  // 0 = empty, else 1..200
  uint8_t reserved_a;
  uint8_t reserved_b;
  int16_t up[4];    // up-face corner heights
  int16_t down[4];  // down-face corner heights
  uint8_t light_a;  // 0..15
  uint8_t light_b;  // 0..15; light a 0 with light b 15 is full light
};

// The bitmaps of a cell's six faces: tile_bitmap numbers, -1 = not drawn.
// Far is the side at low z, near at high z, left at low x, right at high x.
struct tile_def {
  uint8_t defined;
  int16_t up_bitmap;
  int16_t down_bitmap;
  int16_t far_bitmap;    // low z
  int16_t near_bitmap;   // high z
  int16_t left_bitmap;   // low x
  int16_t right_bitmap;  // high x
  // Stretch the wall bitmap over the face's full height (0 or 1).
  int16_t stretch_left;
  int16_t stretch_near;
  int16_t stretch_right;
  int16_t stretch_far;
};

// A floor or wall bitmap in the tile atlas (or an animation's display entry).
struct tile_bitmap {
  char name[BITMAP_NAME_SIZE];  // upper case
  int32_t atlas_offset;         // byte offset of the slot's top-left pixel in tile_buffer
  uint8_t has_colour0;          // some copied pixel is colour 0 (transparent on walls)
  uint8_t blend;                // 0 none, n blends through transp_tables[n - 1]
  uint8_t bottom_aligned;       // the last row lies on the bottom of a wall face
};

struct sprite_bitmap {
  char name[BITMAP_NAME_SIZE];  // upper case; empty for objects' private entries
  uint8_t blend;                // percent suffix of the file name; not used for drawing
  int16_t height;               // rows
  int16_t width;                // columns
  uint8_t* pixels;              // height * width bytes, row after row, colour 0 transparent
  int16_t animation;            // animated bitmap driving this entry, -1 for none
  uint8_t owns_pixels;          // 1: pixels belong to this entry and are freed with the level
};

struct sprite_def {
  uint8_t defined;
  int16_t bitmap;     // sprite bitmap, -1 for none
  int16_t height;     // world units
  int16_t width;      // world units
  uint8_t draw_mode;  // 0 colour 0 transparent; m >= 1 blends through transp_tables[m - 1]
  int16_t values[8];  // free for the game
};

// A map object. Stored in map files as 59 bytes (world_layout.h).
struct map_object {
  int16_t sprite;        // sprite_def number; for the game, the element kind
  int16_t bitmap;        // sprite bitmap shown
  int16_t height;        // world units
  int16_t width;         // world units
  int16_t linked_width;  // width with which it was last linked into the cell lists
  uint8_t draw_mode;
  uint8_t mirror_x;
  uint8_t mirror_y;
  int16_t values[8];
  double x;  // centre across
  double y;  // base height
  double z;  // depth
  int16_t linked_column;  // NOT_LINKED when not linked
  int16_t linked_row;
  uint8_t light_a;
  uint8_t light_b;
};

// Per object number: the private pair through which the object shows its own
// running copy of an animation.
struct object_estuff {
  int16_t private_bitmap;     // sprite bitmap, -1 until the first animation
  int16_t private_animation;  // animated bitmap
};

// The objects linked into one cell, in linking order.
struct cell_object_list {
  uint8_t count;  // 0..15
  int16_t objects[CELL_LIST_CAPACITY];
};

struct animated_bitmap {
  uint8_t active;
  int16_t repeats;  // -1 for ever, else cycles still to run
  uint8_t kind;     // 0 frames are tile_bitmap numbers, 1 sprite_bitmap numbers
  int16_t display;  // the entry whose image shows the current frame
  uint8_t frame_count;  // 1..40
  uint8_t current;
  int16_t frames[MAX_ANIMATION_FRAMES];
  int16_t delays[MAX_ANIMATION_FRAMES];
  double timer;  // time left on the current frame
  uint8_t ping_pong;
  uint8_t direction;  // 0 forward, 1 backward
};

struct mov_cell {
  int16_t column;
  int16_t row;
  int16_t tile;
  int16_t up_altitude;
  int16_t down_altitude;
  uint8_t mode;  // 0 both faces follow, 1 the up face, 2 the down face
  uint8_t frame_count;  // 2..30
  uint8_t current;
  int16_t altitudes[MAX_MOV_CELL_FRAMES];
  int16_t speeds[MAX_MOV_CELL_FRAMES];
  int16_t delays[MAX_MOV_CELL_FRAMES];
  double altitude;  // NOT_STARTED until the first update
  double wait;      // NOT_WAITING when not waiting at a keyframe
};

struct ani_object {
  int16_t sprite;  // sprite number; the object number once its object is made
  uint8_t waypoint_count;  // 1..30
  uint8_t current;
  int16_t x[MAX_WAYPOINTS];
  int16_t y[MAX_WAYPOINTS];
  int16_t z[MAX_WAYPOINTS];
  int16_t speed[MAX_WAYPOINTS];
  int16_t delay[MAX_WAYPOINTS];
  // From each waypoint to the next (the last to the first).
  double vx[MAX_WAYPOINTS];
  double vy[MAX_WAYPOINTS];
  double vz[MAX_WAYPOINTS];
  double travel[MAX_WAYPOINTS];
  double wait;       // NOT_WAITING when not waiting
  double time_left;  // on the current leg
};

// ---------------------------------------------------------------- tables
// Allocated by Load_Level, freed by free_level; null when no level is loaded.
// The counts are set by each load and keep their values after the release.

struct level_state {
  tile_def* tiles = nullptr;                         // TILE_TABLE_SIZE
  sprite_def* sprites = nullptr;                     // SPRITE_TABLE_SIZE
  tile_bitmap* bitmap_index = nullptr;               // BITMAP_TABLE_SIZE
  sprite_bitmap* sprite_bitmaps = nullptr;           // SPRITE_BITMAP_TABLE_SIZE
  animated_bitmap* animated_bitmap_index = nullptr;  // ANIMATED_BITMAP_TABLE_SIZE
  mov_cell* mov_cell_index = nullptr;                // MOV_CELL_TABLE_SIZE
  ani_object* Ani_Objects_Index = nullptr;           // ANI_OBJECT_TABLE_SIZE
  map_object* objects = nullptr;                     // OBJECT_TABLE_SIZE
  object_estuff* Object_EStuff = nullptr;            // OBJECT_TABLE_SIZE
  world_cell* world = nullptr;                       // world_rows * world_columns
  cell_object_list* tiles_obj = nullptr;             // same index as world
  uint8_t* tile_buffer = nullptr;                    // the tile atlas, rows of ATLAS_PITCH bytes
  int32_t tile_buffer_size = 0;                      // bytes of tile_buffer, 0 when none

  int32_t bitmap_count = 0;
  int32_t sprite_bitmap_count = 0;
  int32_t animated_bitmap_count = 0;
  int32_t mov_cell_count = 0;
  int32_t ani_object_count = 0;
  int32_t object_count = 0;  // highest object number in use
};
extern level_state level;
