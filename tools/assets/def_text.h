// Builder of the tile engine's definition files: one line per call, each
// ended by a carriage return and a line feed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct def_text {
  std::string text;

  // Any line as written (comments, blank lines, deliberately broken lines).
  def_text& raw(const std::string& line);
  // "@<letter><value>"
  def_text& setting(char letter, int32_t value);
  // "@j FILE,HOR,VER"
  def_text& background(const std::string& file, int32_t hscale, int32_t vscale);
  // "#NAME=FILE", "$NAME=FILE", "^NAME=FILE" (suffixes go in FILE).
  def_text& floor(const std::string& name, const std::string& file);
  def_text& wall(const std::string& name, const std::string& file);
  def_text& sprite_bitmap(const std::string& name, const std::string& file);
  struct frame {
    std::string name;
    int32_t delay;
  };
  // ">NAME=F,D,..." or "<NAME=F,D,..."; "*" before NAME for ping-pong.
  def_text& tile_animation(const std::string& name, const std::vector<frame>& frames,
                           bool ping_pong = false);
  def_text& sprite_animation(const std::string& name, const std::vector<frame>& frames,
                             bool ping_pong = false);
  // "]NAME=FILE,COUNT,DELAY"
  def_text& picture_series(const std::string& name, const std::string& file, int32_t count,
                           int32_t delay, bool ping_pong = false);
  // "%N=UP,DOWN,LOWX,HIGHZ,HIGHX,LOWZ" (a wall name may end in '!').
  def_text& tile(int32_t number, const std::string& up, const std::string& down,
                 const std::string& low_x, const std::string& high_z, const std::string& high_x,
                 const std::string& low_z);
  // "&N=BITMAP,HEIGHT,WIDTH,MODE,V0..V7"
  def_text& sprite(int32_t number, const std::string& bitmap, int32_t height, int32_t width,
                   int32_t mode, const std::vector<int32_t>& values = {});
  struct keyframe {
    int32_t altitude, speed, delay;
  };
  // "*Z,X=TILE,UP,DOWN,MODE,ALT,SPEED,DELAY,..."
  def_text& moving_cell(int32_t row, int32_t column, int32_t tile, int32_t up, int32_t down,
                        int32_t mode, const std::vector<keyframe>& keyframes);
  struct waypoint {
    int32_t x, y, z, speed, delay;
  };
  // "+SPRITE=X,Y,Z,SPEED,DELAY,..."
  def_text& animated_object(int32_t sprite, const std::vector<waypoint>& waypoints);
};

}  // namespace assets
