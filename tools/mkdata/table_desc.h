// A table as its readable description in data\tables\ gives it: the world
// grid, the elements with their places and outlines in table units, and the
// level-file text of every variant (a value "a | b | c" gives one choice per
// variant; "-" leaves the key out of that variant).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace mkdata {

struct table_point {
  double x = 0, z = 0;
};
using table_polyline = std::vector<table_point>;

// One element line: kind, section and what follows it.
struct table_element {
  std::string kind;     // rail, target, bumper, pop, flipper, spinner, drophole, teleporter, lamp
  std::string section;  // the level-file section, e.g. "Pop_01"; "Left_Flipper" for flippers
  table_point at;       // place of the element (pop and hole centre, teleporter entry, lamp cell)
  table_point exit;     // teleporter exit
  table_polyline line;  // outline (rails, targets, bumpers, the spinner's pass line)
  table_polyline left, right;  // the spinner's side lines
  int hot = 0;                 // bumper: the kicking segment, from 1
  double length = 0, rest = 0, up = 0;  // flipper: length, resting and top angles (degrees)
  int frames = 0;
  std::string style;  // the look of a lamp or target
};

struct table_cell_kind {
  std::string look;  // floor, wall, apron, none
  int height = 0;
};

struct table_desc {
  std::string name;  // e.g. "haunt": level\haunt1.txt, tables\haunt\...
  int variants = 1;
  int columns = 0, rows = 0, cell = 24;
  std::vector<std::string> grid;  // rows strings of columns characters
  std::map<char, table_cell_kind> legend;
  std::vector<table_element> elements;
  std::vector<std::string> level_lines;  // the level text, variants unresolved
};

// Reads a description; false with the reason in `error` (line number first).
bool table_desc_parse(const std::string& text, table_desc& out, std::string& error);

// The level text of variant v (1-based) as section -> ordered keys.
using level_keys = std::vector<std::pair<std::string, std::string>>;
struct level_section {
  std::string name;
  level_keys keys;
};
std::vector<level_section> table_level_text(const table_desc& t, int variant);

}  // namespace mkdata
