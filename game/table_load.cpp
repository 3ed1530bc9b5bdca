// Loading and releasing a table: the engine's level, the level file's
// table-wide keys, lights, delays and trigger lists, the elements and the
// ten balls.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "core/ko_ini.h"
#include "display/rects.h"
#include "engine/engine_error.h"
#include "engine/level.h"
#include "engine/map.h"
#include "engine/objects.h"
#include "engine/render.h"
#include "engine/transp.h"
#include "engine/view.h"
#include "engine/world.h"
#include "game/game_rules.h"
#include "game/internal/private_state.h"
#include "game/internal/table_read.h"
#include "game/table.h"
#include "game/table_view.h"
#include "platform/plat.h"

namespace {

constexpr uint32_t PLUNGER_LOCK_MS = 500;
constexpr int16_t BALL_SPRITE = 1;
constexpr double BALL_PARKED = 10000.0;
constexpr float FLIPPER_KICK = -4.4f;
constexpr int FLIPPER_KICK_FRAMES = 6;

// The view's rectangles are registered on the first load of the run.
struct loader_state {
  bool view_rects_registered = false;
};
loader_state loader;

// Records are emptied for a new table, except the floats that level keys
// fill: a key missing from the new file keeps the value the slot held.
template <typename R, typename... F>
void clear_keeping(R& r, F R::*... fields) {
  // The tuple holds copies, so they outlive the wipe; tie then makes references to the same fields
  // and writes the copies back. The fields must be named in one order on both sides, which the
  // shared pack ensures.
  auto kept = std::make_tuple((r.*fields)...);
  r = R{};
  std::tie((r.*fields)...) = kept;
}

// Must run before the lights, delays and elements are read, or it would erase them. It also drops
// the sound pointers without releasing them, so the former table has to be unloaded first.
void records_clear() {
  for (drophole_rec& r : table.dropholes)
    clear_keeping(r, &drophole_rec::Radius, &drophole_rec::Dx, &drophole_rec::Dy);
  for (pop_rec& r : table.pops) clear_keeping(r, &pop_rec::Radius, &pop_rec::Strength);
  for (rail_rec& r : table.rails) r = rail_rec{};
  for (bumper_rec& r : table.bumpers) clear_keeping(r, &bumper_rec::Dx, &bumper_rec::Dy);
  for (barrier_rec& r : table.barriers) r = barrier_rec{};
  for (spinner_rec& r : table.spinners) r = spinner_rec{};
  for (target_rec& r : table.targets) clear_keeping(r, &target_rec::Dx, &target_rec::Dy);
  for (flipper_rec& r : table.right_flippers) r = flipper_rec{};
  for (flipper_rec& r : table.left_flippers) r = flipper_rec{};
  for (teleporter_rec& r : table.teleporters) r = teleporter_rec{};
  for (anim_rec& r : table.anims) r = anim_rec{};
  for (light_rec& r : table.lights) r = light_rec{};
  for (delay_rec& r : table.delays) r = delay_rec{};
  table.multiball_triggers = trigger_set{};
  table.extraball_triggers = trigger_set{};
  table.drophole_count = table.pop_count = table.rail_count = table.bumper_count = 0;
  table.barrier_count = table.spinner_count = table.target_count = 0;
  table.right_flipper_count = table.left_flipper_count = table.teleporter_count = 0;
  table.anim_count = table.light_count = table.delay_count = 0;
}

// The ball's borders step one unit inside a bound and test the drain 11
// units above the bottom one, in 32-bit integers, and compare the result with
// float positions. Bounds within a million units keep every such sum far
// from the integer limits and exact as a float; tables span a few hundred.
constexpr int32_t BORDER_LIMIT = 1000000;

int32_t read_border(const char* key) {
  return std::clamp(level_int("Borders", key), -BORDER_LIMIT, BORDER_LIMIT);
}

void read_borders() {
  table.Table_x_min = read_border("Table_x_min");
  table.Table_x_max = read_border("Table_x_max");
  table.Table_z_min = read_border("Table_z_min");
  table.Table_z_max = read_border("Table_z_max");
}

void read_sounds_and_texts() {
  table.LoseSnd = level_sound("Level", "LoseSnd");
  table.TiltSnd = level_sound("Level", "TiltSnd");
  table.LaunchSnd = level_sound("Level", "LaunchSnd");
  // The hit sound has a fixed file and no level key, so it is the same on each table.
  table.ball_hit_snd = game_hook().sound_create("snd\\ball_hit.wav");
  level_text("Level", "LoseLCD", table.LoseLCD, LCD_SIZE);
  level_text("Level", "TiltLCD", table.TiltLCD, LCD_SIZE);
  level_text("Level", "GameOverLCD", table.GameOverLCD, LCD_SIZE);
  level_text("Level", "StartLCD", table.StartLCD, LCD_SIZE);
}

// The tile of the light's cell; -1 when TileStart lies outside the world,
// and the light then changes no tile.
int16_t light_display_tile(int32_t cell) {
  // Cells count from 0 in one flat array, so a world of 10 rows and 20 columns accepts 0 to 199.
  if (!level.world || cell < 0 || cell >= settings.world_rows * settings.world_columns) return -1;
  return level.world[cell].tile;
}

void read_light(light_rec& l, const char* section) {
  l.TileStart = level_int(section, "TileStart");
  l.TileOn = level_int(section, "TileOn");
  l.NoStates = level_int(section, "NoStates");
  l.NoTriggers = level_triggers(section, l.trigger, MAX_TRIGGERS);
  char type[LCD_SIZE];
  level_text(section, "StateType", type, sizeof type);
  if (std::strcmp(type, "CYCLE") == 0) {
    l.state_type = STATE_CYCLE;
  } else if (std::strcmp(type, "PINGPONG") == 0) {
    l.state_type = STATE_PINGPONG_LIGHT;
  } else {
    level_box("Unknown Light state type", "Level design error");
  }
  // The tile is taken from the loaded world, so the engine's level must be in place before the
  // lights are read.
  l.display_tile = light_display_tile(l.TileStart);
  l.state = 0;
  l.direction = 1;
}

// Holds a count from the file to its array: -3 becomes 0, and 60 lights become 50.
int32_t limited(int32_t n, int32_t limit) { return n < 0 ? 0 : n > limit ? limit : n; }

void read_lights() {
  table.light_count = limited(level_int("Lights", "NoLights"), MAX_LIGHTS);
  for (int i = 0; i < table.light_count; ++i) {
    char section[24];
    // Sections count from 1 and records from 0, so the first light is Light_01.
    std::snprintf(section, sizeof section, "Light_%02d", i + 1);
    read_light(table.lights[i], section);
  }
}

void read_delays() {
  table.delay_count = limited(level_int("Delays", "NoDelays"), MAX_DELAYS);
  for (int i = 0; i < table.delay_count; ++i) {
    char section[24];
    std::snprintf(section, sizeof section, "Delay_%02d", i + 1);
    delay_rec& d = table.delays[i];
    d.Count = level_int(section, "Count");
    d.Msg = level_int(section, "Msg");
    d.NoTriggers = level_triggers(section, d.trigger, MAX_TRIGGERS);
    d.hits = 0;
  }
}

// Runs after the elements are built, because the records take their entry and exit positions from
// the map. Moved earlier, the teleporters would remember the hidden place instead. Objects count
// from 1, so an exit of 0 means that none was built.
void hide_teleporters() {
  for (int i = 0; i < table.teleporter_count; ++i) {
    move_object(static_cast<int16_t>(table.teleporters[i].entry_object), 0.0, -100.0, 0.0);
    if (table.teleporters[i].exit_object > 0)
      move_object(static_cast<int16_t>(table.teleporters[i].exit_object), 0.0, -100.0, 0.0);
  }
}

// Frames 0 to 5 get the kick and the later ones 0. All frames of the record are filled, whatever
// NoFrames says. It needs the final flipper counts and so follows the builders.
void set_kick_speeds(flipper_rec* side, int count) {
  for (int i = 0; i < count; ++i)
    for (int f = 0; f < MAX_FRAMES; ++f) side[i].kick_speed[f] = f < FLIPPER_KICK_FRAMES ? FLIPPER_KICK : 0.0f;
}

void make_balls() {
  // Taken out before the loop, because resetting slot 0 would lose it. A level without a Radius
  // key thus keeps the radius of the table before.
  float radius = table.balls[0].body.radius;
  level_float("Ball", "Radius", &radius);
  for (ball_slot& slot : table.balls) {
    slot = ball_slot{};
    slot.body.radius = radius;
    // Each slot gets its own engine object, parked far outside the table until the ball is used.
    slot.object = create_object(BALL_SPRITE, BALL_PARKED, BALL_PARKED, BALL_PARKED);
  }
  table.ball_roll_animation = static_cast<int16_t>(find_sprite_animation("anim_ball"));
}

void register_view_rects() {
  // Unloading a table leaves the flag set, so the next load does not register the same rectangles
  // again.
  if (loader.view_rects_registered) return;
  loader.view_rects_registered = true;
  ko_rect_register(&table_view.lcd_box);
  ko_rect_register(&table_view.score_box);
}

// Takes the pointer by reference and clears the caller's copy, so a second release of the same
// field does nothing.
void release_sound(KO_SOUND*& sound) {
  if (!sound) return;
  game_hook().sound_destroy(sound);
  sound = nullptr;
}

// Works for each record type with a single field named sound. Only the sounds and the count go;
// the other fields stay until the next load clears the records.
template <typename R>
void release_sounds(R* records, int32_t& count) {
  for (int i = 0; i < count; ++i) release_sound(records[i].sound);
  count = 0;
}

// A target has a sound per state, so it needs its own loop. All entries are visited, and the null
// ones are skipped.
void release_targets() {
  for (int i = 0; i < table.target_count; ++i)
    for (KO_SOUND*& s : table.targets[i].sound) release_sound(s);
  table.target_count = 0;
}

// The engine side of a table: level, transparency tables and renderer.
// Without its definition file the engine still makes empty tables; the table
// is refused, so they go at once rather than wait for a release that never
// comes (the next load would overwrite their pointers).
bool engine_table_load(int16_t view_max_x_size, int16_t view_max_y_size) {
  level_text("Level", "Level_def", table.level_def, NAME_SIZE);
  level_text("Level", "Level_map", table.level_map, NAME_SIZE);
  // Any result but 0 is a failure. Both file names have to be read from the level file before this
  // call.
  if (Load_Level(table.level_def, table.level_map, 1) != 0) {
    engine_error("Error opening the level file : %s", table.level_def);
    free_level();
    return false;
  }
  level_text("Level", "Music", table.level_music, NAME_SIZE);
  load_transparency_tables("data\\transp.tab");
  // This call takes the vertical size first, the reverse of this function's own parameters.
  set_view_size(view_max_y_size, view_max_x_size);
  init_3d_engine();
  table.table_cam = {150.0, 100.0, 430.0};
  view.fog_step = 1.0;
  view.shade_cells = 1;
  view.shade_sprites = 1;
  view.fog_rows = 50;
  view.horizon_shift = -50;
  return true;
}

}  // namespace

void table_load_reset_state() { loader = {}; }

// Loads in an order set by what each step reads: the engine's level first, then cleared records,
// then the level file's keys, then the elements from the map. A refused table returns early with
// table_loaded still false, so a later unload does nothing.
void table_load(const char* level_name, int16_t view_max_x_size, int16_t view_max_y_size) {
  if (table.table_loaded) table_unload();
  // The name is copied first because the getters used below read from this remembered file,
  // starting with the engine's own file names.
  std::snprintf(table.level_file, sizeof table.level_file, "%s", level_name);
  // A table whose engine level cannot be loaded is refused.
  if (!engine_table_load(view_max_x_size, view_max_y_size)) return;
  read_borders();
  records_clear();
  read_sounds_and_texts();
  read_lights();
  trigger_set& multiball = table.multiball_triggers;
  trigger_set& extraball = table.extraball_triggers;
  multiball.NoTriggers = level_triggers("Multiball", multiball.trigger, MAX_TRIGGERS);
  extraball.NoTriggers = level_triggers("Extraball", extraball.trigger, MAX_TRIGGERS);
  read_delays();
  table_build_elements();
  hide_teleporters();
  set_kick_speeds(table.right_flippers, table.right_flipper_count);
  set_kick_speeds(table.left_flippers, table.left_flipper_count);
  register_view_rects();
  game_hook().bindings_set();
  make_balls();
  table.table_loaded = true;
  // In attract mode the music goes on and no game is started, but the plunger lock and the score
  // reset below still apply.
  if (!game_hook().attract_active()) {
    game_hook().music_stop();
    game_hook().music_play(table.level_music);
    game_new();
  }
  play.plunger_locked = 1;
  // The plunger stays locked for half a second from the end of the load, not from its start.
  play.plunger_lock_end = plat::tick_ms() + PLUNGER_LOCK_MS;
  rules.shown_score = 0;
  rules.score = 0;
  game_hook().credits_load();
}

// The flag makes a second call harmless and lets table_load call this before a new table. Sounds
// go first, then the engine's parts in the reverse of the order in which they were loaded:
// renderer, transparency tables, level.
void table_unload() {
  if (!table.table_loaded) return;
  table.table_loaded = false;
  release_sound(table.ball_hit_snd);
  release_sound(table.TiltSnd);
  release_sound(table.LoseSnd);
  release_sound(table.LaunchSnd);
  release_sounds(table.pops, table.pop_count);
  release_sounds(table.dropholes, table.drophole_count);
  // Rails hold no sound, so dropping the count is enough; the same goes for the lights below.
  table.rail_count = 0;
  release_sounds(table.barriers, table.barrier_count);
  release_sounds(table.bumpers, table.bumper_count);
  release_sounds(table.right_flippers, table.right_flipper_count);
  release_sounds(table.left_flippers, table.left_flipper_count);
  release_targets();
  table.light_count = 0;
  release_sounds(table.teleporters, table.teleporter_count);
  release_sounds(table.spinners, table.spinner_count);
  game_hook().credits_free();
  deinit_3d_engine();
  free_transparency_tables();
  free_level();
}

// Turns a point in the pixels of the object's bitmap into world units, in place, so it must be
// applied just once to a point. Pixel x counts from the object's left edge and pixel z from its
// top edge, while the object's own x is its middle and its z the bottom.
void obj_point_to_world(int object, float* x, float* z) {
  const map_object& o = level.objects[object];
  // Without a bitmap that has a size, the object's pixels are world units.
  double sx = 1.0, sz = 1.0;
  if (o.bitmap >= 0 && o.bitmap < level.sprite_bitmap_count &&
      level.sprite_bitmaps[o.bitmap].width > 0 && level.sprite_bitmaps[o.bitmap].height > 0) {
    // The scale is world size over bitmap size. An object 64 wide at x = 100 with a 32-pixel
    // bitmap scales by 2, so pixel 10 lands at 100 - 32 + 20 = 88. The size test above also keeps
    // this from dividing by zero.
    sx = static_cast<double>(o.width) / level.sprite_bitmaps[o.bitmap].width;
    sz = static_cast<double>(o.height) / level.sprite_bitmaps[o.bitmap].height;
  }
  *x = static_cast<float>(o.x - o.width / 2.0 + *x * sx);
  *z = static_cast<float>(o.z - o.height + *z * sz);
}

namespace {

// A decimal number as the text-to-integer conversion reads it, held to the
// 32-bit range.
int32_t read_int(const char* p) {
  // Reading stops at the first character that is not part of the number, so the rest of a list is
  // ignored and an empty field gives 0. The wide type leaves room for the limit: 3000000000
  // becomes 2147483647.
  long long v = std::strtoll(p, nullptr, 10);
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Splits a list of comma-separated integers; numbers missing read 0.
int split_ints(const char* text, int32_t* out, int limit) {
  // The text 5,,7 with a limit of 4 fills 5, 0, 7, 0 and returns 3. Even an empty text counts as
  // one number, 0.
  int n = 0;
  const char* p = text;
  while (n < limit) {
    out[n++] = read_int(p);
    p = std::strchr(p, ',');
    if (!p) break;
    ++p;
  }
  for (int k = n; k < limit; ++k) out[k] = 0;
  return n;
}

}  // namespace

void parse_short4(const char* text, int16_t out[4]) {
  int32_t v[4];
  split_ints(text, v, 4);
  for (int k = 0; k < 4; ++k) out[k] = static_cast<int16_t>(v[k]);
}

// The value is the number of endpoints followed by their x and z pairs, so 3,0,0,10,0,10,20 makes
// two joined segments, (0,0) to (10,0) and (10,0) to (10,20), before they are moved to world
// units. A given key replaces the numbered one, and index is then unused.
void line_def_read(const char* section, int object, line_def* out, int index, const char* file,
                   const char* key) {
  char line_key[24];
  if (!key) {
    std::snprintf(line_key, sizeof line_key, "Line_%02d", index);
    key = line_key;
  }
  char value[80] = "";
  ko_io_get_string(section, key, value, sizeof value, file);
  // Room for the count and for x and z of 51 endpoints, one more than the segments: 1 + 2 * 51 =
  // 103.
  constexpr int MAX_NUMBERS = 1 + 2 * (LINE_MAX_SEGMENTS + 1);
  int32_t v[MAX_NUMBERS];
  split_ints(value, v, MAX_NUMBERS);
  // One endpoint gives 0 segments, and none wraps to 65535, so the test below catches both.
  // Unsigned arithmetic keeps the subtraction defined even for the lowest integer.
  uint16_t segments = static_cast<uint16_t>(static_cast<uint32_t>(v[0]) - 1u);
  if (segments < 1 || segments > LINE_MAX_SEGMENTS) {
    char text[160];
    std::snprintf(text, sizeof text, "wrong # of endpoints in Line: %s %s  count:%d", section, key,
                  segments);
    level_box(text, "Level design error");
    if (segments == 0) level_box("Warning, not enough endpoints", "Warning");
  }
  out->count = 0;
  // Tests the raw number, because a count of 0 has wrapped to 65535 by now and would otherwise be
  // cut to 50 segments. Such a line stays empty.
  if (v[0] < 2) return;
  out->count = segments > LINE_MAX_SEGMENTS ? LINE_MAX_SEGMENTS : segments;
  // Each inner endpoint is read twice, as the end of one segment and the start of the next. Both
  // copies come from the raw numbers, so each is converted once and they agree exactly.
  for (int j = 0; j < out->count; ++j) {
    line_seg& s = out->seg[j];
    s.x1 = static_cast<float>(v[1 + 2 * j]);
    s.z1 = static_cast<float>(v[2 + 2 * j]);
    s.x2 = static_cast<float>(v[3 + 2 * j]);
    s.z2 = static_cast<float>(v[4 + 2 * j]);
    obj_point_to_world(object, &s.x1, &s.z1);
    obj_point_to_world(object, &s.x2, &s.z2);
  }
}
