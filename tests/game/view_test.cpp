// The table view: the following camera, the shakes, the rolling score, the
// LCD line, the ball icons, the overlay's lines, and golden frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/engine_state.h"
#include "game/game_state.h"
#include "game/internal/nudge.h"
#include "tests/game/play_sandbox.h"
#include "tests/game/view_fixture.h"

namespace {

// Checks the view at two levels. Tests on this fixture set the global game state directly and
// compare numbers, log lines or single pixels; those on view_test load a whole table and examine
// the frame drawn from it. The state is global, so it is reset before and after each test here.
// The headless clock starts at 5000 and moves only when told to, which lets a test stop exactly at
// the end of a text.
struct ViewState : ::testing::Test {
  void SetUp() override {
    game_reset_state();
    install_game_hook_recorder();
    plat::headless::set_ticks(5000);
  }
  void TearDown() override { game_reset_state(); }
};

// One ball, the conditions around it and the camera z expected. A followed ball gives z + 250 - z
// * 150 / 350, at most 430: z 70 makes 70 + 250 - 30 = 290, while z 350 makes 450 and is cut to
// 430. The camera also rests at 430 when it follows no ball.
struct camera_case {
  const char* name;
  float ball_z;      // ball 0 in play at this z
  float camera;      // the Camera setting
  int16_t launcher;  // a ball waits in the launcher
  int16_t waiting;   // the pause after a lost ball
  double z;
};

class CameraZ : public ViewState, public ::testing::WithParamInterface<camera_case> {};

TEST_P(CameraZ, FollowsTheLowestBall) {
  const camera_case& c = GetParam();
  table.balls[0].body.in_play = 1;
  table.balls[0].body.z = c.ball_z;
  setup.table_camera = c.camera;
  play.ball_in_launcher = c.launcher;
  play.ball_lost_waiting = c.waiting;
  EXPECT_DOUBLE_EQ(view_camera_z(), c.z);
}

// Only z70 yields a value below 430. The first case reaches the limit, and each of the others has
// one condition that stops the following.
INSTANTIATE_TEST_SUITE_P(
    View, CameraZ,
    ::testing::Values(camera_case{"z350_limited", 350.0f, 1.0f, 0, 0, 430.0},
                      camera_case{"z70", 70.0f, 1.0f, 0, 0, 290.0},
                      camera_case{"z0_ignored", 0.0f, 1.0f, 0, 0, 430.0},
                      camera_case{"below_0_ignored", -20.0f, 1.0f, 0, 0, 430.0},
                      camera_case{"camera_off", 70.0f, 0.0f, 0, 0, 430.0},
                      camera_case{"in_launcher", 70.0f, 1.0f, 1, 0, 430.0},
                      camera_case{"lost_ball_pause", 70.0f, 1.0f, 0, 1, 430.0}),
    [](const ::testing::TestParamInfo<camera_case>& i) { return std::string(i.param.name); });

// The Camera setting is not touched here, so the test needs the setting left by SetUp to have
// following switched on.
TEST_F(ViewState, CameraTakesTheLargestZOfTheBallsInPlay) {
  table.balls[0].body.z = 70.0f;
  table.balls[0].body.in_play = 1;
  table.balls[3].body.z = 140.0f;
  table.balls[3].body.in_play = 1;
  // Counting this ball would give about 421 instead of the 330 that z 140 yields.
  table.balls[5].body.z = 300.0f;  // drained: does not count
  EXPECT_DOUBLE_EQ(view_camera_z(), 140.0 + 250.0 - 140.0 * 150.0 / 350.0);
  table.balls[0].body.z = 1.0f;
  table.balls[3].body.z = 1.0f;
  EXPECT_DOUBLE_EQ(view_camera_z(), 251.0 - 150.0 / 350.0);
}

TEST_F(ViewState, ScoreRollsDigitByDigit) {
  rules.score = 123456;
  std::vector<int32_t> steps;
  // The bound of 20 ends the loop even if the roll never arrives; 123456 needs 16 steps.
  for (int i = 0; i < 20 && rules.shown_score != rules.score; ++i) {
    int32_t before = rules.shown_score;
    score_roll();
    steps.push_back(rules.shown_score - before);
  }
  // Each step is the largest power of ten that fits into what is missing, and a rest below ten is
  // added whole. After 100000 the missing 23456 takes 10000 twice, then 3456 takes 1000 three
  // times, down to the final 6.
  const std::vector<int32_t> expected = {100000, 10000, 10000, 1000, 1000, 1000, 100, 100,
                                         100,    100,   10,    10,    10,   10,   10,   6};
  EXPECT_EQ(steps, expected);
  rules.score = 50;  // a score below the display snaps down at once
  score_roll();
  EXPECT_EQ(rules.shown_score, 50);
}

TEST_F(ViewState, ScoreLineAndIconsAreNotDrawnInAttractMode) {
  rules.score = 500;
  game_hooks_set_attract(1);
  view_draw_lcd_score();
  // Attract mode holds back the roll itself, not just the drawing.
  EXPECT_EQ(rules.shown_score, 0);
  EXPECT_TRUE(play_sandbox::log_lines("game_draw_text").empty());
  game_hooks_set_attract(0);
  view_draw_lcd_score();
  EXPECT_EQ(rules.shown_score, 100);  // one step of the roll per frame
  // The record holds the score box as x, y, width and height, and the text is the shown score
  // padded to eight digits.
  EXPECT_EQ(play_sandbox::log_lines("game_draw_text"),
            std::vector<std::string>{"game_draw_text 3,25,68,10 4 00000100"});
}

// A text of the given length is shown for 1000 ticks, and the clock then stops either on its last
// tick or one past it.
struct lcd_case {
  const char* name;
  const char* text;
  int16_t launcher;
  bool expired;
  const char* drawn;  // the LCD text drawn, or null for none
};

class LcdLine : public ViewState, public ::testing::WithParamInterface<lcd_case> {};

TEST_P(LcdLine, ShowsTextsLongerThanOneCharacter) {
  const lcd_case& c = GetParam();
  std::snprintf(table.StartLCD, LCD_SIZE, "%s", "Good luck");
  game_hooks_set_attract(1);  // the score line stays out of the record
  lcd_show_any(c.text, 1000);
  play.ball_in_launcher = c.launcher;
  // The end is inclusive: shown at 5000 for 1000 ticks, the text is still drawn at 6000 and gone
  // at 6001.
  plat::headless::advance(c.expired ? 1001 : 1000);
  view_draw_lcd_score();
  std::vector<std::string> expected;
  if (c.drawn) expected.push_back(std::string("game_draw_text 64,2,256,16 4 ") + c.drawn);
  EXPECT_EQ(play_sandbox::log_lines("game_draw_text"), expected);
}

// A waiting ball outranks the current text and its expiry, so both launcher cases draw the table's
// start text. Without one, a single character counts as no text.
INSTANTIATE_TEST_SUITE_P(
    View, LcdLine,
    ::testing::Values(lcd_case{"one_character", "X", 0, false, nullptr},
                      lcd_case{"two_characters", "XY", 0, false, "XY"},
                      lcd_case{"expired", "Bumper", 0, true, nullptr},
                      lcd_case{"until_its_end", "Bumper", 0, false, "Bumper"},
                      lcd_case{"launcher_shows_start", "Bumper", 1, false, "Good luck"},
                      lcd_case{"launcher_keeps_start", "Bumper", 1, true, "Good luck"}),
    [](const ::testing::TestParamInfo<lcd_case>& i) { return std::string(i.param.name); });

TEST_F(ViewState, SideShakesGrowUpToFifteen) {
  shake_start(&table_view.side_shake, SHAKE_RIGHT);
  shake_side_step(&table_view.side_shake);
  EXPECT_FLOAT_EQ(table_view.side_shake.amplitude, 12.0f);
  // The swing starts from the sine of 0, so the first frame of a shake does not move the view yet.
  EXPECT_FLOAT_EQ(table_view.side_shake.offset, 0.0f);
  shake_side_step(&table_view.side_shake);
  const float offset = table_view.side_shake.offset;
  // This is about 3.84. The next nudge adds it to 12, and the sum of 15.84 is cut to 15.
  EXPECT_FLOAT_EQ(offset, static_cast<float>(12.0f * std::sin(0.5f) / 1.5f));
  shake_start(&table_view.side_shake, SHAKE_RIGHT);  // the second nudge starts from the swing
  shake_side_step(&table_view.side_shake);
  EXPECT_FLOAT_EQ(table_view.side_shake.amplitude, 15.0f);  // 12 + 3.8, limited
  // Nudges at other points of the swing, where the offset may have either sign, must respect the
  // limit on both sides.
  for (int k = 0; k < 3; ++k) {
    shake_side_step(&table_view.side_shake);
    shake_start(&table_view.side_shake, SHAKE_RIGHT);
    shake_side_step(&table_view.side_shake);
    EXPECT_LE(table_view.side_shake.amplitude, 15.0f);
    EXPECT_GE(table_view.side_shake.amplitude, -15.0f);
  }
  // The forward shake gets the same treatment: two steps to leave the rest position, a new start,
  // and one step to read the limited amplitude.
  shake_start(&table_view.forward_shake, 0);
  shake_forward_step(&table_view.forward_shake);
  shake_forward_step(&table_view.forward_shake);
  shake_start(&table_view.forward_shake, 0);
  shake_forward_step(&table_view.forward_shake);
  EXPECT_FLOAT_EQ(table_view.forward_shake.amplitude, 15.0f);
}

TEST_F(ViewState, ShakeEndsAfterTwentySixFrames) {
  shake_start(&table_view.forward_shake, 0);
  for (int k = 0; k < 25; ++k) shake_forward_step(&table_view.forward_shake);
  EXPECT_EQ(table_view.forward_shake.active, 1);
  shake_forward_step(&table_view.forward_shake);
  EXPECT_EQ(table_view.forward_shake.active, 0);
  // A step on a finished shake must leave the offset at zero, or the view would stay shifted.
  shake_forward_step(&table_view.forward_shake);
  EXPECT_EQ(table_view.forward_shake.offset, 0.0f);
  // The sign of the amplitude carries the direction: 12 to the right, -12 to the left.
  shake_start(&table_view.side_shake, SHAKE_LEFT);
  shake_side_step(&table_view.side_shake);
  EXPECT_FLOAT_EQ(table_view.side_shake.amplitude, -12.0f);
}

// Gives the overlay a black frame of 40 x 30 pixels without loading a table, so each pixel that is
// not 0 was plotted by the call under test.
struct OverlayLines : ViewState {
  std::vector<uint8_t> frame = std::vector<uint8_t>(40 * 30, 0);
  void SetUp() override {
    ViewState::SetUp();
    view.view_max_x = 39;
    view.view_max_y = 29;
    view.render_target = frame.data();
  }
  // SetUp changed the engine's view, so the engine state is reset as well as the game's.
  void TearDown() override {
    engine_reset_state();
    ViewState::TearDown();
  }
  // Scans row by row from the left, so expected lists must be sorted by y first and then by x.
  std::vector<std::pair<int, int>> lit() const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (frame[static_cast<size_t>(y) * 40 + x]) out.emplace_back(x, y);
    return out;
  }
};

TEST_F(OverlayLines, LinesStepAlongTheLongerAxis) {
  // Rows come from whole-number division. Three pixels from x 2 the change is -900 / 1000 = 0,
  // still row 8; four pixels away it is -1200 / 1000 = -1, row 7.
  debug_draw_line(12, 5, 2, 8, 16);  // drawn from the smaller x, slope -300 thousandths
  const std::vector<std::pair<int, int>> expected = {{12, 5}, {9, 6}, {10, 6}, {11, 6}, {6, 7}, {7, 7},
                                                     {8, 7},  {2, 8}, {3, 8},  {4, 8},  {5, 8}};
  EXPECT_EQ(lit(), expected);
  frame.assign(frame.size(), 0);
  // Here y is the longer axis, with 250 thousandths of x per row, so x moves on only at the fourth
  // step.
  debug_draw_line(5, 10, 6, 14, 16);
  EXPECT_EQ(lit(), (std::vector<std::pair<int, int>>{{5, 10}, {5, 11}, {5, 12}, {5, 13}, {6, 14}}));
}

TEST_F(OverlayLines, PixelsOnTheViewEdgesAreNotPlotted) {
  debug_plot_pixel(0, 5, 16);
  debug_plot_pixel(39, 5, 16);
  debug_plot_pixel(5, 0, 16);
  debug_plot_pixel(5, 29, 16);
  EXPECT_TRUE(lit().empty());
  // The last column and row that can be plotted are one short of the view's maximums, 39 and 29.
  debug_plot_pixel(38, 28, 16);
  EXPECT_EQ(lit(), (std::vector<std::pair<int, int>>{{38, 28}}));
}

TEST_F(OverlayLines, SegmentsNearTheCameraOrTheEdgesAreDropped) {
  view.view_center_x = 20;
  view.view_center_y = 15;
  view.horizon_shift = 0;
  view.focal_x = 20;
  view.focal_y = 20;
  // The camera at z 100 sees both ends at depth 50, so they land at 20 - 10 * 20 / 50 = 16 and 20
  // + 10 * 20 / 50 = 24.
  debug_draw_segment_3d(16, 0, 0, 100, -10, 0, 50, 10, 0, 50);  // x 16..24 at row 15
  EXPECT_EQ(lit().size(), 9u);
  EXPECT_EQ(lit().front(), std::make_pair(16, 15));
  frame.assign(frame.size(), 0);
  // One bad end is enough to drop the whole segment; it is not shortened to the visible part.
  debug_draw_segment_3d(16, 0, 0, 100, -10, 0, 50, 10, 0, 95);  // one end at depth 5
  debug_draw_segment_3d(16, 0, 0, 100, -10, 0, 50, 80, 0, 50);  // one end beyond x 37
  EXPECT_TRUE(lit().empty());
}

using ViewTest = view_test;

TEST_F(ViewTest, IconsShowTheBallsStillToPlay) {
  setup.table_background = 0;
  load_view_table(320, 200);
  struct icons_case {
    int32_t left, in_play, icons;
  };
  // Only the icons are drawn onto a cleared frame, so the count is icon pixels alone.
  auto draw_icons = [&](int32_t left, int32_t in_play) {
    frame.assign(frame.size(), 0);
    rules.balls_left = left;
    rules.balls_in_play = in_play;
    view_draw_ball_icons();
    return count_colour(ICON_COLOUR);
  };
  // The pixel count of a single icon serves as the unit for the cases below. Were it 0, they would
  // all pass without an icon drawn, hence the ASSERT.
  const int one = draw_icons(1, 0);
  ASSERT_GT(one, 0);
  for (const icons_case& c : {icons_case{3, 1, 2}, icons_case{3, 0, 3}, icons_case{5, 0, 5},
                              icons_case{1, 1, 0}, icons_case{0, 0, 0}}) {
    EXPECT_EQ(draw_icons(c.left, c.in_play), one * c.icons) << c.left << " left, " << c.in_play << " in play";
  }
}

TEST_F(ViewTest, NothingIsDrawnWithoutATable) {
  load_view_table(320, 200);
  table_unload();
  // The load has set the render target, and refilling keeps the frame at the same size, so any
  // drawing would replace some of these 77s.
  frame.assign(frame.size(), 77);
  view_draw_frame();
  EXPECT_EQ(count_colour(77), static_cast<int>(frame.size()));
}

TEST_F(ViewTest, PauseShowsMessageNine) {
  load_view_table(320, 200);
  step.game_paused = 1;
  view_draw_frame();
  EXPECT_EQ(play_sandbox::log_lines("message_show"), std::vector<std::string>{"message_show 9"});
}

// The hash covers the whole frame after the last draw, so a change to any pixel, intended or not,
// calls for a new value in the cases that show it.
struct golden_case {
  const char* name;
  int width, height;
  bool in_play;
  uint64_t hash;
};

class ViewGolden : public view_test, public ::testing::WithParamInterface<golden_case> {};

// Two balls in play under a side shake with the overlay on, or a ball on
// the plunger; the LCD and score boxes scaled as the registry would. With
// KO_VIEW_OUT set to a folder the frames are written there as PCX pictures.
TEST_P(ViewGolden, Frame) {
  const golden_case& c = GetParam();
  load_view_table(c.width, c.height);
  // The boxes are given for 320 x 200 and scaled in whole numbers: at 640 x 480 the LCD box
  // becomes 128, 4, 512, 38.
  auto scaled = [&](KO_RECT r) {
    return KO_RECT{static_cast<int16_t>(r.x * c.width / 320), static_cast<int16_t>(r.y * c.height / 200),
                   static_cast<int16_t>(r.w * c.width / 320), static_cast<int16_t>(r.h * c.height / 200)};
  };
  table_view.lcd_box = scaled({64, 2, 256, 16});
  table_view.score_box = scaled({3, 25, 68, 10});
  if (c.in_play) {
    play.ball_in_launcher = 0;
    ball_launch(7.0f);
    ball_launch(7.0f);
    // Fixed places make the picture independent of where the launches put the balls.
    table.balls[0].body.x = 150.0f;
    table.balls[0].body.z = 300.0f;
    table.balls[1].body.x = 100.0f;
    table.balls[1].body.z = 200.0f;
    for (int i = 0; i < 2; ++i) ball_place_object(&table.balls[i]);
    rules.score = 123456;
    lcd_show("Bumper hit", 2000);
    table_view.debug_overlay = 1;
    nudge_side(NUDGE_RIGHT);
    // One frame would not do: a shake's first frame has offset 0. The score also rolls one step
    // per frame, so it reads 120000 after three.
    for (int k = 0; k < 3; ++k) view_draw_frame();
    EXPECT_NE(table_view.side_shake.offset, 0.0f);
  } else {
    step.plunger_power = 3.0f;
    view_draw_frame();
  }
  if (const char* out = std::getenv("KO_VIEW_OUT")) {
    save_frame("frame.pcx");
    // The target folder must already exist, since copy_file does not create it.
    std::filesystem::copy_file("frame.pcx", std::string(out) + "/" + c.name + ".pcx",
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(frame_hash(), c.hash) << std::hex << frame_hash();
}

INSTANTIATE_TEST_SUITE_P(
    View, ViewGolden,
    ::testing::Values(golden_case{"launcher_320x200", 320, 200, false, 14106544542203388950ull},
                      golden_case{"play_320x200", 320, 200, true, 9565104633098965861ull},
                      golden_case{"launcher_640x480", 640, 480, false, 5230591208421790843ull},
                      golden_case{"play_640x480", 640, 480, true, 15778288241863451237ull}),
    [](const ::testing::TestParamInfo<golden_case>& i) { return std::string(i.param.name); });

}  // namespace
