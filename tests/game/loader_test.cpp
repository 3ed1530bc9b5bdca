// The table loader on fixture tables: every section and key, the kinds of
// element, limits, key-order traps, paths, and what persists between tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/ko_list.h"
#include "core/ko_mem.h"
#include "display/display_state.h"
#include "display/internal/dsp_state.h"
#include "display/rects.h"
#include "engine/engine_hooks.h"
#include "engine/world.h"
#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/internal/table_read.h"
#include "game/table.h"
#include "platform/headless/headless.h"
#include "tests/game/play_sandbox.h"
#include "tests/game/table_fixture.h"
#include "tests/support/engine_hook_recorder.h"
#include "tests/support/game_hook_recorder.h"
#include "tools/assets/archive_writer.h"
#include "tools/assets/bytes.h"

namespace {

using LoaderTest = table_test;

// Sprite pixels (px, py) of an object at (ox, oz): the 20 x 10 bitmap
// covers 40 x 20 world units, bottom edge on the object's z.
float world_x(double ox, float px) { return static_cast<float>(ox - 20 + px * 2); }
// Rows count down from the top edge, two units each, so row 0 lies 20 units short of the object's
// z and row 10 lands on it: world_z(220, 10) is 220.
float world_z(double oz, float py) { return static_cast<float>(oz - 20 + py * 2); }

// The expected values come from the fixture's standard level header, so a change to that text has
// to be followed here. The load is checked through the table record and through the hook log,
// where sounds, music and bindings leave their calls.
TEST_F(LoaderTest, TableWideKeysSoundsAndTexts) {
  load(level_header());
  ASSERT_TRUE(table.table_loaded);
  EXPECT_EQ(table.Table_x_min, 10);
  EXPECT_EQ(table.Table_x_max, 300);
  EXPECT_EQ(table.Table_z_min, 5);
  EXPECT_EQ(table.Table_z_max, 400);
  EXPECT_STREQ(table.LoseLCD, "Ball lost");
  EXPECT_STREQ(table.TiltLCD, "Tilt");
  EXPECT_STREQ(table.GameOverLCD, "Game over");
  EXPECT_STREQ(table.StartLCD, "Good luck");
  EXPECT_STREQ(table.level_music, "music\\t.s3m");
  // This counts the table-wide sounds alone, as the level has no elements.
  // UnloadReleasesSoundsAndCounts relies on the same 4 when it adds up the sounds to be released.
  EXPECT_EQ(play_sandbox::log_lines("sound_create").size(), 4u);
  EXPECT_EQ(play_sandbox::log_lines("sound_create snd\\lose.wav").size(), 1u);
  EXPECT_EQ(play_sandbox::log_lines("sound_create snd\\ball_hit.wav").size(), 1u);
  EXPECT_EQ(table.table_cam.z, 430.0);
  // Ten balls with the level's radius, parked far away; a game is started.
  for (const ball_slot& slot : table.balls) {
    EXPECT_FLOAT_EQ(slot.body.radius, 3.0f);
    EXPECT_EQ(level.objects[slot.object].sprite, 1);
    EXPECT_EQ(slot.body.in_play, 0);
  }
  // Object numbers start at 1, so the number of the last object equals the count. The tenth ball
  // having that number shows that no object is made after the balls.
  EXPECT_EQ(table.balls[9].object, level.object_count);
  EXPECT_EQ(rules.balls_left, setup.table_balls);
  EXPECT_EQ(play.ball_in_launcher, 1);
  EXPECT_EQ(play.plunger_locked, 1);
  EXPECT_EQ(play_sandbox::log_lines("music_play music\\t.s3m").size(), 1u);
  EXPECT_EQ(play_sandbox::log_lines("bindings_set").size(), 1u);
  EXPECT_EQ(play_sandbox::log_lines("credits_load").size(), 1u);
}

// A backslash is put between folder and name only where the folder lacks one, so both spellings in
// a level file lead to the same path.
TEST_F(LoaderTest, SoundFolderWithOrWithoutBackslash) {
  char out[80];
  sound_path("snd\\", "lose.wav", out, sizeof out);
  EXPECT_STREQ(out, "snd\\lose.wav");
  sound_path("snd", "lose.wav", out, sizeof out);
  EXPECT_STREQ(out, "snd\\lose.wav");
  // An empty name still gives the folder and its separator. The built path is therefore not empty
  // for a missing sound, and a check for "no sound" has to look at the name instead.
  sound_path("snd", "", out, sizeof out);
  EXPECT_STREQ(out, "snd\\");
}

// Kind 5 belongs to no element, so the object stays plain scenery. The header has no element
// sections either, and their absence must not bring up a message box.
TEST_F(LoaderTest, EmptyLevelHasNoElements) {
  add_object(5, 100, 0, 100);
  load(level_header());
  EXPECT_EQ(table.light_count + table.delay_count + table.pop_count + table.target_count + table.rail_count,
            0);
  EXPECT_TRUE(boxes().empty());
}

// An object's kind decides which record it gets. Most element kinds cover a range, and both ends
// of those ranges are placed here, so a bound that is off by one changes a count.
TEST_F(LoaderTest, KindsSelectTheirRecords) {
  struct Case {
    int16_t kind;
    int32_t* count;
  };
  const Case cases[] = {
      {10, &table.drophole_count},       {19, &table.drophole_count},       {20, &table.pop_count},
      {29, &table.pop_count},            {30, &table.rail_count},           {40, &table.bumper_count},
      {50, &table.barrier_count},        {59, &table.barrier_count},        {70, &table.spinner_count},
      {79, &table.spinner_count},        {150, &table.target_count},        {189, &table.target_count},
      {190, &table.right_flipper_count}, {199, &table.right_flipper_count}, {200, &table.left_flipper_count},
      {209, &table.left_flipper_count},  {210, &table.teleporter_count},    {230, &table.anim_count},
  };
  // These kinds lie just outside the element ranges or in the gaps between them: 9 is one below
  // the dropholes, 60 and 69 lie between barriers and spinners, 149 is one below the targets and
  // 231 one above the anims. A range that is too wide would raise a count below.
  for (int16_t scenery : {9, 60, 69, 80, 100, 149, 231, 240}) add_object(scenery, 100, 0, 100);
  for (const Case& c : cases) add_object(c.kind, 100, 0, 100);
  level_text_file l = level_header();
  // A flipper whose section gives no NoFrames is refused, so without these two sections both
  // flipper counts would stay 0. All flippers of a side read the same section, which is why one is
  // enough for kinds 190 and 199.
  l.section("Right_Flipper").key("NoFrames", 1).key("Line_01", "2,0,0,10,0");
  l.section("Left_Flipper").key("NoFrames", 1).key("Line_01", "2,0,0,10,0");
  load(l);
  EXPECT_EQ(table.drophole_count, 2);
  EXPECT_EQ(table.pop_count, 2);
  EXPECT_EQ(table.rail_count, 1);
  EXPECT_EQ(table.bumper_count, 1);
  EXPECT_EQ(table.barrier_count, 2);
  EXPECT_EQ(table.spinner_count, 2);
  EXPECT_EQ(table.target_count, 2);
  EXPECT_EQ(table.right_flipper_count, 2);
  EXPECT_EQ(table.left_flipper_count, 2);
  EXPECT_EQ(table.teleporter_count, 1);
  EXPECT_EQ(table.anim_count, 1);
}

// The section number comes from the kind and the record index from the scan order. Kind 11 is one
// above the first drophole kind, 10, so it reads Drophole_02, yet it fills dropholes[0] as the
// first one found. Bumper kind 41 and Bumper_02 work the same way.
TEST_F(LoaderTest, ElementSectionsAndKeys) {
  int hole = add_object(11, 100, 0, 200);
  int pop = add_object(20, 120, 1, 210);
  int bumper = add_object(41, 150, 0, 220);
  int barrier = add_object(50, 60, 0, 230);
  int spinner = add_object(70, 70, 0, 240);
  int anim = add_object(230, 80, 0, 250);
  // Animations are looked up by section name, with _Up added for the spinner. Only these two
  // exist, so the pop and the spinner's up_animation get an index of 0 or more, while the bumper
  // and the spinner's down_animation stay negative.
  def.sprite_animation("Pop_01", {{"SPR", 1}});
  def.sprite_animation("Spinner_01_Up", {{"SPR", 1}});
  level_text_file l = level_header();
  l.section("Drophole_02").key("Snd", "hole.wav").key("Radius", "5.5").key("Delay", 1200)
      .key("Dx", "0.25").key("Dy", "-1.5").key("LCD", "In the hole").key("Points", 500);
  l.section("Pop_01").key("Radius", "7").key("Strength", "1.25").key("Snd", "pop.wav")
      .key("LCD", "Pop").key("Points", 10);
  l.section("Bumper_02").key("Snd", "bump.wav").key("LCD", "Bump").key("Points", 30)
      .key("HotLine", 2).key("Dx", "0.5").key("Dy", "-0.75").key("Line_01", "3,0,0,10,0,10,10");
  l.section("Barrier_01").key("Snd", "bar.wav").key("LCD", "Hit").key("LCD_Destroyed", "Gone")
      .key("Points", 40).key("HitCount", 3).key("Line_01", "2,0,5,20,5");
  l.section("Spinner_01").key("Snd", "spin.wav").key("LCD", "Spin").key("Points", 60)
      .key("Line_01", "2,0,0,20,0").key("LeftLine", "2,0,0,0,10").key("RightLine", "2,20,0,20,10");
  l.section("Anim_01").key("Loop", 3).key("Trigger", 12);
  load(l);

  const drophole_rec& h = table.dropholes[0];
  EXPECT_EQ(h.object, hole);
  EXPECT_FLOAT_EQ(h.Radius, 5.5f);
  EXPECT_EQ(h.Delay, 1200);
  EXPECT_FLOAT_EQ(h.Dx, 0.25f);
  EXPECT_FLOAT_EQ(h.Dy, -1.5f);
  EXPECT_STREQ(h.LCD, "In the hole");
  EXPECT_EQ(h.Points, 500);
  // The position is copied from the object and not read from the section: the drophole was placed
  // at z 200, and the pop below at y 1.
  EXPECT_FLOAT_EQ(h.z, 200.0f);
  EXPECT_NE(h.sound, nullptr);
  EXPECT_EQ(play_sandbox::log_lines("sound_create snd\\hole.wav").size(), 1u);

  const pop_rec& p = table.pops[0];
  EXPECT_EQ(p.object, pop);
  EXPECT_FLOAT_EQ(p.Radius, 7.0f);
  EXPECT_FLOAT_EQ(p.Strength, 1.25f);
  EXPECT_GE(p.animation, 0);
  EXPECT_FLOAT_EQ(p.y, 1.0f);

  const bumper_rec& b = table.bumpers[0];
  EXPECT_EQ(b.object, bumper);
  EXPECT_EQ(b.HotLine, 2);
  EXPECT_FLOAT_EQ(b.Dx, 0.5f);
  EXPECT_FLOAT_EQ(b.Dy, -0.75f);
  // Three endpoints make two segments. The second runs from pixel (10, 0) to pixel (10, 10), which
  // for an object at (150, 220) gives x1 = 150 - 20 + 20 = 150 and z2 = 220 - 20 + 20 = 220.
  ASSERT_EQ(b.line.count, 2);
  EXPECT_FLOAT_EQ(b.line.seg[1].x1, world_x(150, 10));
  EXPECT_FLOAT_EQ(b.line.seg[1].z2, world_z(220, 10));
  EXPECT_LT(b.animation, 0);

  const barrier_rec& ba = table.barriers[0];
  EXPECT_EQ(ba.object, barrier);
  EXPECT_STREQ(ba.LCD, "Hit");
  EXPECT_STREQ(ba.LCD_Destroyed, "Gone");
  EXPECT_EQ(ba.HitCount, 3);
  // A fresh barrier starts with hits at 1 and not at 0, so code that compares it with HitCount has
  // to reckon with that one.
  EXPECT_EQ(ba.hits, 1);
  EXPECT_EQ(ba.standing, 1);

  const spinner_rec& s = table.spinners[0];
  EXPECT_EQ(s.object, spinner);
  EXPECT_EQ(s.line.count, 1);
  EXPECT_EQ(s.LeftLine.count, 1);
  EXPECT_FLOAT_EQ(s.RightLine.seg[0].x1, world_x(70, 20));
  EXPECT_GE(s.up_animation, 0);
  EXPECT_LT(s.down_animation, 0);

  EXPECT_EQ(table.anims[0].object, anim);
  EXPECT_EQ(table.anims[0].Loop, 3);
  EXPECT_EQ(table.anims[0].Trigger, 12);
  EXPECT_EQ(count_boxes("Load Error|Pop animation name not found"), 0);
}

TEST_F(LoaderTest, TargetKeysByTypeAndDirection) {
  int grab = add_object(150, 100, 0, 200);
  add_object(151, 140, 0, 200);
  def.sprite_animation("Target_01", {{"SPR", 1}});
  level_text_file l = level_header();
  // Msg is written before Msg_01 on purpose: a key is found by its first characters, so in the
  // other order the search for Msg would stop at Msg_01. KeyOrderTraps shows what is read then.
  l.section("Target_01").key("Type", "GRAB").key("Direction", "SEND").key("AnimLoop", 2)
      .key("Cycle", 4).key("NoStates", 2).key("Delay", 1500).key("Dx", "0.5").key("Dy", "1.5")
      .key("HotRect", "2,3,4,5").key("Msg", 7)
      .key("Points_01", 100).key("Msg_01", 21).key("LCD_01", "one").key("Snd_01", "t1.wav")
      .key("Points_02", 200).key("Msg_02", 22).key("LCD_02", "two").key("Snd_02", "t2.wav")
      .key("StateType", "PINGPONG").key("Line_01", "2,0,0,20,0");
  l.section("Target_02").key("Type", "SIMPLE").key("Direction", "RECEIVE").key("NoStates", 1)
      .key("Msg", 3).key("Points_01", 5).key("Trigger_01", 44).key("Snd_01", "r.wav")
      .key("StateType", "CYCLE").key("Line_01", "2,0,0,20,0");
  load(l);
  ASSERT_EQ(table.target_count, 2);
  const target_rec& g = table.targets[0];
  EXPECT_EQ(g.object, grab);
  EXPECT_EQ(g.type, TARGET_GRAB);
  EXPECT_EQ(g.role, TARGET_SEND);
  EXPECT_EQ(g.AnimLoop, 2);
  EXPECT_EQ(g.Cycle, 4);
  EXPECT_EQ(g.NoStates, 2);
  EXPECT_EQ(g.Delay, 1500);
  EXPECT_FLOAT_EQ(g.Dy, 1.5f);
  EXPECT_FLOAT_EQ(g.HotRect_x1, world_x(100, 2));
  EXPECT_FLOAT_EQ(g.HotRect_z1, world_z(200, 3));
  // HotRect holds a corner followed by a width and a height, not two corners. "2,3,4,5" ends at
  // pixel (2 + 4, 3 + 5) = (6, 8), so in world units the rectangle runs from x 84 to 92 and from z
  // 186 to 196.
  EXPECT_FLOAT_EQ(g.HotRect_x2, world_x(100, 6));
  EXPECT_FLOAT_EQ(g.HotRect_z2, world_z(200, 8));
  EXPECT_EQ(g.Msg, 7);
  EXPECT_EQ(g.state_msg[1], 22);
  EXPECT_STREQ(g.LCD[1], "two");
  EXPECT_EQ(g.Points[1], 200);
  // The word PINGPONG stands for different constants in a target and in a light:
  // LightsDelaysAndTriggerLists expects STATE_PINGPONG_LIGHT for the same text.
  EXPECT_EQ(g.state_type, STATE_PINGPONG_TARGET);
  EXPECT_GE(g.animation, 0);
  EXPECT_EQ(g.Points[2], 0);  // the entry a spent target reads
  EXPECT_EQ(g.sound[2], nullptr);
  const target_rec& r = table.targets[1];
  EXPECT_EQ(r.role, TARGET_RECEIVE);
  // The role decides which key fills state_msg. A receiving target takes it from Trigger_01, here
  // 44, while the sending target above took its entries from Msg_01 and Msg_02.
  EXPECT_EQ(r.state_msg[0], 44);
  EXPECT_EQ(r.state_type, STATE_CYCLE);
  EXPECT_TRUE(boxes().empty());
}

// An unknown word is reported but does not stop the load: each gets one box, the field is left at
// 0 and the rest of the section is still read.
TEST_F(LoaderTest, BadEnumerationsShowTheirBoxes) {
  add_object(150, 100, 0, 200);
  level_text_file l = level_header();
  // Words are compared with their case, so "simple" is refused although "SIMPLE" is a valid type.
  // No Snd_01 is given either, which brings the separate warning whose title is the section name.
  l.section("Target_01").key("Type", "simple").key("Direction", "BOTH").key("NoStates", 1)
      .key("StateType", "LOOP").key("Line_01", "2,0,0,20,0");
  l.section("Lights").key("NoLights", 1);
  l.section("Light_01").key("StateType", "BLINK");
  load(l);
  EXPECT_EQ(count_boxes("Level design error|Invalid target type"), 1);
  EXPECT_EQ(count_boxes("Level design error|Invalid target direction"), 1);
  EXPECT_EQ(count_boxes("Level design error|Unknown Target state type"), 1);
  EXPECT_EQ(count_boxes("Level design error|Unknown Light state type"), 1);
  EXPECT_EQ(count_boxes("Target_01|warning, no sound for target"), 1);
  EXPECT_EQ(table.targets[0].type, 0);
  EXPECT_EQ(table.targets[0].role, 0);
  EXPECT_EQ(table.targets[0].state_type, 0);
  EXPECT_EQ(table.targets[0].sound[0], nullptr);
  EXPECT_EQ(table.lights[0].state_type, 0);
}

TEST_F(LoaderTest, EleventhBumperIsRefused) {
  for (int i = 0; i < 11; ++i) add_object(40, 20.0 * i, 0, 100);
  // This object comes after the refused bumper in the scan. Its record shows that a full table
  // skips only the object that does not fit and that the scan then goes on.
  add_object(230, 0, 0, 0);
  load(level_header());
  EXPECT_EQ(table.bumper_count, 10);
  EXPECT_EQ(count_boxes("Load Error|MAX_BUMPERS exceeded"), 1);
  // The first bumper is object 1, so the tenth record holds object 10. The eleventh bumper has
  // therefore not overwritten the last record.
  EXPECT_EQ(table.bumpers[9].object, 10);
  EXPECT_EQ(table.anim_count, 1);
}

TEST_F(LoaderTest, EveryFullTableShowsItsBox) {
  struct Case {
    int16_t kind;
    int limit;
    const char* box;
  };
  const Case cases[] = {
      {10, 10, "MAX_DROPHOLES exceeded"}, {20, 20, "MAX_POPS exceeded"},
      {30, 10, "MAX_RAILS exceeded"},     {50, 10, "MAX_BARRIERS exceeded"},
      {70, 10, "MAX_SPINNERS exceeded"},  {150, 40, "MAX_TARGETS exceeded"},
      {210, 10, "MAX_TELEPORTERS exceeded"}, {230, 50, "MAX_ANIMS exceeded"},
  };
  // The inner loop runs up to and including the limit, so each kind gets one object more than its
  // table holds, for example 41 targets for 40 records. That makes exactly one refusal, and one
  // box, per kind.
  for (const Case& c : cases)
    for (int i = 0; i <= c.limit; ++i) add_object(c.kind, 10.0 + i, 0, 100);
  load(level_header());
  for (const Case& c : cases) EXPECT_EQ(count_boxes(std::string("Load Error|") + c.box), 1) << c.box;
  EXPECT_EQ(table.target_count, 40);
  EXPECT_EQ(table.anim_count, 50);
}

// Entries and exits are paired by the order in which the scan meets them, not by the number in
// their kind. The kinds are crossed to prove it: entry 211 comes first and is joined to exit 220,
// though its own settings come from Teleporter_02.
TEST_F(LoaderTest, TeleportersPairInScanOrder) {
  int entry_a = add_object(211, 10, 0, 10);
  int entry_b = add_object(210, 20, 0, 20);
  int exit_0 = add_object(220, 30, 0, 30);
  int exit_1 = add_object(221, 40, 0, 40);
  level_text_file l = level_header();
  l.section("Teleporter_02").key("Delay", 222).key("Msg", 5);
  l.section("Teleporter_01").key("Delay", 111);
  load(l);
  ASSERT_EQ(table.teleporter_count, 2);
  EXPECT_EQ(table.teleporters[0].entry_object, entry_a);
  EXPECT_EQ(table.teleporters[0].Delay, 222);
  EXPECT_EQ(table.teleporters[0].exit_object, exit_0);
  EXPECT_FLOAT_EQ(table.teleporters[0].exit_x, 30.0f);
  EXPECT_EQ(table.teleporters[1].entry_object, entry_b);
  EXPECT_EQ(table.teleporters[1].exit_object, exit_1);
  EXPECT_FLOAT_EQ(table.teleporters[1].entry_z, 20.0f);
  // Their objects are put out of sight.
  for (int o : {entry_a, entry_b, exit_0, exit_1}) EXPECT_EQ(level.objects[o].y, -100.0);
}

TEST_F(LoaderTest, LineValues) {
  add_object(30, 100, 0, 100);
  struct Case {
    const char* value;
    int segments;
    int first_boxes, second_boxes;
  };
  // The first number is the count of endpoints, and n endpoints make n - 1 segments. One endpoint
  // leaves no segment and shows both boxes; 53 would need 52 segments and is held to 50.
  // "3,0,0,10" is read as (0,0), (10,0), (0,0) without a box.
  const Case cases[] = {
      {"2,0,0,10,0", 1, 0, 0},
      {"1,5,5", 0, 1, 1},
      {"53,1,1,2,2", 50, 1, 0},
      {"3,0,0,10", 2, 0, 0},  // missing numbers read 0
  };
  load(level_header());
  for (const Case& c : cases) {
    std::string file = level_header().section("Rail_01").key("Line_01", c.value).text;
    ASSERT_TRUE(assets::write_file("level\\line.txt", file));
    // The load and the previous case may have left boxes of their own, so they are cleared before
    // each read. The line is also zeroed anew, so that no count carries over from the case before.
    plat::headless::reset_boxes();
    line_def line{};
    line_def_read("Rail_01", 1, &line, 1, "level\\line.txt", nullptr);
    EXPECT_EQ(line.count, c.segments) << c.value;
    int first = 0;
    // The message ends in a number that differs from case to case, so only its beginning is
    // compared; rfind with position 0 matches at the start of the text and nowhere else.
    for (const std::string& b : boxes()) first += b.rfind("Level design error|wrong # of endpoints in Line: Rail_01 Line_01  count:", 0) == 0;
    EXPECT_EQ(first, c.first_boxes) << c.value;
    EXPECT_EQ(count_boxes("Warning|Warning, not enough endpoints"), c.second_boxes) << c.value;
  }
  line_def line{};
  ASSERT_TRUE(assets::write_file("level\\line.txt", level_header().section("Rail_01").key("Line_01", "3,0,0,10,0,10,5").text));
  line_def_read("Rail_01", 1, &line, 1, "level\\line.txt", nullptr);
  ASSERT_EQ(line.count, 2);
  EXPECT_FLOAT_EQ(line.seg[0].x1, world_x(100, 0));
  EXPECT_FLOAT_EQ(line.seg[0].x2, world_x(100, 10));
  // Each segment starts where the one before it ended, so the three endpoints form a connected
  // line: pixels (0,0), (10,0), (10,5).
  EXPECT_FLOAT_EQ(line.seg[1].x1, line.seg[0].x2);
  EXPECT_FLOAT_EQ(line.seg[1].z2, world_z(100, 5));
  EXPECT_EQ(count_boxes("Level design error|wrong # of endpoints in Line: Rail_01 Line_01  count:2"), 0);
}

TEST_F(LoaderTest, KeyOrderTraps) {
  add_object(150, 100, 0, 200);
  add_object(151, 100, 0, 200);
  add_object(50, 100, 0, 200);
  add_object(51, 100, 0, 200);
  level_text_file l = level_header();
  // A key is found by its first characters: a longer key placed first hides it.
  l.section("Target_01").key("Type", "SIMPLE").key("Direction", "SEND").key("NoStates", 1)
      .key("Msg", 6).key("Msg_01", 8).key("Snd_01", "a.wav").key("StateType", "CYCLE");
  // With the longer key first, the search for Msg stops at the line Msg_01=8. It skips the three
  // letters and one separator and is left with "01=8", which reads as the number 1 and not as 6.
  l.section("Target_02").key("Type", "SIMPLE").key("Direction", "SEND").key("NoStates", 1)
      .key("Msg_01", 8).key("Msg", 6).key("Snd_01", "a.wav").key("StateType", "CYCLE");
  l.section("Barrier_01").key("LCD", "Hit").key("LCD_Destroyed", "Gone");
  l.section("Barrier_02").key("LCD_Destroyed", "Gone").key("LCD", "Hit");
  load(l);
  EXPECT_EQ(table.targets[0].Msg, 6);
  EXPECT_EQ(table.targets[0].state_msg[0], 8);
  EXPECT_EQ(table.targets[1].Msg, 1);  // "Msg" read the line Msg_01=8 as "01=8"
  EXPECT_STREQ(table.barriers[0].LCD, "Hit");
  EXPECT_STREQ(table.barriers[0].LCD_Destroyed, "Gone");
  EXPECT_STREQ(table.barriers[1].LCD, "Destroyed=Gone");  // "LCD", one separator, the rest
}

TEST_F(LoaderTest, LightsDelaysAndTriggerLists) {
  // Cells are numbered row by row with 30 to a row, so TileStart 63 is column 3 of row 2. The tile
  // is set before the load because the light takes over what the map holds at that moment:
  // display_tile becomes 2, not the TileOn value.
  map.cells[2 * 30 + 3].tile = 2;
  level_text_file l = level_header();
  l.section("Lights").key("NoLights", 2);
  l.section("Light_01").key("TileStart", 2 * 30 + 3).key("TileOn", 3).key("NoStates", 2)
      .key("NoTriggers", 2).key("Trigger_01", 5).key("Trigger_02", 6).key("StateType", "PINGPONG");
  // Cell 1200 lies beyond the map, so this light is kept but gets display_tile -1. Code that draws
  // lights has to expect that value.
  l.section("Light_02").key("TileStart", 40 * 30).key("TileOn", 1).key("StateType", "CYCLE");
  l.section("Multiball").key("NoTriggers", 1).key("Trigger_01", 9);
  l.section("Extraball").key("NoTriggers", 25);
  l.section("Delays").key("NoDelays", 1);
  l.section("Delay_01").key("Count", 3).key("Msg", 77).key("NoTriggers", 1).key("Trigger_01", 5);
  load(l);
  ASSERT_EQ(table.light_count, 2);
  EXPECT_EQ(table.lights[0].display_tile, 2);
  EXPECT_EQ(table.lights[0].TileOn, 3);
  EXPECT_EQ(table.lights[0].NoTriggers, 2);
  EXPECT_EQ(table.lights[0].trigger[1], 6);
  EXPECT_EQ(table.lights[0].state_type, STATE_PINGPONG_LIGHT);
  EXPECT_EQ(table.lights[0].direction, 1);
  EXPECT_EQ(table.lights[1].display_tile, -1);  // TileStart outside the world
  EXPECT_EQ(table.multiball_triggers.NoTriggers, 1);
  EXPECT_EQ(table.multiball_triggers.trigger[0], 9);
  // The file asks for 25 triggers and the count is held at 20, so a loop over NoTriggers stays
  // within that limit.
  EXPECT_EQ(table.extraball_triggers.NoTriggers, 20);
  ASSERT_EQ(table.delay_count, 1);
  EXPECT_EQ(table.delays[0].Count, 3);
  EXPECT_EQ(table.delays[0].Msg, 77);
  EXPECT_EQ(table.delays[0].trigger[0], 5);
}

TEST_F(LoaderTest, FlippersReadFramesAndKickSpeeds) {
  add_object(190, 200, 0, 350);
  add_object(200, 100, 0, 350);
  add_object(201, 120, 0, 300);
  def.sprite_animation("Right_Flipper", {{"SPR", 1}, {"SPR", 1}});
  level_text_file l = level_header();
  l.section("Right_Flipper").key("Snd", "flip.wav").key("NoFrames", 20);
  // Line_01 and Line_02 are the outlines of the first and second frame. Both left flippers read
  // this section, so the second flipper's outline[1] has the two segments that the three endpoints
  // of Line_02 make.
  l.section("Left_Flipper").key("NoFrames", 2).key("Line_01", "2,0,0,20,0").key("Line_02", "3,0,0,20,5,20,9");
  load(l);
  ASSERT_EQ(table.right_flipper_count, 1);
  // NoFrames 20 is cut to 15 without the flipper being refused; only a missing value leads to a
  // refusal, as the next test shows.
  EXPECT_EQ(table.right_flippers[0].NoFrames, 15);
  EXPECT_GE(table.right_flippers[0].animation, 0);
  EXPECT_EQ(table.right_flippers[0].state, FLIPPER_REST);
  ASSERT_EQ(table.left_flipper_count, 2);
  EXPECT_EQ(table.left_flippers[1].outline[1].count, 2);
  // The first six frames get the kick speed and the rest get 0, whatever NoFrames says: this
  // flipper has only 2 frames, yet entries 2 to 5 are filled as well.
  for (int f = 0; f < MAX_FRAMES; ++f)
    EXPECT_FLOAT_EQ(table.left_flippers[0].kick_speed[f], f < 6 ? -4.4f : 0.0f);
}

TEST_F(LoaderTest, FlipperWithoutFramesIsRefused) {
  add_object(190, 200, 0, 350);
  load(level_header());
  EXPECT_EQ(table.right_flipper_count, 0);
  EXPECT_EQ(count_boxes("Level design error|NoFrames missing for flipper"), 1);
}

// A float key that is missing keeps the value left by the previous table, while integers and texts
// are emptied. A level that leaves out a Radius therefore depends on which table was loaded before
// it.
TEST_F(LoaderTest, FloatsPersistIntoTheNextTable) {
  add_object(20, 100, 0, 100);
  level_text_file first = level_header("a");
  // Everything from [Ball] to the end of the header is removed, so that the header's own radius is
  // not there to be read. The first table then sets 4.5, and the second leaves the section out to
  // show that 4.5 stays.
  first.text.erase(first.text.find("[Ball]"));
  first.section("Ball").key("Radius", "4.5");
  first.section("Pop_01").key("Radius", "7.5").key("Strength", "2").key("Points", 10).key("LCD", "P");
  load(first, "a");
  ASSERT_EQ(table.pop_count, 1);
  EXPECT_FLOAT_EQ(table.pops[0].Radius, 7.5f);
  level_text_file second = level_header("b");
  second.text.erase(second.text.find("[Ball]"));
  second.section("Pop_01").key("Strength", "1");
  game_hook_log().clear();
  // The second load gets an empty registry of its own, so anything it registered could be counted.
  // The count of 0 below shows that it added nothing.
  ASSERT_TRUE(ko_list_create(&dsp.rect_registry));
  load(second, "b");
  ASSERT_TRUE(table.table_loaded);
  EXPECT_FLOAT_EQ(table.pops[0].Radius, 7.5f);  // not given: kept
  EXPECT_FLOAT_EQ(table.pops[0].Strength, 1.0f);
  EXPECT_EQ(table.pops[0].Points, 0);  // integers and texts read empty
  EXPECT_STREQ(table.pops[0].LCD, "");
  EXPECT_FLOAT_EQ(table.balls[0].body.radius, 4.5f);
  // The view rectangles are registered on the first load of the run only.
  EXPECT_EQ(ko_list_count(dsp.rect_registry), 0);
  // This list was made by the test and not by the display start, so the test has to release it
  // itself before it resets the display state.
  ko_rect_free_all();
  ko_list_destroy(dsp.rect_registry);
  display_reset_state();
}

TEST_F(LoaderTest, UnloadReleasesSoundsAndCounts) {
  add_object(20, 100, 0, 100);
  add_object(150, 100, 0, 100);
  level_text_file l = level_header();
  l.section("Pop_01").key("Snd", "pop.wav");
  l.section("Target_01").key("NoStates", 2).key("Snd_01", "a.wav").key("Snd_02", "b.wav");
  load(l);
  // The log is emptied after the load, so that only what the unload does is counted: four
  // table-wide sounds, one of the pop and two of the target make seven.
  game_hook_log().clear();
  table_unload();
  EXPECT_FALSE(table.table_loaded);
  EXPECT_EQ(play_sandbox::log_lines("sound_destroy").size(), 4u + 1u + 2u);
  EXPECT_EQ(table.LoseSnd, nullptr);
  EXPECT_EQ(table.pops[0].sound, nullptr);
  EXPECT_EQ(table.targets[0].sound[1], nullptr);
  EXPECT_EQ(table.pop_count + table.target_count, 0);
  EXPECT_EQ(play_sandbox::log_lines("credits_free").size(), 1u);
  EXPECT_EQ(level.objects, nullptr);
  game_hook_log().clear();
  // A second unload must do nothing. The empty log shows that no sound or credit text is released
  // twice.
  table_unload();
  EXPECT_TRUE(game_hook_log().empty());
}

// Loads level\t.txt, from which the engine cannot build a table: the table
// is refused with the engine's box and a close request, and the empty
// engine tables made for it are freed at once.
void expect_refused(const std::string& box) {
  // The total is taken before the load and compared afterwards, so a buffer that the refused load
  // forgot to free shows up even where no pointer to it is left.
  const int32_t allocated = ko_mem_get_total();
  table_load("level\\t.txt", 319, 199);
  EXPECT_FALSE(table.table_loaded);
  // This has to be an ASSERT: the next line calls back(), which must not be used on an empty list.
  ASSERT_FALSE(plat::headless::boxes().empty());
  EXPECT_EQ(plat::headless::boxes().back().text, box);
  EXPECT_EQ(engine_close_requests(), 1);
  EXPECT_EQ(ko_mem_get_total(), allocated);
  EXPECT_EQ(level.tiles, nullptr);
  EXPECT_EQ(level.objects, nullptr);
  EXPECT_EQ(level.world, nullptr);
}

TEST_F(LoaderTest, MissingDefinitionFileRefusesTheTable) {
  level_text_file l = level_header();
  write_engine_files("t");
  std::string text = l.text;
  // 11 is the length of "level\t.def", so exactly the file name is replaced. No file is written
  // under the new name, while the other engine files are in place, so the definition file is the
  // one thing missing.
  text.replace(text.find("level\\t.def"), 11, "level\\no.def");
  ASSERT_TRUE(assets::write_file("level\\t.txt", text));
  expect_refused("Error: Error opening the level file : level\\no.def");
  EXPECT_TRUE(play_sandbox::log_lines("music_play").empty());
}

// Level files that name no definition file at all, as the missing one above.
struct refused_case {
  // This becomes the end of the test's name, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  std::string level;    // the text of level\t.txt
  bool in_cut_archive;  // the file is only inside an archive cut short
};

class RefusedTable : public table_test, public ::testing::WithParamInterface<refused_case> {};

TEST_P(RefusedTable, ShowsTheBoxAndLeavesNoEngineTables) {
  const refused_case& c = GetParam();
  write_engine_files("t");
  if (c.in_cut_archive) {
    std::string pak = assets::archive_bytes({{"level\\t.txt", "", c.level}}, 0x37);
    // Dropping the last 20 bytes leaves an archive that is present but incomplete. The level text
    // is then not read, and the case ends like a level without a definition file.
    ASSERT_TRUE(assets::write_file("TABLEPAK.DAT", pak.substr(0, pak.size() - 20)));
    use_archive("TABLEPAK.DAT");
  } else {
    ASSERT_TRUE(assets::write_file("level\\t.txt", c.level));
  }
  // Nothing follows the colon because no Level_def value was found: the loader goes on with an
  // empty name and fails when it opens that.
  expect_refused("Error: Error opening the level file : ");
}

// This runs while the test cases are being registered, before a fixture exists, so it may only
// build text and not touch the sandbox. The erased length includes the line's \r\n; if the line
// were not in the text, find would give npos and erase would throw.
std::string without_level_def() {
  std::string text = standard_level("t").text;
  text.erase(text.find("Level_def="), std::strlen("Level_def=level\\t.def\r\n"));
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Loader, RefusedTable,
    ::testing::Values(
        refused_case{"NoLevelSection", "[Borders]\r\nTable_x_min=10\r\n", false},
        refused_case{"NoLevelDefKey", without_level_def(), false},
        refused_case{"ArchiveCutShort", standard_level("t").text, true}),
    [](const ::testing::TestParamInfo<refused_case>& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, AttractModeLoadsWithoutStartingAGame) {
  // The flag has to be set before the load, since the load itself decides whether to start a game.
  // With it set, balls_left stays 0 instead of taking the number from the settings.
  game_hooks_set_attract(1);
  load(level_header());
  EXPECT_TRUE(table.table_loaded);
  EXPECT_TRUE(play_sandbox::log_lines("music_stop").empty());
  EXPECT_EQ(rules.balls_left, 0);
}

}  // namespace

namespace {

TEST_F(LoaderTest, UnusableNumbersFromTheLevelFile) {
  add_object(20, 100, 0, 100);
  add_object(30, 100, 0, 100);
  level_text_file l = level_header();
  l.section("Pop_01").key("Radius", "nan").key("Strength", "inf");
  // The low 16 bits of -2147483648 are 0, and one less than that is 65535 in unsigned 16 bits, the
  // count the box shows. The line that is kept has no segments, so the number does not reach a
  // loop over them.
  l.section("Rail_01").key("Line_01", "-2147483648,1,1,5,5");
  load(l);
  EXPECT_FLOAT_EQ(table.pops[0].Radius, 0.0f);  // not a finite number: as if missing
  // A missing float keeps the record's earlier value; here that is 0 because no table was loaded
  // before this one.
  EXPECT_FLOAT_EQ(table.pops[0].Strength, 0.0f);
  EXPECT_EQ(table.rails[0].line.count, 0);
  EXPECT_EQ(count_boxes("Level design error|wrong # of endpoints in Line: Rail_01 Line_01  count:65535"), 1);
}

TEST(PointToWorld, ObjectWithoutBitmapTakesPixelsAsUnits) {
  play_sandbox sandbox;
  int o = sandbox.add_object(30, 100, 0, 200, 40, 20);
  ASSERT_LT(level.objects[o].bitmap, 0);
  float x = 3, z = 4;
  obj_point_to_world(o, &x, &z);
  // Without a bitmap there is no scaling, so a pixel counts as one unit. The object is 40 wide and
  // 20 high, so its left edge is at 100 - 40 / 2 = 80 and its top at 200 - 20 = 180, which gives
  // 83 and 184.
  EXPECT_FLOAT_EQ(x, 100 - 20 + 3);
  EXPECT_FLOAT_EQ(z, 200 - 20 + 4);
  int flat = sandbox.add_object(31, 50, 0, 60, 0, 0);
  // The function converts the point in place, so both numbers have to be set again before the
  // second call. An object of size 0 adds no edge offset, and the point is simply added to its
  // position.
  x = 3;
  z = 4;
  obj_point_to_world(flat, &x, &z);
  EXPECT_FLOAT_EQ(x, 53);
  EXPECT_FLOAT_EQ(z, 64);
}

}  // namespace

namespace {

TEST_F(LoaderTest, RecordsOfTheLastTableDoNotShowThrough) {
  add_object(150, 100, 0, 100);
  level_text_file first = level_header("a");
  first.section("Target_01").key("NoStates", 3).key("Points_01", 1).key("Points_02", 2)
      .key("LCD_02", "old").key("Snd_01", "a.wav").key("Snd_02", "b.wav");
  load(first, "a");
  // This makes sure that the first table really left something in entry 1; otherwise the zeros
  // expected after the second load would prove nothing.
  ASSERT_EQ(table.targets[0].Points[1], 2);
  level_text_file second = level_header("b");
  second.section("Target_01").key("NoStates", 1).key("Points_01", 5).key("Snd_01", "a.wav");
  load(second, "b");
  // State 1 is the spent entry of the new target: empty, whatever was there.
  EXPECT_EQ(table.targets[0].Points[1], 0);
  EXPECT_STREQ(table.targets[0].LCD[1], "");
  EXPECT_EQ(table.targets[0].sound[1], nullptr);
}

}  // namespace
