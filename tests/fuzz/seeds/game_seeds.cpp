// Level files for the fixed table of the level target: one object of each
// kind (drophole, pop, rail, bumper, barrier, spinner, two targets, both
// flippers, teleporter entry and exit, animation). An input continues the
// [Level] section after the lines that name the definition and the map.
#include <algorithm>
#include <vector>

#include "tests/fuzz/seeds/seeds.h"

namespace {

// Builds level texts from lists of section, key and value, so that a case needs to state just what
// it changes. good_level gives the full list, changed lays a case's entries over a copy of it,
// text_of turns the result into text, and game_seeds passes that to seed. The order of a list
// matters: text_of opens a new header wherever the section differs from that of the entry before,
// so the entries of one section must lie together.
struct entry {
  std::string section, key, value;
};

// Every key the level loader reads, with workable values.
std::vector<entry> good_level() {
  // The [Level] entries must stay at the front, because text_of leaves out the header for them.
  // Counts have to agree with the numbered keys they announce: NoLights 2 goes with Light_01 and
  // Light_02, and NoFrames 2 with Line_01 and Line_02 of a flipper. A line value starts with its
  // number of points, followed by a pair for each, so "2,0,0,20,0" runs from (0,0) to (20,0), and
  // "3,0,0,10,0,10,10" has three points. The case line-counts-wrong breaks this rule.
  return {
      {"Level", "Music", "music\\f.s3m"},
      {"Level", "Snd", "snd"},
      {"Level", "LoseSnd", "lose.wav"},
      {"Level", "TiltSnd", "tilt.wav"},
      {"Level", "LaunchSnd", "launch.wav"},
      {"Level", "LoseLCD", "Ball lost"},
      {"Level", "TiltLCD", "Tilt"},
      {"Level", "GameOverLCD", "Game over"},
      {"Level", "StartLCD", "Good luck"},
      {"Borders", "Table_x_min", "10"},
      {"Borders", "Table_x_max", "300"},
      {"Borders", "Table_z_min", "5"},
      {"Borders", "Table_z_max", "400"},
      {"Ball", "Radius", "3.0"},
      {"Lights", "NoLights", "2"},
      {"Light_01", "TileStart", "5"},
      {"Light_01", "TileOn", "2"},
      {"Light_01", "NoStates", "2"},
      {"Light_01", "StateType", "CYCLE"},
      {"Light_01", "NoTriggers", "1"},
      {"Light_01", "Trigger_01", "3"},
      {"Light_02", "TileStart", "31"},
      {"Light_02", "TileOn", "1"},
      {"Light_02", "NoStates", "3"},
      {"Light_02", "StateType", "PINGPONG"},
      {"Light_02", "NoTriggers", "2"},
      {"Light_02", "Trigger_01", "1"},
      {"Light_02", "Trigger_02", "2"},
      {"Multiball", "NoTriggers", "1"},
      {"Multiball", "Trigger_01", "4"},
      {"Extraball", "NoTriggers", "1"},
      {"Extraball", "Trigger_01", "5"},
      {"Delays", "NoDelays", "1"},
      {"Delay_01", "Count", "2"},
      {"Delay_01", "Msg", "6"},
      {"Delay_01", "NoTriggers", "2"},
      {"Delay_01", "Trigger_01", "1"},
      {"Delay_01", "Trigger_02", "2"},
      {"Drophole_01", "Snd", "hole.wav"},
      {"Drophole_01", "Radius", "6"},
      {"Drophole_01", "Delay", "300"},
      {"Drophole_01", "Dx", "0.5"},
      {"Drophole_01", "Dy", "-2"},
      {"Drophole_01", "LCD", "Hole"},
      {"Drophole_01", "Points", "500"},
      {"Pop_01", "Radius", "8"},
      {"Pop_01", "Strength", "4"},
      {"Pop_01", "Snd", "pop.wav"},
      {"Pop_01", "LCD", "Pop"},
      {"Pop_01", "Points", "100"},
      {"Rail_01", "Line_01", "3,0,0,10,0,10,10"},
      {"Bumper_01", "Snd", "bump.wav"},
      {"Bumper_01", "LCD", "Bump"},
      {"Bumper_01", "Points", "10"},
      {"Bumper_01", "HotLine", "1"},
      {"Bumper_01", "Dx", "1.5"},
      {"Bumper_01", "Dy", "2"},
      {"Bumper_01", "Line_01", "2,0,0,20,0"},
      {"Barrier_01", "Snd", "wall.wav"},
      {"Barrier_01", "LCD", "Wall"},
      {"Barrier_01", "LCD_Destroyed", "Wall down"},
      {"Barrier_01", "Points", "50"},
      {"Barrier_01", "HitCount", "2"},
      {"Barrier_01", "Line_01", "2,0,10,20,10"},
      {"Spinner_01", "Snd", "spin.wav"},
      {"Spinner_01", "LCD", "Spin"},
      {"Spinner_01", "Points", "5"},
      {"Spinner_01", "Line_01", "2,0,5,20,5"},
      {"Spinner_01", "LeftLine", "2,0,0,0,10"},
      {"Spinner_01", "RightLine", "2,20,0,20,10"},
      {"Target_01", "Type", "SIMPLE"},
      {"Target_01", "Direction", "SEND"},
      {"Target_01", "AnimLoop", "0"},
      {"Target_01", "Cycle", "1"},
      {"Target_01", "NoStates", "2"},
      {"Target_01", "Msg", "3"},
      {"Target_01", "Points_01", "100"},
      {"Target_01", "Msg_01", "1"},
      {"Target_01", "LCD_01", "Lit"},
      {"Target_01", "Snd_01", "t1.wav"},
      {"Target_01", "Points_02", "200"},
      {"Target_01", "Msg_02", "2"},
      {"Target_01", "LCD_02", "Out"},
      {"Target_01", "Snd_02", "t2.wav"},
      {"Target_01", "StateType", "CYCLE"},
      {"Target_01", "Line_01", "2,0,0,20,0"},
      {"Target_02", "Type", "GRAB"},
      {"Target_02", "Direction", "RECEIVE"},
      {"Target_02", "NoStates", "1"},
      {"Target_02", "Delay", "100"},
      {"Target_02", "Dx", "0"},
      {"Target_02", "Dy", "-3"},
      {"Target_02", "HotRect", "0,0,10,10"},
      {"Target_02", "Points_01", "1000"},
      {"Target_02", "Trigger_01", "3"},
      {"Target_02", "LCD_01", "Caught"},
      {"Target_02", "Snd_01", "grab.wav"},
      {"Target_02", "StateType", "PINGPONG"},
      {"Target_02", "Line_01", "2,0,0,20,0"},
      {"Right_Flipper", "NoFrames", "2"},
      {"Right_Flipper", "Snd", "flip.wav"},
      {"Right_Flipper", "Line_01", "3,0,0,30,5,0,10"},
      {"Right_Flipper", "Line_02", "3,0,0,30,-5,0,10"},
      {"Left_Flipper", "NoFrames", "2"},
      {"Left_Flipper", "Snd", "flip.wav"},
      {"Left_Flipper", "Line_01", "3,30,0,0,5,30,10"},
      {"Left_Flipper", "Line_02", "3,30,0,0,-5,30,10"},
      {"Teleporter_01", "Snd", "tele.wav"},
      {"Teleporter_01", "LCD", "Away"},
      {"Teleporter_01", "Points", "300"},
      {"Teleporter_01", "Msg", "7"},
      {"Teleporter_01", "Delay", "50"},
      {"Anim_01", "Loop", "1"},
      {"Anim_01", "Trigger", "2"},
  };
}

// The entries with some values changed; a key that is not there yet goes to
// the end of its section, or of the file.
std::vector<entry> changed(std::vector<entry> level, const std::vector<entry>& changes) {
  // Changes apply in order, and each search starts afresh, since an insert makes the vector's
  // earlier iterators invalid.
  for (const entry& c : changes) {
    auto same = std::find_if(level.begin(), level.end(),
                             [&](const entry& e) { return e.section == c.section && e.key == c.key; });
    // A key that is there keeps its place and takes the new value, so the order of the text does
    // not change.
    if (same != level.end()) {
      same->value = c.value;
      continue;
    }
    // Searching from the back finds the last entry of the section, behind which the new key
    // belongs.
    auto last =
        std::find_if(level.rbegin(), level.rend(), [&](const entry& e) { return e.section == c.section; });
    // The base of a reverse iterator is the position after the entry it refers to, so the insert
    // lands behind that entry. A new [Level] key, for example, goes to index 9, after StartLCD at
    // 8 and before the first [Borders] entry. Anywhere else it would split a section or get a
    // second header. With no such section the key goes to the end, where text_of opens a header
    // for it.
    level.insert(last == level.rend() ? level.end() : last.base(), c);
  }
  return level;
}

// The text: the [Level] entries come first, without their header, since
// the target writes the header itself.
std::string text_of(const std::vector<entry>& level) {
  // Starting out as "Level" is what keeps the header off the leading entries; the first one
  // written is [Borders].
  std::string text, section = "Level";
  for (const entry& e : level) {
    // The comparison is with the entry just before, not with all sections seen so far, so a
    // section that came back later would get its header again.
    if (e.section != section) text += "\r\n[" + e.section + "]\r\n";
    section = e.section;
    text += e.key + "=" + e.value + "\r\n";
  }
  return text;
}

}  // namespace

void game_seeds() {
  const std::string long_text(200, 'L');
  const struct {
    const char* name;
    // Each key named in these cases is already in good_level, so they replace values and add no
    // entries. An empty list gives the good level itself. Some values sit at the edge of a
    // number's range: 2147483647 and -2147483648 are the ends of 32 bits, and 65537 is one more
    // than 16 bits can count, leaving 1 in its low 16 bits.
    std::vector<entry> changes;
  } cases[] = {
      {"every-element", {}},
      {"counts-past-limits",
       {{"Lights", "NoLights", "1000"},
        {"Delays", "NoDelays", "99999"},
        {"Multiball", "NoTriggers", "500"},
        {"Target_01", "NoStates", "99"},
        {"Right_Flipper", "NoFrames", "1000"}}},
      {"counts-negative",
       {{"Lights", "NoLights", "-1"},
        {"Extraball", "NoTriggers", "-5"},
        {"Target_02", "NoStates", "-3"},
        {"Left_Flipper", "NoFrames", "-2"}}},
      {"line-counts-wrong",
       {{"Rail_01", "Line_01", "0"},
        {"Bumper_01", "Line_01", "1,5,5"},
        {"Barrier_01", "Line_01", "99,1,2,3"},
        {"Spinner_01", "LeftLine", "-1,0,0"},
        {"Target_01", "Line_01", "65537,1,1,2,2"}}},
      {"numbers-not-numbers",
       {{"Ball", "Radius", "nan"},
        {"Pop_01", "Radius", "inf"},
        {"Drophole_01", "Dx", "abc"},
        {"Bumper_01", "Points", "99999999999"}}},
      {"borders-inverted", {{"Borders", "Table_x_min", "300"}, {"Borders", "Table_x_max", "10"}}},
      {"borders-at-the-ends-of-the-numbers",
       {{"Borders", "Table_x_min", "99999999999999999999"},
        {"Borders", "Table_x_max", "-99999999999"},
        {"Borders", "Table_z_min", "2147483647"},
        {"Borders", "Table_z_max", "-2147483648"}}},
      {"ball-huge", {{"Ball", "Radius", "5000"}}},
      {"ball-of-radius-0", {{"Ball", "Radius", "0"}}},
      {"texts-too-long",
       {{"Level", "StartLCD", long_text},
        {"Level", "Snd", std::string(100, 'S')},
        {"Target_01", "LCD_01", long_text},
        {"Pop_01", "Snd", long_text}}},
      {"types-unknown",
       {{"Target_01", "Type", "OTHER"},
        {"Target_02", "Direction", "SIDEWAYS"},
        {"Light_01", "StateType", "BLINK"},
        {"Target_02", "StateType", ""}}},
      {"target-without-sounds", {{"Target_01", "Snd_01", ""}, {"Target_02", "Snd_01", ""}}},
      {"hot-rectangle-huge", {{"Target_02", "HotRect", "-32768,-32768,65535,65535"}}},
      {"light-tiles-outside", {{"Light_01", "TileStart", "100000"}, {"Light_02", "TileStart", "-1"}}},
      {"flipper-without-frames", {{"Right_Flipper", "NoFrames", "0"}}},
      {"triggers-out-of-range", {{"Light_01", "Trigger_01", "70000"}, {"Delay_01", "Count", "-4"}}},
  };
  // The good level is built anew for each case and passed by value, so the changes of one case do
  // not reach the next.
  for (const auto& c : cases) seed("fuzz_game_level", c.name, text_of(changed(good_level(), c.changes)));
  // The target still puts the [Level] header and the names of the definition and the map in front,
  // so this level has those and no other keys.
  seed("fuzz_game_level", "header-only", "");
  // Written by hand, since text_of closes every header it writes. Snd continues the [Level]
  // section, the [Borders header lacks its bracket, and a well-formed [Ball] section follows it.
  seed("fuzz_game_level", "section-unclosed",
       "Snd=snd\r\n[Borders\r\nTable_x_min=10\r\n[Ball]\r\nRadius=3\r\n");
}
