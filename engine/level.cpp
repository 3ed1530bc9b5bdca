// Load_Level: the definition file in two passes, the tile atlas, then the map
// and the objects.
#include "engine/level.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/background.h"
#include "engine/engine_error.h"
#include "engine/internal/def_tokens.h"
#include "engine/internal/private_state.h"
#include "engine/map.h"
#include "engine/objects.h"
#include "engine/pcx.h"
#include "engine/world.h"

namespace {

constexpr int FILE_NAME_SIZE = 260;
constexpr int SUPER_NAME_MAX = 37;     // leaves room for the two-digit numbers
constexpr int SUPER_MAX_COUNT = 100;   // two digits number the pictures
constexpr int32_t MAX_WORLD_SIDE = 4096;
// Two sides at their limit would give 16,777,216 cells, four times this, so the product has a
// limit of its own; 2048 x 2048 just fits.
constexpr int64_t MAX_WORLD_CELLS = int64_t(1) << 22;
constexpr int32_t MAX_CELL_SIZE = 4096;
constexpr int32_t MAX_WALL_HEIGHT = 4096;
constexpr int32_t MAX_BACKGROUND_SCALE = 1000;
// Slack after the atlas: the rasterisers address a slot's texels as
// (row mod 256) * 256 + (column mod 256) from its offset.
constexpr int64_t ATLAS_SLACK = 256 * 256;
// 256 MiB, which keeps the size and every slot offset inside the int32_t values that hold them.
constexpr int64_t MAX_ATLAS_BYTES = int64_t(1) << 28;

// The working state of one load.
struct load_state {
  def_file file = {};
  // Holds the line just read and also the lines made from a ']' line, so making one overwrites the
  // other. Load_Level allocates it and frees it at the end.
  char* line = nullptr;
  int32_t floors = 0;  // '#' lines counted by the first pass
  int32_t walls = 0;   // '$' lines
  // Set when @d, @e and @f have been read; the atlas needs the three sizes together.
  bool got_d = false, got_e = false, got_f = false;
  bool atlas = false;
  // Bytes taken by the slots, without the slack; level.tile_buffer_size includes it.
  int64_t atlas_size = 0;
  // A pending ']' expansion.
  int32_t steps = 0;
  // Number of the next picture. Once the picture lines are done it equals the picture count.
  int32_t next = 0;
  int32_t delay = 0;
  bool ping_pong = false;
  char super_name[BITMAP_NAME_SIZE] = {};
  char super_file[BITMAP_NAME_SIZE] = {};
  // A name being looked up: a field may be as long as its line.
  char lookup_name[DEF_LINE_BUFFER] = {};
};

load_state ld;

// Every error that ends the load closes the definition file first.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

void fail(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  close_def_file(ld.file);
  // The finished text goes in as an argument, so a percent sign that came from a data file is not
  // read as a format.
  engine_fatal(0, "%s", text);
}

template <typename T>
T* allocate_table(int32_t count, const char* tag, const char* message) {
  // The block comes back zeroed, which is what leaves each entry undefined until a line fills it.
  auto* table = static_cast<T*>(alloc_tagged(int32_t(sizeof(T)) * count, tag));
  // Ends the process, so callers can use the result without a null test.
  if (!table) engine_fatal(0, "%s", message);
  return table;
}

// Makes the tables that don't depend on the definition file. They must exist before the second
// pass, whose lines store into them by number or at the current count.
void allocate_tables() {
  level.tiles = allocate_table<tile_def>(TILE_TABLE_SIZE, "tiles in load level",
                                         "Not enough memory for 'tiles'");
  level.sprites = allocate_table<sprite_def>(SPRITE_TABLE_SIZE, "sprites in load level",
                                             "Not enoght memory for 'sprites'");
  level.objects = allocate_table<map_object>(OBJECT_TABLE_SIZE, "objects in load level",
                                             "Not enoght memory for 'objects'");
  level.Object_EStuff = allocate_table<object_estuff>(
      OBJECT_TABLE_SIZE, "objects e_stuff in load level", "Not enoght memory for 'Object_EStuff'");
  level.bitmap_index = allocate_table<tile_bitmap>(BITMAP_TABLE_SIZE, "bitmap index in load level",
                                                   "Not enoght memory for 'bitmap index'");
  level.sprite_bitmaps =
      allocate_table<sprite_bitmap>(SPRITE_BITMAP_TABLE_SIZE, "sprite bitmap index in load level",
                                    "Not enoght memory for 'sprite bitmap index'");
  level.animated_bitmap_index = allocate_table<animated_bitmap>(
      ANIMATED_BITMAP_TABLE_SIZE, "animated sprite bitmap index in load level",
      "Not enoght memory for 'animated bitmap index'");
  level.mov_cell_index =
      allocate_table<mov_cell>(MOV_CELL_TABLE_SIZE, "mov cell index in load level",
                               "Not enoght memory for 'mov_cell_index'");
  level.Ani_Objects_Index =
      allocate_table<ani_object>(ANI_OBJECT_TABLE_SIZE, "ani objects index in load level",
                                 "Not enoght memory for 'Ani_Objects_Index'\n");
  // Each count is also the index of the next free entry, so it has to be 0 before the first line
  // is handled.
  level.bitmap_count = 0;
  level.sprite_bitmap_count = 0;
  level.animated_bitmap_count = 0;
  level.ani_object_count = 0;
  level.mov_cell_count = 0;
}

// The world size and cell size of the settings, checked before the world is
// made from them.
void check_world_settings() {
  if (settings.world_rows < 1 || settings.world_columns < 1 ||
      settings.world_rows > MAX_WORLD_SIDE || settings.world_columns > MAX_WORLD_SIDE ||
      int64_t(settings.world_rows) * settings.world_columns > MAX_WORLD_CELLS) {
    // engine_fatal and not fail, because no definition file is open when the world is made.
    engine_fatal(0, "Wrong size of the world : %d x %d", settings.world_rows,
                 settings.world_columns);
  }
  if (settings.cell_size < 1 || settings.cell_size > MAX_CELL_SIZE)
    engine_fatal(0, "Wrong cell size : %d", settings.cell_size);
}

void allocate_world() {
  check_world_settings();
  // Cannot overflow: check_world_settings has just limited the product to 4,194,304.
  const int32_t cells = settings.world_rows * settings.world_columns;
  level.world =
      allocate_table<world_cell>(cells, "world in load level", "Not enough memory for 'world'");
  level.tiles_obj = allocate_table<cell_object_list>(cells, "tiles obj in load level",
                                                     "Not enough memory for 'tiles_obj'");
}

// A level without a definition file: empty tables and an empty world, so
// that whatever walks the level afterwards finds nothing in it.
uint8_t load_failed() {
  // When the file opened for the counting pass but not for the second one, the tables are already
  // there and must not be made again.
  if (!level.tiles) allocate_tables();
  // No line was handled, so the world takes its size from the settings as they stood before the
  // load; unusable ones end the process in here.
  allocate_world();
  reset_level_state();
  level.object_count = 0;
  free_checked(ld.line);
  ld = {};
  return 1;
}

// True when slots of this width fill a row of the atlas exactly, so that no slot wraps from one
// row into the next.
bool divides_atlas(int32_t v) { return v >= 1 && v <= ATLAS_PITCH && ATLAS_PITCH % v == 0; }

int64_t floor_region_size() {
  // Rounds up to whole rows of slots. With four slots to a row, 4 floors give (4 - 1) / 4 + 1 = 1
  // row and 5 floors give 2.
  return int64_t((ld.floors - 1) / (ATLAS_PITCH / settings.floor_size) + 1) * settings.floor_size *
         ATLAS_PITCH;
}

// Sizes the atlas from the line counts of the first pass and the three sizes: the floor region
// first, the wall region behind it. Runs once per load, before the first bitmap line is handled.
void allocate_atlas() {
  // Must come before the region sizes are worked out: a width above ATLAS_PITCH would make the
  // slots per row 0, and the next step divides by that.
  if (!divides_atlas(settings.floor_size) || !divides_atlas(settings.wall_width) ||
      settings.wall_height < 1 || settings.wall_height > MAX_WALL_HEIGHT) {
    fail("Wrong sizes for the tile atlas : %d %d %d", settings.floor_size, settings.wall_width,
         settings.wall_height);
  }
  const int64_t walls = int64_t((ld.walls - 1) / (ATLAS_PITCH / settings.wall_width) + 1) *
                        settings.wall_height * ATLAS_PITCH;
  ld.atlas_size = floor_region_size() + walls;
  // Compared in 64 bits, before the casts below narrow the size.
  if (ld.atlas_size + ATLAS_SLACK > MAX_ATLAS_BYTES) fail("Sorry, Not enough memory for tiles");
  level.tile_buffer = static_cast<uint8_t*>(
      alloc_tagged(static_cast<int32_t>(ld.atlas_size + ATLAS_SLACK), "tile buffer in load level"));
  if (!level.tile_buffer) fail("Sorry, Not enough memory for tiles");
  // Includes the slack, since this is the limit for the drawers' texture reads; slots themselves
  // must end within ld.atlas_size.
  level.tile_buffer_size = static_cast<int32_t>(ld.atlas_size + ATLAS_SLACK);
  ld.atlas = true;
}

// ---------------------------------------------------------------- fields

// The next field after skipping blanks and `skip`; the line is incomplete
// when nothing is left.
bool next_field(def_cursor& c, const char* skip, const char* ends, def_cursor::token* out) {
  // Runs of separators are passed together, so "4,,7" gives the fields 4 and 7. A field cannot be
  // left empty to mean a default.
  c.skip(skip);
  if (c.at_end()) return false;
  *out = c.take(ends);
  return true;
}

// A name for a name field, upper-cased.
void take_name(const def_cursor::token& t, char* out) {
  if (!copy_token(t, out, BITMAP_NAME_SIZE)) {
    char shown[BITMAP_NAME_SIZE];
    std::snprintf(shown, sizeof shown, "%.*s", t.length, t.start);
    fail("Name too long (at most 39 characters) : %s...", shown);
  }
  // Lookups upper-case their text too, so names in the definition file match whatever their case.
  str_upper(out);
}

// A name to look up: longer names simply match nothing.
void take_lookup_name(const def_cursor::token& t, char* out) {
  copy_token(t, out, DEF_LINE_BUFFER);
  str_upper(out);
}

// Tile 0 marks an empty cell and cannot be defined, while sprite numbers start at 0.
bool tile_defined(int32_t n) { return n >= 1 && n <= MAX_TILE_NUMBER && level.tiles[n].defined; }
bool sprite_defined(int32_t n) {
  return n >= 0 && n <= MAX_SPRITE_NUMBER && level.sprites[n].defined;
}

// ---------------------------------------------------------------- '@'

void load_background_line(const char* line) {
  def_cursor c{line + 2};
  def_cursor::token t;
  c.skip("");
  // The name ends at a comma or a space, so a file name with a space in it is cut there.
  t = c.take(",");
  char file[FILE_NAME_SIZE];
  if (!copy_token(t, file, FILE_NAME_SIZE)) fail("File name too long in Background");
  load_background(file);
  if (!next_field(c, ",", ",", &t)) fail("Parameter missing in Background (hor)");
  settings.background_hscale = def_number(t);
  if (!next_field(c, ",", "", &t)) fail("Parameter missing in Background (ver)\n");
  settings.background_vscale = def_number(t);
  // A scale under 100 is reported but the load goes on with it; one over the upper limit ends the
  // load.
  if (settings.background_hscale < 100) {
    engine_error("*Scale for background should be at least 100 -> %d", settings.background_hscale);
  }
  if (settings.background_vscale < 100) {
    engine_error("Scale for background should be at least 100 -> %d", settings.background_vscale);
  }
  if (settings.background_hscale > MAX_BACKGROUND_SCALE ||
      settings.background_vscale > MAX_BACKGROUND_SCALE) {
    fail("Scale for background is too big -> %d %d", settings.background_hscale,
         settings.background_vscale);
  }
}

// Stores one '@' setting, the letter choosing which. The number starts right after the letter, so
// "@d64" sets floor_size to 64.
void setting_line(const char* line) {
  const int32_t value = def_number(line + 2, line + std::strlen(line));
  // The slots of the atlas are laid out with the sizes it was made with.
  const bool atlas_size = line[1] == 'd' || line[1] == 'e' || line[1] == 'f';
  // Repeating a size with the same value is accepted. With a floor size of 64 in use, a later
  // "@d64" passes and "@d32" ends the load.
  if (ld.atlas && atlas_size &&
      value != (line[1] == 'd'   ? settings.floor_size
                : line[1] == 'e' ? settings.wall_width
                                 : settings.wall_height)) {
    fail("The sizes of the tile atlas cannot change once it exists : @%c%d", line[1], value);
  }
  switch (line[1]) {
    case 'a': settings.world_columns = value; break;
    case 'b': settings.world_rows = value; break;
    case 'c': settings.cell_size = value; break;
    // Only notes that the size is known. read_definitions makes the atlas when it reads the line
    // after the last of the three sizes.
    case 'd': settings.floor_size = value; ld.got_d = true; break;
    case 'e': settings.wall_width = value; ld.got_e = true; break;
    case 'f': settings.wall_height = value; ld.got_f = true; break;
    case 'g': settings.setting_g = value; break;
    case 'h': settings.setting_h = value; break;
    case 'i': settings.perspective_distance = value; break;
    case 'j': load_background_line(line); break;
    default: break;
  }
}

// ---------------------------------------------------------------- '#', '$', '^'

int32_t floor_slot(int32_t i) {
  // Byte offset of floor slot i: whole rows of slots first, then the position within the row. With
  // four slots to a row, slot 5 has 5 / 4 = 1 full row above it and starts one floor_size from the
  // left.
  return ((i * settings.floor_size) / ATLAS_PITCH) * settings.floor_size * ATLAS_PITCH +
         (i * settings.floor_size) % ATLAS_PITCH;
}

int32_t wall_slot(int32_t j) {
  // Walls start where the floor region ends and step down by wall_height, since their slots need
  // not be square.
  return static_cast<int32_t>(floor_region_size()) +
         ((j * settings.wall_width) / ATLAS_PITCH) * settings.wall_height * ATLAS_PITCH +
         (j * settings.wall_width) % ATLAS_PITCH;
}

// Picture files carry their suffixes: "%n" the blend byte, "#" bottom-aligned.
struct picture_file {
  char name[FILE_NAME_SIZE];
  uint8_t blend;
  uint8_t bottom_aligned;
};

void split_suffixes(picture_file* f) {
  char* percent = std::strchr(f->name, '%');
  char* hash = std::strchr(f->name, '#');
  // The number is read while the rest of the name is still in place. "WALL.PCX%2#" gives blend 2,
  // because def_number stops at the '#'.
  f->blend = percent ? static_cast<uint8_t>(def_number(percent + 1, percent + std::strlen(percent))) : 0;
  f->bottom_aligned = hash ? 1 : 0;
  // Both marks were found before either cut; cutting at the first would hide the second from
  // strchr. The suffixes can therefore come in either order.
  if (percent) *percent = '\0';
  if (hash) *hash = '\0';
}

// Loads the picture of a '#' or '$' line into the next slot of its region and enters it in
// bitmap_index under the given name.
void atlas_bitmap(char kind, const char* name, const picture_file& file) {
  if (find_bitmap(name) >= 0) fail("Bitmap name already exist : %s", name);
  if (level.bitmap_count >= MAX_ATLAS_BITMAPS) fail("Too many bitmaps");
  // Floors take their slots in the order of their lines, walls after them.
  const bool floor = kind == '#';
  // Floors and walls share one count. With 3 floors, the bitmap at index 3 is wall 0 and the one
  // at index 4 is wall 1.
  const int32_t ordinal = floor ? level.bitmap_count : level.bitmap_count - ld.floors;
  // Catches lines out of order: a '$' line before the last '#' line gives a negative wall number,
  // and '>' lines raise the shared count as well, which pushes later bitmaps past their region.
  if (ordinal < 0 || ordinal >= (floor ? ld.floors : ld.walls)) {
    fail("Bitmap lines out of order ('#' lines, then '$' lines, then '>' lines) : %s", name);
  }
  const int32_t offset = floor ? floor_slot(ordinal) : wall_slot(ordinal);
  const int32_t slot_width = floor ? settings.floor_size : settings.wall_width;
  const int32_t slot_height = floor ? settings.floor_size : settings.wall_height;
  // The left side is one past the slot's last byte: its last row starts (slot_height - 1) pitches
  // down and is slot_width wide.
  if (offset + int64_t(slot_height - 1) * ATLAS_PITCH + slot_width > ld.atlas_size) {
    fail("Bitmap slot outside the tile atlas : %s", name);
  }
  pcx_picture picture;
  load_pcx(file.name, 236, 10, 10, &picture);
  tile_bitmap& b = level.bitmap_index[level.bitmap_count];
  std::memcpy(b.name, name, BITMAP_NAME_SIZE);
  b.atlas_offset = offset;
  b.blend = file.blend;
  b.bottom_aligned = file.bottom_aligned;
  b.has_colour0 = copy_bitmap_to_atlas(picture.height, picture.width, picture.pixels,
                                       level.tile_buffer, offset, slot_width, slot_height);
  // The texels now live in the atlas, so the loaded picture can go.
  free_checked(picture.pixels);
  ++level.bitmap_count;
}

// Loads the picture of a '^' line. Sprites stay outside the atlas: each picture gets a block of
// its own, in the picture's own size.
void picture_sprite_bitmap(const char* name, const picture_file& file) {
  if (find_sprite_bitmap(name) >= 0) fail("Sprite Bitmap name already exist : %s", name);
  pcx_picture picture;
  load_pcx(file.name, 236, 10, 10, &picture);
  sprite_bitmap& b = level.sprite_bitmaps[level.sprite_bitmap_count];
  std::memcpy(b.name, name, BITMAP_NAME_SIZE);
  b.blend = file.blend;
  b.height = static_cast<int16_t>(picture.height);
  b.width = static_cast<int16_t>(picture.width);
  const int32_t size = picture.height * picture.width;
  b.pixels = static_cast<uint8_t*>(alloc_tagged(size, "1 sprite bitmap index DATA in load level"));
  if (!b.pixels) fail("Not enough memory for Sprite Bitmap%s", name);
  std::memcpy(b.pixels, picture.pixels, static_cast<size_t>(size));
  // This entry answers for freeing the pixels. Animations made from it later point to the same
  // block with the flag at 0.
  b.owns_pixels = 1;
  // Marks a plain picture; an animated entry holds its index in animated_bitmap_index here.
  b.animation = -1;
  free_checked(picture.pixels);
  // Reaching the table size ends the load, so a free entry remains for the next line to write
  // without testing first.
  if (++level.sprite_bitmap_count >= SPRITE_BITMAP_TABLE_SIZE) fail("Too many Sprite Bitmaps!");
}

void bitmap_line(const char* line) {
  def_cursor c{line + 1};
  c.skip("");
  const def_cursor::token name_token = c.take("=");
  c.skip("=");
  const def_cursor::token file_token = c.take("");
  // The three size settings must come before any bitmap line, '^' lines included, although those
  // don't use the atlas.
  if (!ld.atlas) fail("ERROR FATAL!!!");
  char name[BITMAP_NAME_SIZE];
  take_name(name_token, name);
  picture_file file;
  if (!copy_token(file_token, file.name, FILE_NAME_SIZE)) fail("File name too long for : %s", name);
  // Runs on the file name alone; the bitmap's own name keeps any '%' or '#'.
  split_suffixes(&file);
  if (line[0] == '^') {
    picture_sprite_bitmap(name, file);
  } else {
    atlas_bitmap(line[0], name, file);
  }
}

// ---------------------------------------------------------------- '>', '<'

void animation_line(const char* line) {
  const bool sprite_kind = line[0] == '<';
  def_cursor c{line + 1};
  c.skip("");
  // Filled in place before the line is checked. The count goes up at the very end, and a bad line
  // ends the load.
  animated_bitmap& a = level.animated_bitmap_index[level.animated_bitmap_count];
  a = animated_bitmap{};
  if (*c.p == '*') {
    a.ping_pong = 1;
    ++c.p;
  }
  char name[BITMAP_NAME_SIZE];
  take_name(c.take("="), name);
  c.skip("=");
  if (!sprite_kind && find_bitmap(name) >= 0) fail("Bitmap name already exist : %s", name);
  // A repeated sprite name is reported and the load goes on, while a repeated tile bitmap name
  // ends it.
  if (sprite_kind && find_sprite_bitmap(name) >= 0) {
    engine_error("Sprite Bitmap name already exist : %s", name);
  }

  int32_t stored = 0;
  def_cursor::token frame_token, delay_token;
  char* frame_name = ld.lookup_name;
  while (next_field(c, ",", ",", &frame_token)) {
    if (!next_field(c, ",", ",", &delay_token)) {
      fail("Delay Parameter missing in animated bitmap %s", name);
    }
    take_lookup_name(frame_token, frame_name);
    // Frames must be defined on earlier lines, since the tables hold just what has been read so
    // far.
    const int32_t frame = sprite_kind ? find_sprite_bitmap(frame_name) : find_bitmap(frame_name);
    // "NULL" has no image to show either.
    if (frame < 0) fail(sprite_kind ? "Sprite Bitmap doesn't exist %s" : "Bitmap doesn't exist %s", frame_name);
    if (stored >= MAX_ANIMATION_FRAMES) {
      engine_error("You cant have more than %i frames in animated bitmap : %s", MAX_ANIMATION_FRAMES, name);
      // Frames beyond the limit are each reported and dropped; those already stored stay.
      continue;
    }
    a.frames[stored] = static_cast<int16_t>(frame);
    a.delays[stored] = static_cast<int16_t>(def_number(delay_token));
    ++stored;
  }
  if (stored == 0) fail("An animated bitmap should have at least 1 frame! -> %s", name);
  // A single frame has nothing to turn back to.
  if (stored == 1) a.ping_pong = 0;

  // The first frame is on show from the start, so its delay is the one running.
  a.timer = a.delays[0];
  a.kind = sprite_kind ? 1 : 0;
  if (sprite_kind) {
    const sprite_bitmap& first = level.sprite_bitmaps[a.frames[0]];
    sprite_bitmap& shown = level.sprite_bitmaps[level.sprite_bitmap_count];
    shown = sprite_bitmap{};
    std::memcpy(shown.name, name, BITMAP_NAME_SIZE);
    shown.height = first.height;
    shown.width = first.width;
    // Shares the first frame's pixels instead of copying them. With owns_pixels at 0 below, the
    // block keeps a single owner and is not freed twice.
    shown.pixels = first.pixels;
    shown.blend = first.blend;
    shown.owns_pixels = 0;
    // The two entries point at each other: this one names its animation, and display names the
    // bitmap entry that shows it.
    shown.animation = static_cast<int16_t>(level.animated_bitmap_count);
    a.display = static_cast<int16_t>(level.sprite_bitmap_count);
    if (++level.sprite_bitmap_count >= SPRITE_BITMAP_TABLE_SIZE) fail("Too many Sprite Bitmaps!");
  } else {
    // Tested before the entry is written, because '#' and '$' lines fill the same table against a
    // limit of their own.
    if (level.bitmap_count >= BITMAP_TABLE_SIZE) fail("Too many bitmaps");
    const tile_bitmap first = level.bitmap_index[a.frames[0]];
    tile_bitmap& shown = level.bitmap_index[level.bitmap_count];
    std::memcpy(shown.name, name, BITMAP_NAME_SIZE);
    // No texels are added: the new entry refers to the slot of the first frame.
    shown.atlas_offset = first.atlas_offset;
    shown.blend = first.blend;
    shown.bottom_aligned = first.bottom_aligned;
    shown.has_colour0 = first.has_colour0;
    a.display = static_cast<int16_t>(level.bitmap_count);
    ++level.bitmap_count;
  }
  a.current = 0;
  a.direction = 0;
  a.frame_count = static_cast<uint8_t>(stored);
  if (++level.animated_bitmap_count >= ANIMATED_BITMAP_TABLE_SIZE)
    fail("Too many animated Bitmaps!");
}

// ---------------------------------------------------------------- ']'

void super_line(const char* line) {
  def_cursor c{line + 1};
  c.skip("");
  ld.ping_pong = false;
  if (*c.p == '*') {
    ld.ping_pong = true;
    ++c.p;
  }
  const def_cursor::token name_token = c.take("=");
  char shown[BITMAP_NAME_SIZE];
  std::snprintf(shown, sizeof shown, "%.*s", name_token.length, name_token.start);
  def_cursor::token file_token, count_token, delay_token;
  if (!next_field(c, "=", ",", &file_token) || !next_field(c, ",", ",", &count_token) ||
      !next_field(c, ",", ",", &delay_token)) {
    fail("Parameters missing in super animated bitmap %s", shown);
  }
  // The names must be copied, because the tokens point into the line buffer that the made lines
  // overwrite.
  if (!copy_token(name_token, ld.super_name, SUPER_NAME_MAX + 1) ||
      !copy_token(file_token, ld.super_file, SUPER_NAME_MAX + 1)) {
    fail("Name too long (at most 37 characters) in super animated bitmap %s", shown);
  }
  const int32_t count = def_number(count_token);
  // Numbers run from 00, so 100 pictures end at 99 and still fit two digits.
  if (count > SUPER_MAX_COUNT) fail("Too many pictures in super animated bitmap %s", shown);
  // The extra step is the animation line. A count of 0 leaves that line alone, without frames, and
  // animation_line rejects it.
  ld.steps = count + 1;
  ld.next = 0;
  ld.delay = def_number(delay_token);
}

// Writes the next line of the pending expansion into the line buffer.
void next_super_line() {
  char* out = ld.line;
  // More than one step left means a picture line; the last step writes the animation line.
  if (ld.steps > 1) {
    std::snprintf(out, DEF_LINE_BUFFER, "^%s%02d=%s%02d.PCX", ld.super_name, ld.next,
                  ld.super_file, ld.next);
    ++ld.next;
    --ld.steps;
    return;
  }
  int n = std::snprintf(out, DEF_LINE_BUFFER, "<%s%s=", ld.ping_pong ? "*" : "", ld.super_name);
  // Names the pictures just loaded, 0 to next - 1, each with the same delay. A comma goes before
  // each pair but the first.
  for (int32_t k = 0; k < ld.next; ++k) {
    n += std::snprintf(out + n, static_cast<size_t>(DEF_LINE_BUFFER - n), "%s%s%02d,%d", k ? "," : "",
                       ld.super_name, k, ld.delay);
  }
  // Ends the loop in read_definitions once this last line has been handled.
  ld.steps = 0;
}

// ---------------------------------------------------------------- '%', '&'

void tile_line(const char* line) {
  def_cursor c{line + 1};
  c.skip("");
  const int32_t number = def_number(c.take("="));
  c.skip("=");
  if (number < 1 || number > MAX_TILE_NUMBER) fail("Wrong tile number : %d", number);
  tile_def& t = level.tiles[number];
  if (t.defined) fail("Tile number already defined : %d", number);
  t.defined = 1;
  def_cursor::token fields[6];
  for (auto& f : fields) {
    if (!next_field(c, ",", ",", &f)) fail("Very Few parameters in tile number %d", number);
  }
  int16_t bitmaps[6];
  int16_t stretch[6] = {};
  char* name = ld.lookup_name;
  for (int i = 0; i < 6; ++i) {
    take_lookup_name(fields[i], name);
    const size_t length = std::strlen(name);
    // A trailing '!' on a wall sets its stretch flag and is removed before the lookup: "BRICK!"
    // looks up BRICK. The first two fields are the up and down faces, which have no such flag.
    if (length > 0 && name[length - 1] == '!') {
      if (i < 2) fail("ERROR: You couldn't use the property '!' for floors - Tile %d", number);
      stretch[i] = 1;
      name[length - 1] = '\0';
    }
    const int32_t b = find_bitmap(name);
    // Just the not-found result ends the load; the name "NULL" gives another negative index, which
    // is stored as it is.
    if (b == BITMAP_NOT_FOUND) fail("Bitmap name don't exist : %s", name);
    bitmaps[i] = static_cast<int16_t>(b);
  }
  // In the line: up, down, then the walls at low x, high z, high x, low z.
  t.up_bitmap = bitmaps[0];
  t.down_bitmap = bitmaps[1];
  t.left_bitmap = bitmaps[2];
  t.near_bitmap = bitmaps[3];
  t.right_bitmap = bitmaps[4];
  t.far_bitmap = bitmaps[5];
  t.stretch_left = stretch[2];
  t.stretch_near = stretch[3];
  t.stretch_right = stretch[4];
  t.stretch_far = stretch[5];
}

// A negative size -p is p percent of the bitmap's size; 0.01 is taken in
// single precision, so 100 percent of 32 gives 31.
int16_t sprite_size(int32_t value, int32_t bitmap_size) {
  if (value >= 0) return static_cast<int16_t>(value);
  // Widened before the sign is changed, since the lowest 32-bit value has no positive counterpart.
  const double size = -double(value) * bitmap_size * double(0.01f);
  // The cap comes first because converting a double beyond the int32_t range is undefined.
  return static_cast<int16_t>(static_cast<int32_t>(size > INT32_MAX ? INT32_MAX : size));
}

// Defines one sprite from twelve fields: bitmap name, height, width, draw mode and eight further
// values. Its bitmap must be defined on an earlier line.
void sprite_line(const char* line) {
  def_cursor c{line + 1};
  c.skip("");
  const int32_t number = def_number(c.take("="));
  c.skip("=");
  if (number < 0 || number > MAX_SPRITE_NUMBER) fail("Wrong sprite number : %d", number);
  sprite_def& s = level.sprites[number];
  if (s.defined) fail("Sprite number already defined : %d", number);
  s.defined = 1;
  def_cursor::token fields[12];
  for (auto& f : fields) {
    if (!next_field(c, ",", ",", &f)) fail("Very Few parameters in sprite number %d", number);
  }
  char* name = ld.lookup_name;
  take_lookup_name(fields[0], name);
  const int32_t b = find_sprite_bitmap(name);
  if (b == BITMAP_NOT_FOUND) fail("Sprite Bitmap name don't exist : %s", name);
  // An index into sprite_bitmaps, or the negative code of "NULL".
  s.bitmap = static_cast<int16_t>(b);
  // "NULL" has no size to take a percentage of.
  s.height = sprite_size(def_number(fields[1]), b >= 0 ? level.sprite_bitmaps[b].height : 0);
  s.width = sprite_size(def_number(fields[2]), b >= 0 ? level.sprite_bitmaps[b].width : 0);
  s.draw_mode = static_cast<uint8_t>(def_number(fields[3]));
  // Fields 4 to 11 go into values 0 to 7.
  for (int k = 0; k < 8; ++k) s.values[k] = static_cast<int16_t>(def_number(fields[4 + k]));
}

// ---------------------------------------------------------------- '*'

void moving_cell_line(const char* line) {
  def_cursor c{line + 1};
  def_cursor::token t;
  c.skip("");
  const int32_t z = def_number(c.take(","));
  int32_t x = 0;
  int32_t head[4];  // tile, up, down, mode
  bool complete = next_field(c, ",", "=", &t);
  if (complete) x = def_number(t);
  // Stops at the first missing field; the test below then ends the load before the unfilled part
  // of head is read.
  for (int i = 0; i < 4 && complete; ++i) {
    complete = next_field(c, ",=", ",", &t);
    if (complete) head[i] = def_number(t);
  }
  if (!complete) fail("Parameters missing in moving cell -> z:%d x:%d", z, x);
  if (level.mov_cell_count >= MOV_CELL_TABLE_SIZE) fail("Too many moving cells -> z:%d x:%d", z, x);
  // Checks just what the 16-bit fields can hold. The real world size may still change on a later
  // line, so check_moving_cells compares with it after the file is read.
  if (z < 0 || z > INT16_MAX || x < 0 || x > INT16_MAX) {
    fail("A moving cell is outside the world -> z:%d x:%d", z, x);
  }
  mov_cell& m = level.mov_cell_index[level.mov_cell_count];
  m = mov_cell{};
  m.row = static_cast<int16_t>(z);
  m.column = static_cast<int16_t>(x);
  // The '%' line of the tile has to come before the cells that use it.
  if (!tile_defined(head[0])) fail("A tile number used by an animated cell, is NOT defined! ->%d", head[0]);
  m.tile = static_cast<int16_t>(head[0]);
  m.up_altitude = static_cast<int16_t>(head[1]);
  m.down_altitude = static_cast<int16_t>(head[2]);
  if (m.down_altitude > m.up_altitude) {
    engine_error("The down face altitude cant be higher than the up face in moving cell: %i %i", z, x);
  }
  m.mode = static_cast<uint8_t>(head[3]);

  int32_t read = 0;
  def_cursor::token speed, delay;
  while (next_field(c, ",", ",", &t)) {
    if (!next_field(c, ",", ",", &speed)) fail("Speed parameter missing in moving cell -> %d x:%d", z, x);
    if (!next_field(c, ",", ",", &delay)) fail("Delay parameter missing in moving cell -> %d x:%d", z, x);
    // Frames past the limit are still parsed and counted, so that one message can follow the loop,
    // but they are not stored.
    if (read < MAX_MOV_CELL_FRAMES) {
      m.altitudes[read] = static_cast<int16_t>(def_number(t));
      m.speeds[read] = static_cast<int16_t>(def_number(speed));
      m.delays[read] = static_cast<int16_t>(def_number(delay));
    }
    ++read;
  }
  if (read > MAX_MOV_CELL_FRAMES) {
    engine_error("You cant have more than %i frames per moving cell", MAX_MOV_CELL_FRAMES);
  }
  // With one frame there would be no second altitude to move to.
  if (read < 2) fail("A moving cell should have at least 2 frames! -> %d x:%d", z, x);
  m.altitude = NOT_STARTED;
  m.wait = NOT_WAITING;
  m.current = 0;
  // Counts the stored frames, not the ones read, so later use stays inside the arrays.
  m.frame_count = static_cast<uint8_t>(read < MAX_MOV_CELL_FRAMES ? read : MAX_MOV_CELL_FRAMES);
  ++level.mov_cell_count;
}

// ---------------------------------------------------------------- '+'

// The legs from each waypoint to the next (the last to the first). A leg of
// length 0 takes no time; a leg at speed 0 never ends.
void prepare_legs(ani_object& a) {
  const int n = a.waypoint_count;
  for (int i = 0; i < n; ++i) {
    // The last waypoint leads back to the first. With a single waypoint i and j are the same, so
    // the leg has length 0.
    const int j = (i + 1) % n;
    const double dx = a.x[j] - a.x[i];
    const double dy = a.y[j] - a.y[i];
    const double dz = a.z[j] - a.z[i];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The zeros stay for legs of length 0 and of speed 0, which have no movement.
    a.vx[i] = a.vy[i] = a.vz[i] = 0.0;
    if (d == 0.0) {
      a.travel[i] = 0.0;
    } else if (a.speed[i] == 0) {
      a.travel[i] = std::numeric_limits<double>::infinity();
    } else {
      // Travel time is distance over speed. For dx 30, dy 0, dz 40 the length is 50; at speed 10
      // that gives t = 5 and the velocities vx 6, vy 0, vz 8.
      const double t = d / a.speed[i];
      a.travel[i] = t;
      a.vx[i] = dx * (1 / t);
      a.vy[i] = dy * (1 / t);
      a.vz[i] = dz * (1 / t);
    }
  }
}

// Reads a sprite that travels a closed path: its number, then x, y, z, speed and delay for each
// waypoint. Just the path is stored here; the object in the world is made by make_animated_objects
// after the map is read.
void animated_object_line(const char* line) {
  def_cursor c{line + 1};
  c.skip("");
  const int32_t number = def_number(c.take("="));
  c.skip("=");
  // Requires the '&' line of the sprite to come earlier in the file.
  if (!sprite_defined(number)) {
    fail("An Sprite number used by an animated objetc, is NOT defined! -> %d", number);
  }
  if (level.ani_object_count >= ANI_OBJECT_TABLE_SIZE)
    fail("Too many animated objects -> %d", number);
  ani_object& a = level.Ani_Objects_Index[level.ani_object_count];
  a = ani_object{};
  a.sprite = static_cast<int16_t>(number);
  static const char* const missing[4] = {
      "'Y' parameter missing in animated object -> %d", "'Z' parameter missing in animated object -> %d",
      "Speed parameter missing in animated object -> %d", "Delay parameter missing in animated object -> %d"};
  int32_t read = 0;
  def_cursor::token f[5];
  while (next_field(c, ",", ",", &f[0])) {
    for (int i = 1; i < 5; ++i) {
      // f[0] was there, so a gap here is in field 1 to 4, and missing[i - 1] is the message that
      // names it.
      if (!next_field(c, ",", ",", &f[i])) fail(missing[i - 1], number);
    }
    if (read < MAX_WAYPOINTS) {
      a.x[read] = static_cast<int16_t>(def_number(f[0]));
      a.y[read] = static_cast<int16_t>(def_number(f[1]));
      a.z[read] = static_cast<int16_t>(def_number(f[2]));
      a.speed[read] = static_cast<int16_t>(def_number(f[3]));
      a.delay[read] = static_cast<int16_t>(def_number(f[4]));
    }
    ++read;
  }
  if (read > MAX_WAYPOINTS) {
    engine_error("You cant have more than %i frames per animated object", MAX_WAYPOINTS);
  }
  if (read == 0) fail("An animated objectl should have at least 1 frame! -> %d", number);
  a.wait = NOT_WAITING;
  a.current = 0;
  a.waypoint_count = static_cast<uint8_t>(read < MAX_WAYPOINTS ? read : MAX_WAYPOINTS);
  // Needs waypoint_count, set just above, to know where the path closes.
  prepare_legs(a);
  // The object starts on its first leg, from waypoint 0.
  a.time_left = a.travel[0];
  ++level.ani_object_count;
}

// ---------------------------------------------------------------- the passes

void handle_line(const char* line) {
  switch (line[0]) {
    case ']': super_line(line); break;
    case '@': setting_line(line); break;
    case '#':
    case '$':
    case '^': bitmap_line(line); break;
    case '>':
    case '<': animation_line(line); break;
    case '%': tile_line(line); break;
    case '&': sprite_line(line); break;
    case '*': moving_cell_line(line); break;
    case '+': animated_object_line(line); break;
    // Lines that begin with another character are ignored.
    default: break;
  }
}

// The first pass counts floors and walls, because the atlas is allocated before the bitmaps are
// read. Lines made from ']' need no counting, as they are '^' and '<' lines and take no atlas
// slot.
void count_bitmap_lines() {
  ld.floors = 0;
  ld.walls = 0;
  while (!read_def_line(ld.file, ld.line)) {
    if (ld.line[0] == '#') ++ld.floors;
    if (ld.line[0] == '$') ++ld.walls;
  }
}

void read_definitions() {
  while (!read_def_line(ld.file, ld.line)) {
    // Tested ahead of each line, so the atlas exists by the time the line after the third size is
    // handled. That line may already be a bitmap.
    if (ld.got_d && ld.got_e && ld.got_f && !ld.atlas) allocate_atlas();
    handle_line(ld.line);
    // The expansion finishes before the next line of the file is read, as both use the same
    // buffer. Made lines are '^' or '<' lines and cannot start another expansion.
    while (ld.steps > 0) {
      next_super_line();
      handle_line(ld.line);
    }
  }
}

// Moving cells drive cells of the world, which exists only now.
void check_moving_cells() {
  for (int32_t i = 0; i < level.mov_cell_count; ++i) {
    const mov_cell& m = level.mov_cell_index[i];
    if (m.row >= settings.world_rows || m.column >= settings.world_columns) {
      // Called directly, since the definition file has been closed by this point.
      engine_fatal(0, "A moving cell is outside the world -> z:%d x:%d", m.row, m.column);
    }
  }
}

void clamp_lights() {
  const int32_t cells = settings.world_rows * settings.world_columns;
  for (int32_t i = 0; i < cells; ++i) {
    // The two values are corrected differently: 16 becomes 0 in light_a but 15 in light_b.
    if (level.world[i].light_a > 15) level.world[i].light_a = 0;
    if (level.world[i].light_b > 15) level.world[i].light_b = 15;
  }
}

// Gives each animated object a map object standing at its first waypoint.
void make_animated_objects() {
  for (int32_t i = 0; i < level.ani_object_count; ++i) {
    ani_object& a = level.Ani_Objects_Index[i];
    // Object 999 belongs to the screen sprites.
    if (level.object_count + 1 >= SCREEN_SPRITE_OBJECT)
      engine_fatal(0, "I cant create more objects\n\n");
    // Raised before use, because objects are numbered from 1, as the loops over them in Load_Level
    // expect.
    map_object& o = level.objects[++level.object_count];
    o.sprite = a.sprite;
    o.x = a.x[0];
    o.y = a.y[0];
    o.z = a.z[0];
    o.mirror_x = 0;
    o.mirror_y = 0;
    o.light_a = LIGHT_FULL_A;
    o.light_b = LIGHT_FULL_B;
    // From here on the field holds the number of the map object, not of the sprite. The sprite was
    // copied into the object above, so this must stay last, and the function must run once per
    // load.
    a.sprite = static_cast<int16_t>(level.object_count);
  }
}

}  // namespace

// Loads a level and returns 0, or returns 1 with an empty world when the definition file cannot be
// opened. Errors inside the file end the process instead of returning.
uint8_t Load_Level(const char* definition_file, const char* map_file, uint8_t make_animated_objects_flag) {
  ld = {};
  ld.line = static_cast<char*>(alloc_tagged(DEF_LINE_BUFFER, "buffer in load level"));
  if (!ld.line) engine_fatal(0, "Not enough memory for 'buffer' in Load_Level()");
  if (!open_def_file(definition_file, ld.file)) return load_failed();
  allocate_tables();

  count_bitmap_lines();
  // Closed and opened again so that the second pass starts from the first line with the bitmap
  // counts known.
  close_def_file(ld.file);
  if (!open_def_file(definition_file, ld.file)) return load_failed();
  read_definitions();
  close_def_file(ld.file);

  // Waits for the whole definition file, since the settings for columns, rows and cell size may
  // stand on any line of it.
  allocate_world();
  check_moving_cells();
  reset_level_state();
  read_map(map_file);
  clamp_lights();
  // Runs after the map is read, so the new objects are numbered on from the count held then, and
  // before the two steps below, so that these cover them too.
  if (make_animated_objects_flag) make_animated_objects();
  for (int32_t n = 1; n <= level.object_count; ++n) set_object_sprite(n);
  relink_objects(1);
  free_checked(ld.line);
  // Also drops the pointer to the buffer just freed.
  ld = {};
  return 0;
}

// Forgets the line buffer without freeing it; after a finished load there is none left.
void loader_reset_state() { ld = {}; }
