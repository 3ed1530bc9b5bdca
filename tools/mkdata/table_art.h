// Pictures of a table drawn by code in the game palette: the playfield cut
// into floor tiles, the walls, the elements' sprites as the game camera sees
// them, the ball, the screen sprites and the night-sky background.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/mkdata/table_desc.h"

namespace mkdata {

struct art_picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // colour 0 is transparent in sprites
};

// The camera the sprites are drawn for: where the table view stands while
// the ball is near the flippers.
constexpr double ART_CAM_X = 150.0, ART_CAM_Y = 100.0, ART_CAM_Z = 430.0;
constexpr int ART_SPRITE_SCALE = 3;  // sprite pixels per table unit
constexpr int ART_FLOOR_SIZE = 64;   // floor tile pixels per cell edge

// A solid of the table seen from above: its height at (x, z), or below 0
// where it is not; and its colour there, lit from the upper left by `light`
// (0 dark to 1 bright) given the surface's slope.
struct art_model {
  std::function<double(double x, double z)> height;
  std::function<uint8_t(double x, double z, double h, double light)> colour;
  double top = 20;  // no point is higher
};

// A billboard standing at (x, z) that shows the model as the camera sees it.
struct art_billboard {
  double x = 0, z = 0;  // the object's place
  int width = 0;        // table units (even)
  double y = 0;         // bottom of the picture (below the floor when negative)
  int height = 0;       // table units
  art_picture picture;  // width * scale by height * scale
};
// The smallest billboard of the given width that holds the model's picture.
// With `fixed_height` above 0 the picture spans exactly y .. y + fixed_height
// (frames of one animation share their frame).
art_billboard art_render_model(const art_model& model, double x, double z, int width,
                               double fixed_y = 0, int fixed_height = 0);

// The playfield as the floor tiles paint it: one tile per floor cell, and for
// every lamp its lit and unlit tiles.
art_picture art_floor_tile(const table_desc& t, int row, int column, int lit_lamp);
art_picture art_wall_texture(int width, int height);
art_picture art_wall_top(int size);
art_picture art_background(int width, int height);
// The elements' models.
art_model art_pop_model(const table_element& e, bool lit);
art_model art_bumper_model(const table_element& e, bool lit);
art_model art_flipper_model(const table_element& e, double angle);
art_model art_target_model(const table_element& e, bool lit);
art_model art_spinner_model(const table_element& e, double angle);
art_model art_grave_model(const table_element& e);
art_picture art_ball(int size, int frame);
art_picture art_plunger_housing();
art_picture art_plunger();

}  // namespace mkdata
