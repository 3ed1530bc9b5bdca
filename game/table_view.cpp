/*
 * Draws one frame of the loaded table from shared state in table, play, rules, step and setup.
 * view_draw_frame fills the background, sets the camera height, advances both shakes and renders
 * the world, then lays the plunger, texts, score and ball icons over it. shake_start merely arms a
 * shake; the step functions work out its amplitude on the next drawn frame. Shakes and the rolling
 * score therefore move with drawn frames, not with time.
 */
#include "game/table_view.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/background.h"
#include "engine/objects.h"
#include "engine/render.h"
#include "engine/view.h"
#include "engine/world.h"
#include "game/debug_overlay.h"
#include "game/game_hooks.h"
#include "game/game_rules.h"
#include "game/game_settings.h"
#include "game/game_tick.h"
#include "game/table.h"
#include "platform/plat.h"

table_view_state table_view;

namespace {

constexpr double CAMERA_FAR_Z = 430.0;
constexpr double CAMERA_NEAR_Z = 200.0;
constexpr double CAMERA_FOLLOW = 0.00001;
constexpr float SHAKE_AMPLITUDE = 12.0f;
constexpr float SHAKE_LIMIT = 15.0f;
constexpr float SHAKE_END_T = 12.0f;
constexpr float SHAKE_T_STEP = 0.5f;
constexpr int PAUSE_MESSAGE = 9;
constexpr uint32_t TEXT_FLAGS = 4;
constexpr int16_t SPRITE_BALL = 1;
constexpr int16_t SPRITE_BALL_ICON = 2;
constexpr int16_t SPRITE_PLUNGER_HOUSING = 7;
constexpr int16_t SPRITE_PLUNGER = 8;
constexpr double ICONS_X = 130.0;
constexpr double ICONS_Y = 15.0;

float clamp_amplitude(float a) { return a < -SHAKE_LIMIT ? -SHAKE_LIMIT : a > SHAKE_LIMIT ? SHAKE_LIMIT : a; }

// The swing decays as sin(t) / (1 + t) and ends once t has passed 12.
void shake_swing(view_shake* s) {
  // With amplitude 12, t = 0 gives offset 0 and t = 0.5 gives 12 * 0.479 / 1.5, about 3.8.
  s->offset = static_cast<float>(s->amplitude * std::sin(static_cast<double>(s->t)) / (1.0 + s->t));
  // t = 12 still steps on to 12.5; that swing clears active, and the step after it puts the offset
  // back to 0.
  if (s->t <= SHAKE_END_T)
    s->t += SHAKE_T_STEP;
  else
    s->active = 0;
}

// A HUD sprite with its own size, fully lit.
void hud_sprite(int16_t sprite, double x, double y, const sprite_def& size) {
  draw_sprite_at(sprite, x, y, 0, 15, 0, size.height, size.width, 0, 0);
}

void draw_plunger() {
  const sprite_def& housing = level.sprites[SPRITE_PLUNGER_HOUSING];
  const sprite_def& plunger = level.sprites[SPRITE_PLUNGER];
  const sprite_def& ball = level.sprites[SPRITE_BALL];
  hud_sprite(SPRITE_PLUNGER_HOUSING, housing.values[0], housing.values[1], housing);
  hud_sprite(SPRITE_PLUNGER, plunger.values[0], plunger.values[1] + step.plunger_power, plunger);
  hud_sprite(SPRITE_BALL, plunger.values[0], plunger.values[1] - plunger.height * 0.5, ball);
}

// While a ball waits in the launcher the start text is rewritten on each call, so it outlasts
// lcd_until; otherwise the text stays until that deadline passes.
void update_lcd_text() {
  if (play.ball_in_launcher) {
    std::snprintf(play.lcd_text, LCD_SIZE, "%s", table.StartLCD);
  } else if (deadline_passed(plat::tick_ms(), play.lcd_until)) {
    play.lcd_text[0] = '\0';
  }
}

}  // namespace

// Takes the largest z among the balls in play. zmax = 100 gives 100 + 250 - 42.9 = 307.1; zmax =
// 350 gives 450, cut to 430. With no ball above 0, a ball waiting or following switched off, the
// camera stays far.
double view_camera_z() {
  double zmax = 0.0;
  for (const ball_slot& slot : table.balls)
    if (slot.body.in_play && slot.body.z > zmax) zmax = slot.body.z;
  if (setup.table_camera <= CAMERA_FOLLOW || play.ball_in_launcher || play.ball_lost_waiting || zmax <= 0.0)
    return CAMERA_FAR_Z;
  double z = zmax + 250.0 - zmax * 150.0 * (1.0 / 350.0);
  return z < CAMERA_NEAR_Z ? CAMERA_NEAR_Z : z > CAMERA_FAR_Z ? CAMERA_FAR_Z : z;
}

void shake_start(view_shake* shake, int direction) {
  shake->active = 1;
  shake->start = 1;
  shake->t = 0.0f;
  shake->direction = direction;
}

void shake_forward_step(view_shake* s) {
  if (!s->active) {
    s->offset = 0.0f;
    return;
  }
  if (s->start) {
    // A nudge during a running swing builds on it: amplitude 12 at offset 3.8 would become 15.8
    // and is held to 15. From rest it is 12.
    s->amplitude = s->offset == 0.0f ? SHAKE_AMPLITUDE : clamp_amplitude(s->amplitude + s->offset);
    s->start = 0;
  }
  shake_swing(s);
}

void shake_side_step(view_shake* s) {
  if (!s->active) {
    s->offset = 0.0f;
    return;
  }
  if (s->start) {
    // The sign of the amplitude carries the direction: from rest, right starts at 12 and left at
    // -12.
    bool right = s->direction == SHAKE_RIGHT;
    if (s->offset == 0.0f)
      s->amplitude = right ? SHAKE_AMPLITUDE : -SHAKE_AMPLITUDE;
    else
      s->amplitude = clamp_amplitude(right ? s->amplitude + s->offset : s->amplitude - s->offset);
    s->start = 0;
  }
  shake_swing(s);
}

// Adds the largest power of ten that stays clear of the target, then snaps to it. A gap of 250
// shrinks to 150, 50, 40, 30, 20, 10 and 0. A shown score above the real one, as after a reset,
// snaps at once.
void score_roll() {
  int32_t d = rules.score - rules.shown_score;
  if (rules.shown_score >= rules.score)
    rules.shown_score = rules.score;
  else if (d > 100001)
    rules.shown_score += 100000;
  else if (d > 10001)
    rules.shown_score += 10000;
  else if (d > 1001)
    rules.shown_score += 1000;
  else if (d > 101)
    rules.shown_score += 100;
  else if (d > 11)
    rules.shown_score += 10;
  else
    rules.shown_score = rules.score;
}

// While a ball is in play one of balls_left is left out of the icons; a count of zero or less
// draws none.
void view_draw_ball_icons() {
  int32_t n = rules.balls_in_play > 0 ? rules.balls_left - 1 : rules.balls_left;
  const sprite_def& icon = level.sprites[SPRITE_BALL_ICON];
  for (int32_t i = 0; i < n; ++i) hud_sprite(SPRITE_BALL_ICON, ICONS_X + i * icon.height, ICONS_Y, icon);
}

void view_draw_lcd_score() {
  update_lcd_text();
  if (std::strlen(play.lcd_text) > 1)
    game_hook().game_draw_text(play.lcd_text, &table_view.lcd_box, TEXT_FLAGS);
  // In attract mode the score neither rolls nor shows, and the icons are left out too.
  if (game_hook().attract_active()) return;
  score_roll();
  char text[16];
  std::snprintf(text, sizeof text, "%08d", rules.shown_score);
  game_hook().game_draw_text(text, &table_view.score_box, TEXT_FLAGS);
  view_draw_ball_icons();
}

void view_draw_frame() {
  if (!table.table_loaded) return;
  if (setup.table_background)
    draw_background(table.table_cam.x, table.table_cam.y);
  else
    std::memset(view.render_target, 0,
                static_cast<size_t>(view.view_max_x + 1) * (view.view_max_y + 1));
  // Height and shake offsets must be settled before render_world. The offsets are added to the
  // arguments alone, so table_cam keeps its unshaken position.
  table.table_cam.z = view_camera_z();
  shake_forward_step(&table_view.forward_shake);
  shake_side_step(&table_view.side_shake);
  const table_camera_pos& cam = table.table_cam;
  render_world(cam.x + table_view.side_shake.offset, cam.y, cam.z + table_view.forward_shake.offset, 0);
  if (step.game_paused) game_hook().message_show(PAUSE_MESSAGE);
  if (play.ball_in_launcher) draw_plunger();
  if (table_view.debug_overlay) debug_draw_collision();
  view_draw_lcd_score();
}
