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

// ---------------------------------------------------------------- device and buffer (ko_dsp.cpp)

extern KO_APP* dsp_app;
extern KO_DSP_START* dsp_start_record;
extern PCX_BITMAP screen_buffer;
extern uint8_t display_palette[768];
extern KO_LINE_BUFFER dsp_line_buffer;

extern KO_MODE video_modes[KO_DSP_MAX_MODES];
extern int16_t mode_count;
extern int16_t current_mode;
extern int16_t window_mode;
extern int16_t fullscreen_mode;
extern int16_t desktop_mode;
extern KO_WANTED_MODE wanted_mode;

extern int32_t dsp_fullscreen;
extern int32_t dsp_created;
extern int32_t dsp_ready;
extern int32_t dsp_active;
extern int32_t dsp_eight_bit;
extern int32_t dsp_minimized;
extern int32_t dsp_menu_switched;
extern int32_t palette_set;

extern plat::dd_device dsp_device;
extern plat::dd_surface dsp_primary;
extern plat::dd_surface dsp_back;
extern plat::dd_clipper dsp_clipper;
extern plat::dd_palette dsp_dd_palette;

extern plat::rect window_rect;
extern plat::rect client_rect;
extern plat::rect client_screen_rect;
extern plat::rect game_rect;

extern void (*dsp_resize_callback)();
extern int32_t dsp_resize_enabled;
extern void (*dsp_language_callback)();
extern KO_LIST* rect_registry;

// ---------------------------------------------------------------- window side (window.cpp, menubar.cpp)

extern plat::window_handle main_window;
extern void* main_instance;
extern plat::window_handle msgbox_owner;
extern plat::menu_handle dsp_display_menu;
extern plat::menu_handle dsp_resolution_menu;
extern plat::menu_handle dsp_language_menu;
extern plat::menu_handle dsp_all_modes_menu;
extern int32_t dsp_preset_items;
extern int32_t dsp_language_items;
extern int32_t dsp_lowres_preset;
extern int32_t dsp_highres_preset;

// ---------------------------------------------------------------- splash (splash.cpp)

extern plat::window_handle splash_window;
extern PCX_BITMAP splash_picture;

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
extern int32_t (*dsp_present_slot)();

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
