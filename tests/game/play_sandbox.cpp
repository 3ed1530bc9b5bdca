#include "tests/game/play_sandbox.h"

#include "engine/engine_state.h"
#include "engine/objects.h"
#include "game/flipper.h"
#include "game/game_rules.h"
#include "game/table.h"
#include "tests/support/game_hook_recorder.h"

namespace {

template <typename R, size_t N>
void clear_all(R (&records)[N]) {
  for (R& r : records) r = R{};
}

}  // namespace

void game_state_clear() {
  clear_all(dropholes);
  clear_all(pops);
  clear_all(rails);
  clear_all(bumpers);
  clear_all(barriers);
  clear_all(spinners);
  clear_all(targets);
  clear_all(right_flippers);
  clear_all(left_flippers);
  clear_all(teleporters);
  clear_all(anims);
  clear_all(lights);
  clear_all(delays);
  clear_all(balls);
  multiball_triggers = {};
  extraball_triggers = {};
  drophole_count = pop_count = rail_count = bumper_count = barrier_count = spinner_count = 0;
  target_count = right_flipper_count = left_flipper_count = teleporter_count = 0;
  anim_count = light_count = delay_count = 0;
  score = shown_score = balls_left = balls_in_play = 0;
  ball_in_launcher = ball_lost_waiting = tilted = 0;
  lcd_text[0] = '\0';
  lcd_until = 0;
  table_balls = 5;
  Table_x_min = 0;
  Table_x_max = 320;
  Table_z_min = 0;
  Table_z_max = 400;
  LoseSnd = TiltSnd = LaunchSnd = ball_hit_snd = nullptr;
  ball_roll_animation = -1;
  flipper_sound_armed = 1;
  flipper_guard_tick = 0;
  install_game_hook_recorder();
}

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
  game_state_clear();
  for (ball_slot& slot : balls) slot.object = create_object(1, 10000.0, 10000.0, 10000.0);
}

play_sandbox::~play_sandbox() {
  game_state_clear();
  engine_reset_state();
}

int play_sandbox::add_object(int16_t kind, double x, double y, double z, int16_t width,
                             int16_t height) {
  sprites_[kind].width = width;
  sprites_[kind].height = height;
  int o = create_object(kind, x, y, z);
  objects_[o].width = width;
  objects_[o].height = height;
  return o;
}

ball_body* play_sandbox::put_ball(int ball, float x, float z, float vx, float vz, float r) {
  ball_slot& slot = balls[ball];
  slot.visible = 1;
  ball_body& b = slot.body;
  b = ball_body{};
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
