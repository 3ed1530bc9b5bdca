/*
 * Keeps placed objects in step with the per-cell lists of object numbers, gives them sprite data
 * and private animations, and draws sprites and text through one scratch object. Each placed
 * object remembers the row, column and width it was listed under, and move_object uses these to
 * take it off its old cells before listing it on the new ones. An object therefore needs its
 * sprite's width before it is moved. Text passes from string to character to sprite number to
 * draw_sprite_at, and needs init_sprite_font to have run.
 */
#include "engine/objects.h"

#include <algorithm>
#include <cstddef>


#include "engine/engine_error.h"
#include "engine/internal/raster.h"
#include "engine/internal/sprite_font_state.h"
#include "engine/internal/transp_state.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "engine/world.h"

sprite_font_state sprite_font;

namespace {

// Cell rows and columns are kept in 16-bit fields; positions far outside any
// world (or not numbers at all) are pinned to a value outside every world.
int16_t cell_index(double v) {
  constexpr double LIMIT = 30000.0;
  // The test is negated because every comparison with a NaN is false, so a NaN lands here and
  // becomes -30000 instead of reaching an undefined conversion.
  if (!(v > -LIMIT)) return static_cast<int16_t>(-LIMIT);
  if (v > LIMIT) return static_cast<int16_t>(LIMIT);
  return static_cast<int16_t>(v);
}

// Null outside the world or while there are no lists, so callers can walk a span across the
// world's edge and skip what is missing.
cell_object_list* cell_list(int32_t row, int32_t column) {
  if (!level.tiles_obj || row < 0 || row >= settings.world_rows || column < 0 ||
      column >= settings.world_columns) {
    return nullptr;
  }
  return &level.tiles_obj[row * settings.world_columns + column];
}

// Closes the gap and keeps the order: removing 7 from 4, 7, 9 leaves 4, 9. An object that is not
// listed changes nothing.
void unlink_from_cell(cell_object_list* list, int16_t object) {
  for (int i = 0; i < list->count; ++i) {
    if (list->objects[i] != object) continue;
    for (int j = i + 1; j < list->count; ++j) list->objects[j - 1] = list->objects[j];
    --list->count;
    return;
  }
}

}  // namespace

// Overwrites the object's bitmap, size, draw mode and values with the sprite's, so a caller
// wanting its own must set them afterwards.
void set_object_sprite(int32_t object) {
  map_object& o = level.objects[object];
  const int16_t s = o.sprite;
  if (s < 0 || s > MAX_SPRITE_NUMBER || !level.sprites[s].defined) {
    engine_fatal(0, "Sprite is NOT defined!!! -> %d", s);
  }
  const sprite_def& def = level.sprites[s];
  o.bitmap = def.bitmap;
  o.height = def.height;
  o.width = def.width;
  o.draw_mode = def.draw_mode;
  for (int k = 0; k < 8; ++k) o.values[k] = def.values[k];
}

int32_t create_object(int16_t sprite, double x, double y, double z) {
  if (level.object_count + 1 > MAX_CREATED_OBJECT)
    engine_fatal(0, "I cant create more objects\n\n");
  // object_count is the last index in use, so it is raised first and the new object takes that
  // index.
  const int32_t n = ++level.object_count;
  map_object& o = level.objects[n];
  o.sprite = sprite;
  set_object_sprite(n);
  // Must precede move_object, which would otherwise unlink the object using whatever row and
  // column the slot held before.
  o.linked_column = NOT_LINKED;
  o.mirror_x = 0;
  o.mirror_y = 0;
  o.light_a = LIGHT_FULL_A;
  o.light_b = LIGHT_FULL_B;
  o.linked_width = o.width;
  move_object(static_cast<int16_t>(n), x, y, z);
  return n;
}

void move_object(int16_t object, double x, double y, double z) {
  map_object& o = level.objects[object];
  // Taken from the width used at the last linking, before the next line replaces it, so the old
  // cells are all visited even if the sprite's width has changed since.
  const int32_t old_span = o.linked_width / settings.cell_size + 2;
  o.linked_width = o.width;
  if (o.linked_column != NOT_LINKED) {
    for (int32_t i = 0; i < old_span; ++i) {
      if (cell_object_list* list = cell_list(o.linked_row, o.linked_column + i)) {
        unlink_from_cell(list, object);
      }
    }
  }
  o.x = x;
  o.y = y;
  o.z = z;
  const double inverse = 1.0 / settings.cell_size;
  const int32_t half = (o.width + 1) / 2;
  o.linked_row = cell_index(z * inverse);
  // The first column is that of the left edge. With x 200, width 100 and cells of 64, the edge is
  // at 150, column 2.
  o.linked_column = cell_index((x - half) * inverse);
  // The extra 2 covers an object that starts and ends partway through cells. Width 100 with cells
  // of 64 gives 1 + 2 = 3, so columns 2, 3 and 4 are listed in the example above.
  const int32_t span = o.width / settings.cell_size + 2;
  for (int32_t i = 0; i < span; ++i) {
    cell_object_list* list = cell_list(o.linked_row, o.linked_column + i);
    // A full cell leaves the object out; unlinking it there later finds nothing and does no harm.
    if (list && list->count < CELL_LIST_CAPACITY) list->objects[list->count++] = object;
  }
}

// Empties all lists at once, then links from first upwards, so objects below first end up in no
// list. Each is marked NOT_LINKED because there is nothing left to unlink.
void relink_objects(int32_t first) {
  if (level.tiles_obj) {
    const int32_t cells = settings.world_rows * settings.world_columns;
    for (int32_t i = 0; i < cells; ++i) level.tiles_obj[i].count = 0;
  }
  for (int32_t n = first; n <= level.object_count; ++n) {
    map_object& o = level.objects[n];
    o.linked_width = o.width;
    o.linked_column = NOT_LINKED;
    move_object(static_cast<int16_t>(n), o.x, o.y, o.z);
  }
}

// An unsuitable animation or frame is ignored and leaves the object as it was.
void asign_animation_to_object(int32_t object, int32_t animation, int16_t repeats, int32_t frame) {
  if (animation < 0 || animation >= level.animated_bitmap_count) return;
  const animated_bitmap& source = level.animated_bitmap_index[animation];
  // Only animations of sprite bitmaps can drive an object's sprite.
  if (source.kind != 1 || frame < 0 || frame >= source.frame_count) return;

  object_estuff& own = level.Object_EStuff[object];
  // The private bitmap and animation are taken once per object and reused by later calls, so
  // changing animations repeatedly does not use up the tables.
  if (own.private_bitmap == -1) {
    own.private_bitmap = static_cast<int16_t>(level.sprite_bitmap_count);
    own.private_animation = static_cast<int16_t>(level.animated_bitmap_count);
    if (++level.sprite_bitmap_count >= SPRITE_BITMAP_TABLE_SIZE) {
      engine_fatal(0, "Too many Sprite Bitmaps! ( asign_animation_to_object )");
    }
    if (++level.animated_bitmap_count >= ANIMATED_BITMAP_TABLE_SIZE) {
      engine_fatal(0, "Too many animated Bitmaps! ( asign_animation_to_object )");
    }
  }
  animated_bitmap& copy = level.animated_bitmap_index[own.private_animation];
  copy = source;
  copy.kind = 1;
  copy.current = static_cast<uint8_t>(frame);
  // The private animation and private bitmap refer to each other, so objects sharing a source
  // animation each keep their own frame and timer.
  copy.display = own.private_bitmap;
  copy.active = 1;
  copy.direction = 0;
  copy.repeats = repeats;
  copy.timer = source.delays[frame];

  const sprite_bitmap& shown = level.sprite_bitmaps[source.frames[frame]];
  sprite_bitmap& entry = level.sprite_bitmaps[own.private_bitmap];
  entry.height = shown.height;
  entry.width = shown.width;
  entry.pixels = shown.pixels;
  entry.blend = shown.blend;
  // The pixels still belong to the frame's own entry, so free_level must not release them through
  // this one.
  entry.owns_pixels = 0;
  entry.animation = own.private_animation;
  entry.name[0] = '\0';

  level.objects[object].bitmap = own.private_bitmap;
}

void draw_sprite_at(int32_t sprite, double x, double y, uint8_t light_a, uint8_t light_b,
                    uint8_t draw_mode, double height, double width, uint8_t mirror_x,
                    uint8_t mirror_y) {
  map_object& o = level.objects[SCREEN_SPRITE_OBJECT];
  o.sprite = static_cast<int16_t>(sprite);
  // Placed so that the projection from a camera at (0, 0, 100) looking down
  // the z axis puts the sprite's top-left corner where asked.
  o.x = x + width * 0.5 - view.view_center_x * 100.0 / view.focal_x;
  // With view_center_y and focal_y both 100, y 0 and height 20 this gives 80: the sprite spans 80
  // to 100, and its top meets the top of the view.
  o.y = view.view_center_y * 100.0 / view.focal_y - y - height;
  o.z = 0.0;
  set_object_sprite(SCREEN_SPRITE_OBJECT);
  o.mirror_x = mirror_x;
  o.mirror_y = mirror_y;
  // Mode and size are set after set_object_sprite, which would replace them with the sprite's own.
  o.draw_mode = draw_mode;
  o.height = static_cast<int16_t>(height);
  o.width = static_cast<int16_t>(width);
  // Drawn from the camera (0, 0, 100), clipped to columns -1500..1500 and
  // heights -100..100, with light row light_a * 16 + light_b of the light table.
  const uint8_t* light = transp.transp_tables[LIGHT_TABLE];
  // Lights above 15 would index past the table's 256 rows.
  if (light) light += (std::min<int>(light_a, 15) * 16 + std::min<int>(light_b, 15)) * 256;
  // Lights 2 and 3 select row 35, an offset of 8960 bytes. Without a light table the pointer is
  // passed on as null.
  draw_object(SCREEN_SPRITE_OBJECT, 0.0, 0.0, 100.0, -1500.0, 1500.0, 100.0, -100.0, light);
}

// Every character starts at 170, then the known ones are overwritten: 'C' gives 202, '7' gives 233
// and '!', fourth in the list, gives 239. Lower-case letters keep 170.
void init_sprite_font() {
  for (int16_t& s : sprite_font.sprite_font_map) s = 170;
  for (int i = 0; i < 26; ++i) sprite_font.sprite_font_map['A' + i] = static_cast<int16_t>(200 + i);
  for (int i = 0; i < 10; ++i) sprite_font.sprite_font_map['0' + i] = static_cast<int16_t>(226 + i);
  const uint8_t rest[] = {' ', '-', 255, '!', '#', '$', '%', '&', '\'', '(', ')', '@',
                          '*', '\\', ':', ',', '=', '.', '+', '?', '"', ';', '/'};
  for (size_t i = 0; i < sizeof rest; ++i)
    sprite_font.sprite_font_map[rest[i]] = static_cast<int16_t>(236 + i);
}

void draw_sprite_char(uint8_t character, double x, double y, uint8_t light_a, uint8_t light_b,
                      uint8_t draw_mode, double height, double width, uint8_t mirror_x,
                      uint8_t mirror_y) {
  // A space draws nothing, but draw_sprite_text still advances by x_step, which leaves the gap.
  if (character == ' ') return;
  draw_sprite_at(sprite_font.sprite_font_map[character], x, y, light_a, light_b, draw_mode, height,
                 width, mirror_x, mirror_y);
}

void draw_sprite_text(const char* text, double x, double y, uint8_t light_a, uint8_t light_b,
                      uint8_t draw_mode, double height, double width, uint8_t mirror_x,
                      uint8_t mirror_y, double x_step) {
  for (; *text; ++text, x += x_step) {
    // The cast matters where char is signed: byte 255 would otherwise be -1 and index before the
    // font map.
    draw_sprite_char(static_cast<uint8_t>(*text), x, y, light_a, light_b, draw_mode, height,
                     width, mirror_x, mirror_y);
  }
}
