// The tile engine's drawing primitives: a textured polygon filler for sloped
// faces, a level-face drawer, a wall drawer, the sprite drawer and two editor
// lines. All write 8-bit colours into render_target (row pitch view_max_x + 1)
// and clip to the view. Callers draw back to front; there is no depth buffer.
#pragma once

#include <cstdint>

// Texture reads of the drawers stay inside tile_buffer_size bytes of the
// atlas (set by the level loader); while it is 0 a texture is taken as a
// block of 256 x 256 bytes.

// The polygon record handed to the filler: an i32 vertex count at byte 0
// (only its low byte is read), vertices from byte 84, four i32 each: screen
// x, screen y, texture column and texture row, the last two in 8.8 fixed point.
constexpr int QUAD_BUFFER_SIZE = 1000;
constexpr int QUAD_VERTEX_OFFSET = 84;
constexpr int QUAD_VERTEX_BYTES = 16;
constexpr int QUAD_MAX_VERTICES = (QUAD_BUFFER_SIZE - QUAD_VERTEX_OFFSET) / QUAD_VERTEX_BYTES;

struct poly_vertex {
  int32_t x, y, column, row;
};

void quad_set_count(uint8_t* polygon, int32_t count);
void quad_set_vertex(uint8_t* polygon, int32_t index, const poly_vertex& v);
poly_vertex quad_vertex(const uint8_t* polygon, int32_t index);

void scan_edge(const poly_vertex& a, const poly_vertex& b);
void fill_polygon_textured(const uint8_t* polygon, const uint8_t* texture, const uint8_t* light);

// End a spans x_left_a..x_right_a on row y_a, end b likewise on y_b; depths
// are depth x 256, rows 16.16 texture rows.
void draw_flat_face(int32_t x_left_a, int32_t x_left_b, int32_t x_right_a, int32_t x_right_b,
                    int32_t y_a, int32_t y_b, int32_t depth_a, int32_t depth_b, int32_t row_a,
                    int32_t row_b, const uint8_t* texture, uint8_t perspective,
                    const uint8_t* light);

// End a is column x_a from row top_a to bottom_a, end b likewise; columns are
// 16.16 texture columns, scales the pixel height of wall_height world units.
void draw_wall_face(int32_t top_a, int32_t top_b, int32_t bottom_a, int32_t bottom_b,
                    int32_t x_a, int32_t x_b, int32_t depth_a, int32_t depth_b,
                    int32_t column_a, int32_t column_b, int32_t scale_a, int32_t scale_b,
                    const uint8_t* texture, uint8_t perspective, uint8_t has_colour0,
                    uint8_t blend, uint8_t bottom_aligned, const uint8_t* light,
                    int16_t face_flags);

// The object's sprite bitmap as a billboard standing on (x, y, z), cut to the
// screen columns window_left..window_right and to the heights upper..lower
// (relative to cam_y) at the object's depth.
void draw_object(int32_t object, double cam_x, double cam_y, double cam_z, double window_left,
                 double window_right, double upper, double lower, const uint8_t* light);

// Softens the frame over columns left..right of rows top..bottom, passes
// times: each pixel is blended through transp_tables[1] with its right
// neighbour, then with the pixel below.
void smooth_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t passes);

void draw_vline(int32_t x, uint8_t colour);
void draw_hline(int32_t y, int32_t x1, int32_t x2, uint8_t colour);

// A floating value rounded toward zero, held within +-2^30 so that fixed-point
// arithmetic on it cannot overflow.
int32_t trunc_i32(double value);
