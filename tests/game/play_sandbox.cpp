/*
 * Builds a small world out of vectors and points the global level record at them, so engine and
 * game code work on test memory. The constructor resets the engine, then the game, and fills in
 * its own values after each reset; the destructor resets both again. Tests then add objects or put
 * balls in play, and read the hook record for what the game did.
 */
#include "tests/game/play_sandbox.h"

#include "engine/engine_state.h"
#include "engine/objects.h"
#include "game/game_state.h"
#include "game/table.h"
#include "tests/support/game_hook_recorder.h"

play_sandbox::play_sandbox()
    : objects_(OBJECT_TABLE_SIZE), sprites_(SPRITE_TABLE_SIZE), estuff_(OBJECT_TABLE_SIZE),
      tiles_(TILE_TABLE_SIZE), bitmaps_(SPRITE_BITMAP_TABLE_SIZE) {
  engine_reset_state();
  level.objects = objects_.data();
  level.sprites = sprites_.data();
  level.Object_EStuff = estuff_.data();
  level.tiles = tiles_.data();
  level.sprite_bitmaps = bitmaps_.data();
  settings.world_rows = 0;
  settings.world_columns = 0;
  for (object_estuff& e : estuff_) e.private_bitmap = -1;
  for (sprite_def& s : sprites_) {
    s.defined = 1;
    s.bitmap = -1;
    s.height = 8;
    s.width = 8;
  }
  game_reset_state();
  // Has to follow game_reset_state, which puts the default hooks back.
  install_game_hook_recorder();
  table.Table_x_max = 320;
  table.Table_z_max = 400;
  // The reset sets the slots' object numbers to 0, so the balls' objects are made after it, far
  // outside the 320 x 400 table.
  for (ball_slot& slot : table.balls) slot.object = create_object(1, 10000.0, 10000.0, 10000.0);
}

play_sandbox::~play_sandbox() {
  game_reset_state();
  engine_reset_state();
}

int play_sandbox::add_object(int16_t kind, double x, double y, double z, int16_t width,
                             int16_t height) {
  // The sprite is shared by the kind: a second call with the same kind and another size changes
  // the sprite for both, while the first object keeps its own width and height.
  sprites_[kind].width = width;
  sprites_[kind].height = height;
  int o = create_object(kind, x, y, z);
  objects_[o].width = width;
  objects_[o].height = height;
  return o;
}

ball_body* play_sandbox::put_ball(int ball, float x, float z, float vx, float vz, float r) {
  ball_slot& slot = table.balls[ball];
  slot.visible = 1;
  ball_body& b = slot.body;
  b = ball_body{};
  // The previous position equals the new one, so the ball starts without a movement behind it.
  b.x = b.prev_x = x;
  b.z = b.prev_z = z;
  b.vx = vx;
  b.vz = vz;
  b.radius = r;
  b.moving = 1;
  b.in_play = 1;
  ball_place_object(&slot);
  return &b;
}

std::vector<std::string> play_sandbox::log_lines(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : game_hook_log())
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}
