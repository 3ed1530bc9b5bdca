#include "engine/world.h"

int32_t world_columns = 100;
int32_t world_rows = 100;
int32_t cell_size = 12;
int32_t floor_size = 32;
int32_t wall_width = 32;
int32_t wall_height = 256;
int32_t setting_g = 10;
int32_t setting_h = 10;
int32_t perspective_distance = 100;
int32_t background_hscale = 150;
int32_t background_vscale = 150;

tile_def* tiles = nullptr;
sprite_def* sprites = nullptr;
tile_bitmap* bitmap_index = nullptr;
sprite_bitmap* sprite_bitmaps = nullptr;
animated_bitmap* animated_bitmap_index = nullptr;
mov_cell* mov_cell_index = nullptr;
ani_object* Ani_Objects_Index = nullptr;
map_object* objects = nullptr;
object_estuff* Object_EStuff = nullptr;
world_cell* world = nullptr;
cell_object_list* tiles_obj = nullptr;
uint8_t* tile_buffer = nullptr;
int32_t tile_buffer_size = 0;

int32_t bitmap_count = 0;
int32_t sprite_bitmap_count = 0;
int32_t animated_bitmap_count = 0;
int32_t mov_cell_count = 0;
int32_t ani_object_count = 0;
int32_t object_count = 0;

void reset_world_settings() {
  world_columns = 100;
  world_rows = 100;
  cell_size = 12;
  floor_size = 32;
  wall_width = 32;
  wall_height = 256;
  setting_g = 10;
  setting_h = 10;
  perspective_distance = 100;
  background_hscale = 150;
  background_vscale = 150;
}
