// The display module: the game's main window and menu bar, the video modes,
// the 8-bit screen buffer everybody draws into and its presentation in a
// window or full screen, palettes, the timer, the splash, snapshots, the
// rectangle registry and the message box the whole system uses.
#pragma once

#include <cstdint>

#include "display/image/ko_img.h"
#include "platform/plat.h"

struct KO_VIDEO_PRESET {
  int16_t width;
  int16_t height;
  int16_t flags;  // bit 0: the low-res full-screen preset; bit 1: the high-res one
};
constexpr int16_t KO_PRESET_LOWRES = 0x01;
constexpr int16_t KO_PRESET_HIGHRES = 0x02;

struct KO_LANGUAGE {
  const char* menu_text;  // null ends the table
  const char* suffix;
  int32_t id;
};

// One video mode. kind: 0 ordinary, 1 Mode X, 2 standard VGA.
struct KO_MODE {
  int32_t width;
  int32_t height;
  int16_t bits_per_pixel;
  uint32_t refresh_rate;
  uint32_t kind;
};
constexpr uint32_t KO_MODE_ORDINARY = 0;
constexpr uint32_t KO_MODE_MODEX = 1;
constexpr uint32_t KO_MODE_STANDARD_VGA = 2;

struct KO_DSP_START {
  int32_t unused;
  KO_MODE* mode_export;
  PCX_BITMAP* screen_export;
  void (*resize_callback)();
  int32_t unused2;
  int32_t unused3;
};

// The application descriptor that the front end fills.
struct KO_APP {
  int32_t debug;
  char* class_name;
  char* title;
  const char* menu_name;
  const char* name3;
  const char* icon_name;
  const char* cursor_name;
  KO_VIDEO_PRESET* presets;
  int16_t window_x;
  int16_t window_y;
  int16_t base_width;
  int16_t base_height;
  int16_t min_width;
  int16_t margin_x;
  int16_t min_height;
  int16_t margin_y;
  int32_t language_parent_pos;
  int32_t language_menu_pos;
  int32_t multi_language;
  int32_t* language;
  KO_LANGUAGE* languages;
  void (*language_callback)();
  int32_t display_menu_pos;
  int32_t resolution_menu_pos;
  int32_t all_modes_menu_pos;
  int32_t all_modes_first_pos;
  int32_t default_fullscreen;
  int32_t* active;
  int32_t* display_ready;
  int32_t* fullscreen;
  int32_t* lowres_on;
  int32_t* hires_on;
  void* instance;
  char* command_line;
  int32_t show_command;
  plat::window_proc window_proc;
  plat::window_handle window;
};

// ---------------------------------------------------------------- display life

int32_t ko_dsp_init(KO_APP* app);
int32_t ko_dsp_start(KO_DSP_START* start);
void ko_dsp_close();
int32_t ko_dsp_present();
void ko_dsp_show_image(PCX_BITMAP* image, uint8_t flags);
void ko_dsp_post_close();
void ko_dsp_set_active(int32_t flag);
int32_t ko_dsp_redraw();

int32_t ko_dsp_create();
void ko_dsp_set_mode(int16_t mode);
int16_t ko_dsp_find_mode(int32_t width, int32_t height, int16_t bits_per_pixel);
void ko_dsp_mode_menu_check(int16_t mode);
void ko_dsp_resize(PCX_BITMAP* buffer, int16_t dw, int16_t dh, plat::rect* out);
int32_t ko_dsp_blit_to_primary();

// ---------------------------------------------------------------- window side

int32_t ko_win_msgbox(const char* text, const char* caption, uint32_t flags);
int32_t ko_dsp_fatal(const char* text);
plat::lresult ko_dsp_wndproc(plat::window_handle window, uint32_t message, plat::wparam wp, plat::lparam lp);
int32_t ko_lang_load(KO_APP* app);
int32_t ko_lang_find(KO_APP* app);
void ko_lang_save(KO_APP* app);
int32_t ko_dsp_toggle_fullscreen();
int32_t ko_dsp_lowres_fullscreen();
int32_t ko_dsp_hires_fullscreen();
void ko_dsp_load_menu(KO_APP* app);
// In a window only: the desktop's drawing takes the screen back, the menu
// bar is redrawn and the screen buffer is copied straight to the window.
void ko_win_flip_to_gdi();

// ---------------------------------------------------------------- palettes

KO_PALETTE* ko_pal_load_pcx(const char* name);
void ko_pal_free(KO_PALETTE* palette);
void ko_pal_set(const KO_PALETTE* palette);
// One entry (0..255; other indices are ignored) of the display's palette,
// handed to the back end at once.
void ko_pal_set_entry(int32_t index, uint8_t r, uint8_t g, uint8_t b);
int32_t ko_pal_fade_step(KO_PALETTE* palette, uint8_t first, uint8_t count, const uint8_t* colour, uint8_t step);
// One fade step of entries first .. first + count - 1 toward the same entries
// of target, with the rule of ko_pal_fade_step; returns the entries that
// differed from their target before the step.
int32_t ko_pal_fade_to(KO_PALETTE* palette, const KO_PALETTE* target, uint8_t first, uint8_t count, uint8_t step);

// ---------------------------------------------------------------- timer

using ko_timer_callback = plat::timer_callback;
uint32_t ko_timer_start(ko_timer_callback callback, uint32_t period_ms);
void ko_timer_stop(uint32_t* timer_id);

// ---------------------------------------------------------------- splash and snapshots

int32_t ko_splash_open(const char* key_file, const char* section, KO_APP* app);
void ko_splash_close();
int32_t ko_dsp_snapshot();
