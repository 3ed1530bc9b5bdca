/*
 * Turns a parsed table description into pictures, a definition file, a map and one level file per
 * variant. write_table first gathers everything in one table_build: cells adds the wall, floor and
 * lamp tiles, elements adds sprites, map objects and level keys for the rest, and screen_sprites
 * adds the ball and plunger. Files are written after that, so a table that fails while being
 * gathered writes nothing. Outlines are converted to pixels relative to the billboard of their
 * object, which ties the pictures, the map objects and the generated keys together.
 */
#include "tools/mkdata/table_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/assets/bytes.h"
#include "tools/assets/def_text.h"
#include "tools/assets/engine_pcx.h"
#include "tools/assets/map_file.h"
#include "tools/mkdata/palette.h"
#include "tools/mkdata/table_art.h"

namespace mkdata {

namespace {

constexpr int MAX_VALUE = 79;  // characters of a level-file value the game reads
constexpr int WALL_TILE = 1;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads the digits after the last underscore: Pop_01 gives 1. Without an underscore npos + 1 wraps
// to 0 and the whole name is read.
int section_number(const std::string& section) { return std::atoi(section.c_str() + section.rfind('_') + 1); }

// The element kind of a section, as the map's sprite number.
int element_kind(const table_element& e) {
  // The section number picks the place in the kind's range: Pop_01 gives 19 + 1 = 20. Numbers have
  // to stay inside the range, since a Pop_11 would get 30, the number of rail 1.
  const int nn = section_number(e.section);
  if (e.kind == "drophole") return 9 + nn;
  if (e.kind == "pop") return 19 + nn;
  if (e.kind == "rail") return 29 + nn;
  if (e.kind == "bumper") return 39 + nn;
  if (e.kind == "spinner") return 69 + nn;
  if (e.kind == "target") return 149 + nn;
  if (e.kind == "teleporter") return 209 + nn;
  if (e.kind == "flipper") return e.style == "right" ? 190 : 200;
  return -1;
}

// Everything written for one table, gathered before the files go out.
struct table_build {
  const table_desc& t;
  std::string folder;  // tables\<name>\ .
  std::vector<std::pair<std::string, art_picture>> pictures;  // data name, picture
  assets::def_text floors, walls, sprite_lines, tiles, sprites;
  assets::map_description map;
  std::map<std::string, level_keys> generated;  // section -> keys the geometry gives
  std::string error;

  explicit table_build(const table_desc& desc) : t(desc), folder("tables\\" + desc.name + "\\") {}

  // Queues the picture and returns its path for the definition text; write_table writes the file.
  // The path is in lower case, so two names that differ only in case would share one file.
  std::string picture(const std::string& name, const art_picture& p) {
    const std::string file = folder + lower(name) + ".pcx";
    pictures.push_back({file, p});
    return file;
  }
};

// A line key: n, then the points in pixels of the object's sprite bitmap.
bool line_value(table_build& b, const std::string& section, const table_polyline& line, double ox, double oz,
                double width, double height, double px_per_unit, std::string& out) {
  // The object stands at the bottom centre of its bitmap, so adding half the width and the full
  // height measures a point from the top left corner. With width 26, height 30 and 3 pixels per
  // unit, the object's own place (ox, oz) becomes 39,90.
  out = std::to_string(line.size());
  for (const table_point& p : line) {
    const long px = std::lround((p.x - ox + width / 2) * px_per_unit);
    const long pz = std::lround((p.z - oz + height) * px_per_unit);
    out += "," + std::to_string(px) + "," + std::to_string(pz);
  }
  if (out.size() > MAX_VALUE) {
    b.error = section + ": an outline longer than " + std::to_string(MAX_VALUE) + " characters";
    return false;
  }
  return true;
}

void add_object(table_build& b, int kind, double x, double y, double z) {
  assets::map_object_record o;
  o.sprite = static_cast<int16_t>(kind);
  o.x = x;
  o.y = y;
  o.z = z;
  b.map.objects.push_back(o);
}

// An invisible element: a one-pixel sprite of one unit, so that outline
// pixels are table units from the object's corner.
bool hidden_element(table_build& b, const table_element& e, int kind) {
  // screen_sprites defines the NONE bitmap later; this works because write_table puts the bitmap
  // lines before the sprite lines.
  b.sprites.sprite(kind, "NONE", 1, 1, 0);
  if (e.kind == "teleporter") {
    add_object(b, kind, e.at.x, 0, e.at.z);
    // Exit 220 + i belongs to the teleporter of section number i + 1.
    b.sprites.sprite(kind + 10, "NONE", 1, 1, 0);
    add_object(b, kind + 10, e.exit.x, 0, e.exit.z);
    return true;
  }
  double minx = 1e9, minz = 1e9;
  for (const table_point& p : e.line) minx = std::min(minx, p.x), minz = std::min(minz, p.z);
  // The 0.5 and 1 cancel the width / 2 and height that line_value adds for a sprite of one unit. A
  // rail from 10,20 to 14,50 has its object at 10.5,21 and gets the value 2,0,0,4,30.
  add_object(b, kind, minx + 0.5, 0, minz + 1);
  std::string v;
  if (!line_value(b, e.section, e.line, minx + 0.5, minz + 1, 1, 1, 1, v)) return false;
  b.generated[e.section].push_back({"Line_01", v});
  return true;
}

// The frames of a visible element drawn as one animation (or one picture
// when there is a single frame) on a common billboard.
struct frames_out {
  art_billboard first;
};
frames_out sprite_frames(table_build& b, const std::string& name, const std::vector<art_model>& models,
                         double ox, double oz, int width, const std::vector<int>& delays) {
  // The first pass renders each model at its natural size just to find the lowest bottom and the
  // highest top. Bottoms at -2 and 0 with tops at 20 and 24 give lo = -2 and height = 26; the
  // second pass draws every frame into that span, so one billboard fits them all.
  double lo = 1e9, hi = -1e9;
  for (const art_model& m : models) {
    const art_billboard bb = art_render_model(m, ox, oz, width);
    lo = std::min(lo, bb.y);
    hi = std::max(hi, bb.y + bb.height);
  }
  const int height = static_cast<int>(hi - lo);
  frames_out out;
  std::vector<assets::def_text::frame> frames;
  for (size_t i = 0; i < models.size(); ++i) {
    const art_billboard bb = art_render_model(models[i], ox, oz, width, lo, height);
    if (i == 0) out.first = bb;
    // A single frame takes the plain name; several get name_0, name_1 and so on, and the animation
    // takes the plain name. Callers can refer to name in both cases.
    const std::string frame = models.size() == 1 ? name : name + "_" + std::to_string(i);
    b.sprite_lines.sprite_bitmap(frame, b.picture(frame, bb.picture));
    frames.push_back({frame, delays[std::min(i, delays.size() - 1)]});
  }
  if (models.size() > 1) b.sprite_lines.sprite_animation(name, frames);
  return out;
}

void visible_sprite(table_build& b, int kind, const std::string& bitmap, const art_billboard& bb) {
  b.sprites.sprite(kind, bitmap, bb.height, bb.width, 0);
  add_object(b, kind, bb.x, bb.y, bb.z);
}

int even_width(double half_extent) { return 2 * static_cast<int>(std::ceil(half_extent)); }

bool outline_key(table_build& b, const table_element& e, const std::string& key, const table_polyline& line,
                 const art_billboard& bb) {
  std::string v;
  if (!line_value(b, e.section, line, bb.x, bb.z, bb.width, bb.height, ART_SPRITE_SCALE, v)) return false;
  b.generated[e.section].push_back({key, v});
  return true;
}

table_polyline flipper_outline(const table_element& e, double angle) {
  // z grows down the table, so a positive angle lowers the tip; sign mirrors the right flipper.
  const double sign = e.style == "left" ? 1 : -1, a = angle * 3.14159265358979 / 180;
  const double dx = sign * std::cos(a), dz = std::sin(a);
  const double nx = sign * std::sin(a), nz = -std::cos(a);  // up the table
  const table_point p0 = e.at, p1{e.at.x + dx * e.length, e.at.z + dz * e.length};
  // Runs from the upper side of the pivot round the tip to the lower side, 5.5 units off the axis
  // at the pivot, 3 at the tip, with a nose 3 beyond it. A left flipper at 0,0 with length 32 and
  // angle 0 gives 0,-5.5, then 32,-3, then 35,0, then 32,3 and 0,5.5.
  return {{p0.x + nx * 5.5, p0.z + nz * 5.5},
          {p1.x + nx * 3, p1.z + nz * 3},
          {p1.x + dx * 3, p1.z + dz * 3},
          {p1.x - nx * 3, p1.z - nz * 3},
          {p0.x - nx * 5.5, p0.z - nz * 5.5}};
}

bool flipper(table_build& b, const table_element& e, int kind) {
  std::vector<art_model> models;
  std::vector<table_polyline> outlines;
  double minx = 1e9, maxx = -1e9, minz = 1e9, maxz = -1e9;
  for (int f = 0; f < e.frames; ++f) {
    // Both ends are included: rest 30, up -30 and 5 frames give 30, 15, 0, -15, -30. A single
    // frame stays at rest, which avoids dividing by 0.
    const double angle = e.frames > 1 ? e.rest + (e.up - e.rest) * f / (e.frames - 1) : e.rest;
    models.push_back(art_flipper_model(e, angle));
    outlines.push_back(flipper_outline(e, angle));
    for (const table_point& p : outlines.back())
      minx = std::min(minx, p.x), maxx = std::max(maxx, p.x), minz = std::min(minz, p.z), maxz = std::max(maxz, p.z);
  }
  // Centre and width come from the extent of all frames together, so the object keeps its place
  // while the flipper swings.
  const double ox = std::round((minx + maxx) / 2), oz = std::round((minz + maxz) / 2);
  const int width = even_width(std::max(maxx - minx, maxz - minz) / 2 + 6);
  const frames_out fo = sprite_frames(b, e.section, models, ox, oz, width, {10000});
  visible_sprite(b, kind, e.section, fo.first);
  b.generated[e.section].push_back({"NoFrames", std::to_string(e.frames)});
  // Line_01 belongs to frame 0 and so on, in the animation's order. The parser allows at most 15
  // frames, so two digits are enough.
  for (int f = 0; f < e.frames; ++f) {
    char key[12];
    std::snprintf(key, sizeof key, "Line_%02d", f + 1);
    if (!outline_key(b, e, key, outlines[size_t(f)], fo.first)) return false;
  }
  return true;
}

bool visible_element(table_build& b, const table_element& e, int kind) {
  // Pops and dropholes have no outline, so cx, cz and box mean nothing for them; their branches
  // use e.at and a fixed width.
  double minx = 1e9, maxx = -1e9, minz = 1e9, maxz = -1e9;
  for (const table_point& p : e.line)
    minx = std::min(minx, p.x), maxx = std::max(maxx, p.x), minz = std::min(minz, p.z), maxz = std::max(maxz, p.z);
  const double cx = std::round((minx + maxx) / 2), cz = std::round((minz + maxz) / 2);
  const int box = even_width(std::max(maxx - minx, maxz - minz) / 2 + 6);
  if (e.kind == "pop") {
    // The lit picture is frame 0 with the short delay and the unlit one follows with the long
    // delay; bumpers and targets keep this order.
    const frames_out fo = sprite_frames(b, e.section, {art_pop_model(e, true), art_pop_model(e, false)}, e.at.x,
                                        e.at.z, 26, {6, 30000});
    visible_sprite(b, kind, e.section, fo.first);
    return true;
  }
  if (e.kind == "drophole") {
    const frames_out fo = sprite_frames(b, e.section, {art_grave_model(e)}, e.at.x, e.at.z, 20, {1});
    visible_sprite(b, kind, e.section, fo.first);
    return true;
  }
  if (e.kind == "bumper") {
    const frames_out fo = sprite_frames(b, e.section, {art_bumper_model(e, true), art_bumper_model(e, false)}, cx,
                                        cz, box, {8, 30000});
    visible_sprite(b, kind, e.section, fo.first);
    b.generated[e.section].push_back({"HotLine", std::to_string(e.hot)});
    return outline_key(b, e, "Line_01", e.line, fo.first);
  }
  if (e.kind == "target") {
    // The picture stands 2 units beside the line's first point, to the right when x is below 132,
    // else to the left. The outline itself does not move: for a line at x = 20 the object is at
    // 22, and outline_key measures from there.
    const double ox = e.line.front().x < 132 ? e.line.front().x + 2 : e.line.front().x - 2;
    const frames_out fo = sprite_frames(b, e.section, {art_target_model(e, true), art_target_model(e, false)}, ox,
                                        cz, box, {10, 30000});
    visible_sprite(b, kind, e.section, fo.first);
    return outline_key(b, e, "Line_01", e.line, fo.first);
  }
  // The spinner: a still picture and the two turns.
  std::vector<art_model> turn;
  // Steps of 45 degrees from the still angle 0.35; f = 8 completes the turn and shows the still
  // pose again.
  for (int f = 1; f <= 8; ++f) turn.push_back(art_spinner_model(e, 0.35 + f * 3.14159265358979 / 4));
  const frames_out still = sprite_frames(b, e.section, {art_spinner_model(e, 0.35)}, cx, cz, 24, {1});
  std::vector<art_model> back(turn.rbegin(), turn.rend());
  // The turns are only defined as animations; the map object and the three outlines use the still
  // picture's billboard.
  sprite_frames(b, e.section + "_Up", turn, cx, cz, 24, {3});
  sprite_frames(b, e.section + "_Down", back, cx, cz, 24, {3});
  visible_sprite(b, kind, e.section, still.first);
  return outline_key(b, e, "Line_01", e.line, still.first) && outline_key(b, e, "LeftLine", e.left, still.first) &&
         outline_key(b, e, "RightLine", e.right, still.first);
}

bool elements(table_build& b) {
  for (const table_element& e : b.t.elements) {
    const int kind = element_kind(e);
    bool ok = true;
    if (e.kind == "lamp") {
      continue;  // painted into the floor tiles
    } else if (e.kind == "rail" || e.kind == "teleporter") {
      ok = hidden_element(b, e, kind);
    } else if (e.kind == "flipper") {
      ok = flipper(b, e, kind);
    } else {
      ok = visible_element(b, e, kind);
    }
    if (!ok) return false;
  }
  // A teleporter counts twice, for entry and exit. The comma sets the error first and then returns
  // false.
  if (b.map.objects.size() > 997) return b.error = "more than 997 objects", false;
  return true;
}

// Tile numbers: the wall, then one per floor cell, then two per lamp.
bool cells(table_build& b) {
  const table_desc& t = b.t;
  b.map.cell_size = t.cell;
  b.map.rows = static_cast<int16_t>(t.rows);
  b.map.columns = static_cast<int16_t>(t.columns);
  b.map.cells.assign(size_t(t.rows * t.columns), {});
  b.walls.wall("STONE", b.picture("stone", art_wall_texture(32, 64)));
  b.floors.floor("WALLTOP", b.picture("walltop", art_wall_top(ART_FLOOR_SIZE)));
  b.tiles.tile(WALL_TILE, "WALLTOP", "NULL", "STONE", "STONE", "STONE", "STONE");
  int next = WALL_TILE + 1;
  std::map<int, int> tile_of_cell;
  std::map<int, std::string> bitmap_of_cell;
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.columns; ++c) {
      const table_cell_kind& k = t.legend.at(t.grid[size_t(r)][size_t(c)]);
      assets::map_cell_record& cell = b.map.cells[size_t(r * t.columns + c)];
      if (k.look == "none") continue;
      for (int i = 0; i < 4; ++i) cell.up[i] = static_cast<int16_t>(k.height);
      for (int i = 0; i < 4; ++i) cell.down[i] = static_cast<int16_t>(k.look == "wall" ? 0 : -4);
      if (k.look == "wall") {
        cell.tile = WALL_TILE;
        cell.light_b = 12;
        continue;
      }
      const std::string name = "F" + std::to_string(r) + "_" + std::to_string(c);
      b.floors.floor(name, b.picture(name, art_floor_tile(t, r, c, -1)));
      b.tiles.tile(next, name, "NULL", "NULL", "NULL", "NULL", "NULL");
      // Kept by cell index for the lamps below. Walls are not entered, which is how a lamp on a
      // wall gets refused.
      tile_of_cell[r * t.columns + c] = next;
      bitmap_of_cell[r * t.columns + c] = name;
      cell.tile = static_cast<int16_t>(next++);
      cell.light_b = static_cast<uint8_t>(r < 3 || k.look == "lane" ? 13 : 15);
    }
  int lamp = 0;
  for (const table_element& e : t.elements) {
    if (e.kind != "lamp") continue;
    // A lamp's place is a cell, column in x and row in z, not table units. With 11 columns, a lamp
    // at 4 3 has index 3 * 11 + 4 = 37.
    const int r = static_cast<int>(e.at.z), c = static_cast<int>(e.at.x), index = r * t.columns + c;
    if (!tile_of_cell.count(index)) return b.error = e.section + " stands on no floor cell", false;
    const std::string on = "L" + std::to_string(lamp + 1) + "ON";
    b.floors.floor(on, b.picture(on, art_floor_tile(t, r, c, lamp)));
    b.tiles.tile(next, on, "NULL", "NULL", "NULL", "NULL", "NULL");
    // The unlit state gets the number right after the lit one and reuses the cell's plain floor
    // picture.
    b.tiles.tile(next + 1, bitmap_of_cell[index], "NULL", "NULL", "NULL", "NULL", "NULL");
    b.generated[e.section] = {{"TileStart", std::to_string(index)}, {"TileOn", std::to_string(next)}, {"NoStates", "2"}};
    next += 2;
    ++lamp;
  }
  // next is one past the last number used, so 201 means tiles 1 to 200 are taken and still passes.
  if (next > 201) return b.error = "more than 200 tiles", false;
  b.generated["Lights"].push_back({"NoLights", std::to_string(lamp)});
  return true;
}

// The ball, its icon and the plunger: screen sprites 1, 2, 7 and 8.
void screen_sprites(table_build& b) {
  std::vector<assets::def_text::frame> frames;
  for (int f = 0; f < 10; ++f) {
    const std::string name = "BALL_" + std::to_string(f);
    b.sprite_lines.sprite_bitmap(name, b.picture(name, art_ball(30, f)));
    frames.push_back({name, 10000});
  }
  b.sprite_lines.sprite_animation("ANIM_BALL", frames);
  b.sprite_lines.sprite_bitmap("HOUSING", b.picture("housing", art_plunger_housing()));
  b.sprite_lines.sprite_bitmap("PLUNGER", b.picture("plunger", art_plunger()));
  art_picture none{1, 1, {0}};
  b.sprite_lines.sprite_bitmap("NONE", b.picture("none", none));
  b.sprites.sprite(1, "BALL_0", 10, 10, 0);
  b.sprites.sprite(2, "BALL_0", 7, 7, 0);
  b.sprites.sprite(7, "HOUSING", 24, 12, 0, {149, 96});
  b.sprites.sprite(8, "PLUNGER", 16, 10, 0, {150, 88});
}

std::string level_text(const table_build& b, int variant) {
  std::vector<level_section> sections = table_level_text(b.t, variant);
  auto find = [&](const std::string& name) -> level_section& {
    for (level_section& s : sections)
      if (s.name == name) return s;
    // Adding a section may move the others in memory, so a reference from find holds only until
    // the next call; the code below finishes with each one first.
    sections.push_back({name, {}});
    return sections.back();
  };
  level_section& level = find("Level");
  level.keys.insert(level.keys.begin(), {{"Level_def", table_definition_file(b.t)}, {"Level_map", table_map_file(b.t)}});
  // Generated keys follow those written in the description. The map is sorted by name, so sections
  // the description lacks are appended in that order.
  for (const auto& [name, keys] : b.generated) {
    level_section& s = find(name);
    s.keys.insert(s.keys.end(), keys.begin(), keys.end());
  }
  std::string out = "; " + b.t.name + " " + std::to_string(variant) + ", written by mkdata\r\n";
  for (const level_section& s : sections) {
    out += "\r\n[" + s.name + "]\r\n";
    for (const auto& [k, v] : s.keys) out += k + "=" + v + "\r\n";
  }
  return out;
}

bool check_values(table_build& b, const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    // getline leaves the '\r' on the line, so the 2 stands for it and the '='. "HotLine=2" with
    // its '\r' has size 10 and eq 7, which gives a value length of 1. This also covers the
    // description's own values, which line_value does not see.
    if (eq != std::string::npos && line.size() - eq - 2 > MAX_VALUE)
      return b.error = "value longer than 79 characters: " + line, false;
  }
  return true;
}

}  // namespace

std::vector<std::string> table_level_files(const table_desc& t) {
  std::vector<std::string> out;
  for (int v = 1; v <= t.variants; ++v) out.push_back("level\\" + t.name + std::to_string(v) + ".txt");
  return out;
}

std::string table_definition_file(const table_desc& t) { return "tables\\" + t.name + "\\" + t.name + ".def"; }
std::string table_map_file(const table_desc& t) { return "tables\\" + t.name + "\\" + t.name + ".map"; }

bool write_table(const table_desc& t, std::string& error) {
  table_build b(t);
  if (!cells(b) || !elements(b)) return error = b.error, false;
  screen_sprites(b);
  assets::def_text d;
  d.raw("; " + t.name + ": the engine's definitions, written by mkdata");
  d.setting('a', t.columns).setting('b', t.rows).setting('c', t.cell);
  // 32 and 64 repeat the size of the STONE picture drawn in cells, so the two belong together when
  // one changes.
  d.setting('d', ART_FLOOR_SIZE).setting('e', 32).setting('f', 64).setting('i', 100);
  // This queues the background picture, so it has to come before the loop over b.pictures.
  d.background(b.picture("back", art_background(640, 400)), 150, 150);
  // Bitmaps come before the tiles and sprites that name them, whatever order they were gathered
  // in.
  d.text += b.floors.text + b.walls.text + b.sprite_lines.text + b.tiles.text + b.sprites.text;
  const std::vector<uint8_t> palette = game_palette();
  for (const auto& [name, p] : b.pictures) {
    assets::engine_pcx_picture pcx;
    pcx.width = p.width;
    pcx.height = p.height;
    pcx.pixels = p.pixels;
    pcx.palette = palette;
    if (!assets::write_file(name, assets::engine_pcx_bytes(pcx))) return error = "cannot write " + name, false;
  }
  if (!assets::write_file(table_definition_file(t), d.text) ||
      !assets::write_file(table_map_file(t), assets::map_bytes(b.map)))
    return error = "cannot write the engine files", false;
  const std::vector<std::string> levels = table_level_files(t);
  for (int v = 1; v <= t.variants; ++v) {
    const std::string text = level_text(b, v);
    // Checked per variant just before writing; on failure the files written so far stay on disk.
    if (!check_values(b, text)) return error = b.error, false;
    if (!assets::write_file(levels[size_t(v - 1)], text)) return error = "cannot write " + levels[size_t(v - 1)], false;
  }
  return true;
}

bool write_tables() {
  // Binary mode passes line ends through unchanged; the parser drops a '\r' itself.
  std::ifstream in(HAUNTHALL_DESCRIPTION, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  table_desc t;
  std::string error;
  if (!in || !table_desc_parse(text.str(), t, error) || !write_table(t, error)) {
    std::fprintf(stderr, "mkdata: %s: %s\n", HAUNTHALL_DESCRIPTION, error.c_str());
    return false;
  }
  return true;
}

}  // namespace mkdata
