// The display module's state, shared by its files (device, window, menu bar,
// window procedure, palettes, splash, snapshots, rectangle registry).
#pragma once

#include <cstdint>

#include "core/ko_list.h"
#include "display/image/line_buffer.h"
#include "display/image/ko_img.h"
#include "display/internal/backends.h"
#include "display/ko_dsp.h"
#include "platform/plat.h"

constexpr int16_t KO_DSP_MAX_MODES = 100;
constexpr int16_t KO_NO_MODE = -1;

struct KO_WANTED_MODE {
  int32_t width;
  int32_t height;
  int16_t bits_per_pixel;
};

// ---------------------------------------------------------------- what the reset clears (ko_dsp.cpp)

// The mode table, the screen buffer, the palette, the line buffer and the
// two callbacks: ko_dsp_reset starts them all anew.
struct dsp_screen_state {
  PCX_BITMAP screen_buffer = {};
  uint8_t display_palette[768] = {};
  KO_LINE_BUFFER dsp_line_buffer = {};
  KO_MODE video_modes[KO_DSP_MAX_MODES] = {};
  int16_t mode_count = 0;
  int16_t current_mode = KO_NO_MODE;
  int16_t window_mode = KO_NO_MODE;
  int16_t fullscreen_mode = KO_NO_MODE;
  int16_t desktop_mode = KO_NO_MODE;
  void (*dsp_resize_callback)() = nullptr;
  void (*dsp_language_callback)() = nullptr;
};
extern dsp_screen_state dsp_screen;

// ---------------------------------------------------------------- device objects (ko_dsp.cpp)

// The device, its objects and the present operation that uses them, all
// released together before every creation and at the end.
struct dsp_dd_state {
  plat::dd_device dsp_device = nullptr;
  plat::dd_surface dsp_primary = nullptr;
  plat::dd_surface dsp_back = nullptr;
  plat::dd_clipper dsp_clipper = nullptr;
  plat::dd_palette dsp_dd_palette = nullptr;
  int32_t (*dsp_present_slot)() = nullptr;
};
extern dsp_dd_state dsp_dd;

// ---------------------------------------------------------------- the display's life (ko_dsp.cpp)

struct dsp_state {
  KO_APP* dsp_app = nullptr;
  KO_DSP_START* dsp_start_record = nullptr;
  KO_WANTED_MODE wanted_mode = {};

  int32_t dsp_fullscreen = 0;
  int32_t dsp_created = 0;
  int32_t dsp_ready = 0;
  int32_t dsp_active = 0;
  int32_t dsp_eight_bit = 0;
  int32_t dsp_minimized = 0;
  int32_t dsp_menu_switched = 0;
  int32_t palette_set = 0;

  plat::rect window_rect = {};
  plat::rect client_rect = {};
  plat::rect client_screen_rect = {};
  plat::rect game_rect = {};

  int32_t dsp_resize_enabled = 0;
  KO_LIST* rect_registry = nullptr;
};
extern dsp_state dsp;

// ---------------------------------------------------------------- window side (window.cpp, menubar.cpp)

struct win_state {
  plat::window_handle main_window = nullptr;
  void* main_instance = nullptr;
  plat::window_handle msgbox_owner = nullptr;
  plat::menu_handle dsp_display_menu = nullptr;
  plat::menu_handle dsp_resolution_menu = nullptr;
  plat::menu_handle dsp_language_menu = nullptr;
  plat::menu_handle dsp_all_modes_menu = nullptr;
  int32_t dsp_preset_items = 0;
  int32_t dsp_language_items = 0;
  int32_t dsp_lowres_preset = -1;
  int32_t dsp_highres_preset = -1;
};
extern win_state win;

// ---------------------------------------------------------------- splash (splash.cpp)

// Everything the splash holds from its opening to its closing.
struct splash_state {
  plat::window_handle splash_window = nullptr;
  PCX_BITMAP splash_picture = {};
  plat::dd_device splash_device = nullptr;
  plat::dd_surface splash_primary = nullptr;
  bool bitmap_present = false;
  char* splash_text = nullptr;
  int32_t text_x = 0;
  int32_t text_y = 0;
  uint32_t text_colour = 0;
};
extern splash_state splash;

// ---------------------------------------------------------------- shared helpers

// The active flag and the front end's mirror of it.
void dsp_set_active_flag(int32_t flag);
// Every pixel of the screen buffer to index 0.
void dsp_clear_screen_buffer();
// The display-ready mirror.
void dsp_set_ready_mirror(int32_t flag);

int32_t ko_dsp_reset();
int32_t ko_dsp_detect_modes(int32_t last_try);
void ko_dsp_dd_release();
void ko_dsp_free_buffers();
void ko_dsp_shutdown();
int32_t ko_dsp_lock(plat::dd_surface surface, KO_SURFACE_DESC* desc);
void ko_dsp_unlock(plat::dd_surface surface);
plat::hresult ko_dsp_restore_primary();
int32_t ko_dsp_present_window();
int32_t ko_dsp_present_flip();
int32_t ko_dsp_present_rect();

// Copies an 8-bit image through the back end into a surface (lock, copy,
// unlock); nothing when the lock fails.
void dsp_copy_to_surface(plat::dd_surface surface, const PCX_BITMAP* image);

int32_t ko_win_create(KO_APP* app);
void ko_dsp_load_settings();
void ko_dsp_mark_fullscreen();
void ko_dsp_save_settings();
void ko_win_set_size(int32_t left, int32_t top, int32_t width, int32_t height, plat::rect* out);
void ko_win_track_client();
void ko_dsp_update_menu();
void ko_dsp_build_mode_menus();
void ko_dsp_build_language_menu();
void ko_dsp_command(uint32_t id);

int32_t rect_width(const plat::rect& r);
int32_t rect_height(const plat::rect& r);

void ko_splash_paint(plat::window_handle window);
plat::lresult ko_splash_wndproc(plat::window_handle window, uint32_t message, plat::wparam wp, plat::lparam lp);
