// The element builders: each map object's kind selects the record it makes
// and the level section that gives its properties.
#include <cstdio>
#include <cstring>

#include "engine/level.h"
#include "engine/objects.h"
#include "engine/world.h"
#include "game/internal/table_read.h"
#include "game/table.h"

namespace {

constexpr int KIND_TABLE_FIRST = KIND_DROPHOLE;
// Covers kinds 10 to 230 with both ends: 230 - 10 + 1 = 221. A kind range added beyond 230 needs a
// larger size, or the table below fails to compile.
constexpr int KIND_TABLE_SIZE = 221;

struct element_place {
  float x, y, z;
};

element_place place_of(int object) {
  const map_object& o = level.objects[object];
  return {static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(o.z)};
}

// False, after the kind's box, when its table is full.
bool has_room(int32_t count, int limit, const char* message) {
  if (count < limit) return true;
  level_box(message, "Load Error");
  return false;
}

void section_name(char* out, size_t size, const char* format, int number) {
  std::snprintf(out, size, format, number);
}

int16_t animation_named(const char* name) { return static_cast<int16_t>(find_sprite_animation(name)); }

// The kind picks the level section and the order in the map picks the record: kind 10 reads
// Drophole_01 and kind 19 Drophole_10. Two objects of one kind thus get two records with the same
// properties. The other numbered kinds work the same way, each with its own offset.
void build_drophole(int object, int kind) {
  if (!has_room(table.drophole_count, MAX_DROPHOLES, "MAX_DROPHOLES exceeded")) return;
  drophole_rec& r = table.dropholes[table.drophole_count++];
  char s[24];
  section_name(s, sizeof s, "Drophole_%02d", kind - 9);
  r.object = object;
  r.sound = level_sound(s, "Snd");
  // The float getter writes only when the key exists, so the slot's present value acts as the
  // default. The integer and text keys have no such fallback.
  level_float(s, "Radius", &r.Radius);
  r.Delay = level_int(s, "Delay");
  level_float(s, "Dx", &r.Dx);
  level_float(s, "Dy", &r.Dy);
  level_text(s, "LCD", r.LCD, LCD_SIZE);
  r.Points = level_int(s, "Points");
  element_place p = place_of(object);
  r.x = p.x, r.y = p.y, r.z = p.z;
}

void build_pop(int object, int kind) {
  if (!has_room(table.pop_count, MAX_POPS, "MAX_POPS exceeded")) return;
  pop_rec& r = table.pops[table.pop_count++];
  char s[24];
  section_name(s, sizeof s, "Pop_%02d", kind - 19);
  r.object = static_cast<int16_t>(object);
  level_float(s, "Radius", &r.Radius);
  level_float(s, "Strength", &r.Strength);
  r.sound = level_sound(s, "Snd");
  level_text(s, "LCD", r.LCD, LCD_SIZE);
  r.Points = level_int(s, "Points");
  // The section name doubles as the animation's name, so Pop_01 in the level file needs an
  // animation called Pop_01. A missing one only raises a box, and the pop stays in the table with
  // a negative index.
  r.animation = animation_named(s);
  if (r.animation < 0) level_box("Pop animation name not found", "Load Error");
  element_place p = place_of(object);
  r.x = p.x, r.y = p.y, r.z = p.z;
}

void build_rail(int object, int kind) {
  if (!has_room(table.rail_count, MAX_RAILS, "MAX_RAILS exceeded")) return;
  rail_rec& r = table.rails[table.rail_count++];
  char s[24];
  section_name(s, sizeof s, "Rail_%02d", kind - 29);
  r.object = object;
  // Without a key of its own the line is read from Line_01, the name made from index 1. The object
  // must be in the map already, because its place and size turn the points into world units.
  line_def_read(s, object, &r.line, 1, table.level_file, nullptr);
  element_place p = place_of(object);
  r.x = p.x, r.y = p.y, r.z = p.z;
}

void build_bumper(int object, int kind) {
  if (!has_room(table.bumper_count, MAX_BUMPERS, "MAX_BUMPERS exceeded")) return;
  bumper_rec& r = table.bumpers[table.bumper_count++];
  char s[24];
  section_name(s, sizeof s, "Bumper_%02d", kind - 39);
  r.object = static_cast<int16_t>(object);
  r.sound = level_sound(s, "Snd");
  level_text(s, "LCD", r.LCD, LCD_SIZE);
  r.Points = level_int(s, "Points");
  r.HotLine = level_int(s, "HotLine");
  level_float(s, "Dx", &r.Dx);
  level_float(s, "Dy", &r.Dy);
  line_def_read(s, object, &r.line, 1, table.level_file, nullptr);
  r.animation = animation_named(s);
  element_place p = place_of(object);
  r.x = p.x, r.y = p.y, r.z = p.z;
}

void build_barrier(int object, int kind) {
  if (!has_room(table.barrier_count, MAX_BARRIERS, "MAX_BARRIERS exceeded")) return;
  barrier_rec& r = table.barriers[table.barrier_count++];
  char s[24];
  section_name(s, sizeof s, "Barrier_%02d", kind - 49);
  r.object = static_cast<int16_t>(object);
  r.sound = level_sound(s, "Snd");
  level_text(s, "LCD", r.LCD, LCD_SIZE);
  level_text(s, "LCD_Destroyed", r.LCD_Destroyed, LCD_SIZE);
  r.Points = level_int(s, "Points");
  r.HitCount = level_int(s, "HitCount");
  line_def_read(s, object, &r.line, 1, table.level_file, nullptr);
  // The count of hits starts at 1, not at the 0 a cleared record holds.
  r.hits = 1;
  r.standing = 1;
  element_place p = place_of(object);
  r.x = p.x, r.y = p.y, r.z = p.z;
}

void build_spinner(int object, int kind) {
  if (!has_room(table.spinner_count, MAX_SPINNERS, "MAX_SPINNERS exceeded")) return;
  spinner_rec& r = table.spinners[table.spinner_count++];
  char s[24], name[32];
  section_name(s, sizeof s, "Spinner_%02d", kind - 69);
  r.object = static_cast<int16_t>(object);
  r.sound = level_sound(s, "Snd");
  level_text(s, "LCD", r.LCD, LCD_SIZE);
  r.Points = level_int(s, "Points");
  line_def_read(s, object, &r.line, 1, table.level_file, nullptr);
  // The index is not used here because the key is given by name; the pass line above comes from
  // Line_01.
  line_def_read(s, object, &r.LeftLine, 0, table.level_file, "LeftLine");
  line_def_read(s, object, &r.RightLine, 0, table.level_file, "RightLine");
  // A spinner has two animations, so its section name gets a suffix: Spinner_01_Up and
  // Spinner_01_Down.
  std::snprintf(name, sizeof name, "%s_Up", s);
  r.up_animation = animation_named(name);
  std::snprintf(name, sizeof name, "%s_Down", s);
  r.down_animation = animation_named(name);
  r.busy = 0;
  element_place p = place_of(object);
  r.x = p.x, r.y = p.y, r.z = p.z;
}

// Must run before the other target keys, since the type decides whether the grab keys are read and
// the role decides which message keys are. An unknown word raises a box and leaves the field at
// the 0 of a cleared record, which matches no type or role.
void target_type(target_rec& r, const char* s) {
  char v[LCD_SIZE];
  level_text(s, "Type", v, sizeof v);
  if (std::strcmp(v, "SIMPLE") == 0) r.type = TARGET_SIMPLE;
  else if (std::strcmp(v, "GRAB") == 0) r.type = TARGET_GRAB;
  else level_box("Invalid target type", "Level design error");
  level_text(s, "Direction", v, sizeof v);
  if (std::strcmp(v, "SEND") == 0) r.role = TARGET_SEND;
  else if (std::strcmp(v, "RECEIVE") == 0) r.role = TARGET_RECEIVE;
  else level_box("Invalid target direction", "Level design error");
}

void target_grab_keys(target_rec& r, const char* s, int object) {
  r.Delay = level_int(s, "Delay");
  level_float(s, "Dx", &r.Dx);
  level_float(s, "Dy", &r.Dy);
  char v[LCD_SIZE];
  level_text(s, "HotRect", v, sizeof v);
  int16_t rect[4];
  // HotRect holds left, top, width and depth in the object's pixels. The text 10,20,30,5 gives the
  // corners (10,20) and (40,25). Both corners are worked out in pixels first, because the
  // conversion overwrites its arguments with world units.
  parse_short4(v, rect);
  r.HotRect_x1 = rect[0];
  r.HotRect_z1 = rect[1];
  r.HotRect_x2 = static_cast<float>(rect[0] + rect[2]);
  r.HotRect_z2 = static_cast<float>(rect[1] + rect[3]);
  obj_point_to_world(object, &r.HotRect_x1, &r.HotRect_z1);
  obj_point_to_world(object, &r.HotRect_x2, &r.HotRect_z2);
}

// States count from 0 in the record and from 1 in the file, so n = 0 reads Points_01, LCD_01 and
// Snd_01. The message number shares one field for both roles: a sender reads it from Msg_01, any
// other target from Trigger_01.
void target_state_keys(target_rec& r, const char* s, int n) {
  char key[24], file[LCD_SIZE];
  const char* msg_key = r.role == TARGET_SEND ? "Msg_%02d" : "Trigger_%02d";
  std::snprintf(key, sizeof key, "Points_%02d", n + 1);
  r.Points[n] = level_int(s, key);
  std::snprintf(key, sizeof key, msg_key, n + 1);
  r.state_msg[n] = level_int(s, key);
  std::snprintf(key, sizeof key, "LCD_%02d", n + 1);
  level_text(s, key, r.LCD[n], LCD_SIZE);
  std::snprintf(key, sizeof key, "Snd_%02d", n + 1);
  level_text(s, key, file, sizeof file);
  // The name is read first only to see whether there is one. Without it the state keeps the null
  // sound of the cleared record, and the target still works with its other keys. The sound is the
  // last step, so a key added after this test would be skipped for silent states.
  if (file[0] == '\0') {
    level_box("warning, no sound for target", s);
    return;
  }
  r.sound[n] = level_sound(s, key);
}

void build_target(int object, int kind) {
  if (!has_room(table.target_count, MAX_TARGETS, "MAX_TARGETS exceeded")) return;
  target_rec& r = table.targets[table.target_count++];
  char s[24];
  section_name(s, sizeof s, "Target_%02d", kind - 149);
  r.object = static_cast<int16_t>(object);
  target_type(r, s);
  r.AnimLoop = level_int(s, "AnimLoop");
  r.Cycle = level_int(s, "Cycle");
  r.NoStates = level_int(s, "NoStates");
  // The limit keeps the loop below inside the first MAX_STATES entries, so the entry after the
  // last state stays cleared. With 3 states, entries 0 to 2 are filled and entry 3 is the empty
  // one for a spent target.
  r.NoStates = r.NoStates < 0 ? 0 : r.NoStates > MAX_STATES ? MAX_STATES : r.NoStates;
  if (r.type == TARGET_GRAB) target_grab_keys(r, s, object);
  r.Msg = level_int(s, "Msg");
  for (int n = 0; n < r.NoStates; ++n) target_state_keys(r, s, n);
  char v[LCD_SIZE];
  level_text(s, "StateType", v, sizeof v);
  if (std::strcmp(v, "CYCLE") == 0) r.state_type = STATE_CYCLE;
  else if (std::strcmp(v, "PINGPONG") == 0) r.state_type = STATE_PINGPONG_TARGET;
  else level_box("Unknown Target state type", "Level design error");
  line_def_read(s, object, &r.line, 1, table.level_file, nullptr);
  r.animation = animation_named(s);
  element_place p = place_of(object);
  r.x = p.x, r.y = p.y, r.z = p.z;
  r.state = 0;
  r.direction = 1;
  r.activations = 0;
  r.busy = 0;
  r.busy_until = 0;
}

// Both sides share this builder, which gets the record array and its count from the caller. The
// frame count is checked before a slot is taken, so a refused flipper leaves no half-filled
// record. A full side refuses without a box.
void build_flipper(flipper_rec* side, int32_t& count, const char* s, int object) {
  if (count >= MAX_FLIPPERS) return;
  int32_t frames = level_int(s, "NoFrames");
  // A flipper needs at least its resting frame.
  if (frames < 1) {
    level_box("NoFrames missing for flipper", "Level design error");
    return;
  }
  flipper_rec& r = side[count++];
  r.object = static_cast<int16_t>(object);
  r.sound = level_sound(s, "Snd");
  r.NoFrames = frames > MAX_FRAMES ? MAX_FRAMES : frames;
  // Each frame has its own outline, frame 0 from Line_01 up to frame 14 from Line_15. Frames
  // beyond MAX_FRAMES are dropped, as the record has no room for their outlines.
  for (int f = 0; f < r.NoFrames; ++f)
    line_def_read(s, object, &r.outline[f], f + 1, table.level_file, nullptr);
  r.animation = animation_named(s);
  asign_animation_to_object(object, r.animation, -1, 0);
  r.state = FLIPPER_REST;
  r.frame = 0;
}

// The kind goes unused, but the builder table needs this signature. Kinds 190 to 199 all read the
// one section Right_Flipper.
void build_right_flipper(int object, int) {
  build_flipper(table.right_flippers, table.right_flipper_count, "Right_Flipper", object);
}

void build_left_flipper(int object, int) {
  build_flipper(table.left_flippers, table.left_flipper_count, "Left_Flipper", object);
}

void build_teleporter(int object, int kind) {
  if (!has_room(table.teleporter_count, MAX_TELEPORTERS, "MAX_TELEPORTERS exceeded")) return;
  teleporter_rec& r = table.teleporters[table.teleporter_count++];
  char s[24];
  section_name(s, sizeof s, "Teleporter_%02d", kind - 209);
  r.entry_object = object;
  r.sound = level_sound(s, "Snd");
  level_text(s, "LCD", r.LCD, LCD_SIZE);
  r.Points = level_int(s, "Points");
  r.Msg = level_int(s, "Msg");
  r.Delay = level_int(s, "Delay");
  element_place p = place_of(object);
  r.entry_x = p.x, r.entry_y = p.y, r.entry_z = p.z;
  r.release_tick = 0;
  r.busy = 0;
}

// The slot comes from the kind, not from a count: 220 writes slot 0 and 229 slot 9, so the range
// itself keeps it inside the array. Only the exit fields are written and the entry's builder
// leaves them alone, so the two objects may come in either order in the map.
void build_teleporter_exit(int object, int kind) {
  teleporter_rec& r = table.teleporters[kind - KIND_TELEPORTER_EXIT];
  r.exit_object = object;
  element_place p = place_of(object);
  r.exit_x = p.x, r.exit_y = p.y, r.exit_z = p.z;
}

// This kind is a single number, so all such objects read the same section, Anim_01, and differ
// only in object and place.
void build_anim(int object, int) {
  if (!has_room(table.anim_count, MAX_ANIMS, "MAX_ANIMS exceeded")) return;
  anim_rec& r = table.anims[table.anim_count++];
  r.object = object;
  r.Loop = level_int("Anim_01", "Loop");
  r.Trigger = level_int("Anim_01", "Trigger");
  r.animation = animation_named("Anim_01");
  element_place p = place_of(object);
  r.x = p.x, r.y = p.y, r.z = p.z;
}

using element_builder = void (*)(int object, int kind);

// Both ends of a range belong to it. Ranges must not overlap, or the later one would replace the
// earlier builder.
struct kind_range {
  int first, last;
  element_builder build;
};

// A range's width sets how many sections a kind can name: ten for most kinds, forty for targets,
// matching MAX_TARGETS. Kinds in the gaps, such as 60 to 69, get no builder.
constexpr kind_range kind_ranges[] = {
    {KIND_DROPHOLE, KIND_DROPHOLE + 9, build_drophole},
    {KIND_POP, KIND_POP + 9, build_pop},
    {KIND_RAIL, KIND_RAIL + 9, build_rail},
    {KIND_BUMPER, KIND_BUMPER + 9, build_bumper},
    {KIND_BARRIER, KIND_BARRIER + 9, build_barrier},
    {KIND_SPINNER, KIND_SPINNER + 9, build_spinner},
    {KIND_TARGET, KIND_TARGET + 39, build_target},
    {KIND_RIGHT_FLIPPER, KIND_RIGHT_FLIPPER + 9, build_right_flipper},
    {KIND_LEFT_FLIPPER, KIND_LEFT_FLIPPER + 9, build_left_flipper},
    {KIND_TELEPORTER, KIND_TELEPORTER + 9, build_teleporter},
    {KIND_TELEPORTER_EXIT, KIND_TELEPORTER_EXIT + 9, build_teleporter_exit},
    {KIND_ANIM, KIND_ANIM, build_anim},
};

struct kind_table {
  element_builder entry[KIND_TABLE_SIZE];
};

// Spreads the ranges into one entry per kind while compiling, so the build looks each object up
// directly. Empty braces make the entries null first, which marks a kind without a builder.
constexpr kind_table make_kind_table() {
  kind_table t{};
  for (const kind_range& r : kind_ranges)
    for (int k = r.first; k <= r.last; ++k) t.entry[k - KIND_TABLE_FIRST] = r.build;
  return t;
}

constexpr kind_table kinds = make_kind_table();

}  // namespace

// Walks the engine's objects, which are numbered from 1, and hands each to its kind's builder. The
// records and counts must be cleared before, since the builders append to them.
void table_build_elements() {
  for (int o = 1; o <= level.object_count && o < OBJECT_TABLE_SIZE; ++o) {
    // The cast lets one comparison reject both sides: sprite 1 gives -9, which wraps to 65527 and
    // fails the size test like a sprite above 230. That test must stay ahead of the lookup.
    uint16_t index = static_cast<uint16_t>(level.objects[o].sprite - KIND_TABLE_FIRST);
    if (index >= KIND_TABLE_SIZE || !kinds.entry[index]) continue;
    kinds.entry[index](o, level.objects[o].sprite);
  }
}
