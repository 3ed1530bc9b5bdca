// An engine world held by the test instead of a loaded level: object,
// sprite and tile tables in test memory and a world of no cells, so objects
// can be made and moved without a level file, on a table of 320 x 400
// units. The game's state is back to its start, with the recording hooks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/ball.h"

class play_sandbox {
 public:
  play_sandbox();
  ~play_sandbox();
  play_sandbox(const play_sandbox&) = delete;
  play_sandbox& operator=(const play_sandbox&) = delete;

  // A map object of the given kind, width and height at (x, y, z).
  int add_object(int16_t kind, double x, double y, double z, int16_t width, int16_t height);
  // Ball slot `ball` in play at (x, z) with velocity (vx, vz) and radius r.
  ball_body* put_ball(int ball, float x, float z, float vx, float vz, float r = 3.0f);

  // The lines of the hook record that start with `prefix`.
  static std::vector<std::string> log_lines(const std::string& prefix);

 private:
  std::vector<map_object> objects_;
  std::vector<sprite_def> sprites_;
  std::vector<object_estuff> estuff_;
  std::vector<tile_def> tiles_;
  std::vector<sprite_bitmap> bitmaps_;
};
