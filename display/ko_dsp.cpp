// The display's life: initialisation, the device and its surfaces for the
// current mode, the start with its full-screen warm-up, the screen-buffer
// resize, and the orderly end.
#include <cstring>

#include "core/core_hooks.h"
#include "core/ko_mem.h"
#include "display/display_hooks.h"
#include "display/image/image_hooks.h"
#include "display/internal/dsp_state.h"
#include "display/rects.h"
#include "engine/engine_hooks.h"

using namespace plat;

KO_APP* dsp_app = nullptr;
KO_DSP_START* dsp_start_record = nullptr;
PCX_BITMAP screen_buffer = {};
uint8_t display_palette[768] = {};
KO_LINE_BUFFER dsp_line_buffer = {};

KO_MODE video_modes[KO_DSP_MAX_MODES] = {};
int16_t mode_count = 0;
int16_t current_mode = KO_NO_MODE;
int16_t window_mode = KO_NO_MODE;
int16_t fullscreen_mode = KO_NO_MODE;
int16_t desktop_mode = KO_NO_MODE;
KO_WANTED_MODE wanted_mode = {};

int32_t dsp_fullscreen = 0;
int32_t dsp_created = 0;
int32_t dsp_ready = 0;
int32_t dsp_active = 0;
int32_t dsp_eight_bit = 0;
int32_t dsp_minimized = 0;
int32_t dsp_menu_switched = 0;
int32_t palette_set = 0;

dd_device dsp_device = nullptr;
dd_surface dsp_primary = nullptr;
dd_surface dsp_back = nullptr;
dd_clipper dsp_clipper = nullptr;
dd_palette dsp_dd_palette = nullptr;

rect window_rect = {};
rect client_rect = {};
rect client_screen_rect = {};
rect game_rect = {};

void (*dsp_resize_callback)() = nullptr;
int32_t dsp_resize_enabled = 0;
void (*dsp_language_callback)() = nullptr;
KO_LIST* rect_registry = nullptr;

namespace {

constexpr int32_t LINE_BUFFER_SIZE = 3000;

// The device palette of the 8-bit back end: created on the first palette
// after each creation and attached to the primary surface.
int create_palette8(const uint8_t* entries) {
  palette_entry e[256];
  for (int i = 0; i < 256; ++i) e[i] = {entries[4 * i], entries[4 * i + 1], entries[4 * i + 2], entries[4 * i + 3]};
  if (!dsp_device || dd_create_palette(dsp_device, DDPCAPS_8BIT | DDPCAPS_ALLOW256, e, dsp_dd_palette) != DD_OK)
    return 0;
  dd_surface_set_palette(dsp_primary, dsp_dd_palette);
  return 1;
}

void set_entries8(int32_t first, int32_t count, const uint8_t* entries) {
  if (!dsp_dd_palette || first < 0 || count <= 0 || first + count > 256) return;
  palette_entry e[256];
  for (int i = 0; i < count; ++i)
    e[i] = {entries[4 * i], entries[4 * i + 1], entries[4 * i + 2], entries[4 * i + 3]};
  dd_palette_set_entries(dsp_dd_palette, 0, static_cast<uint32_t>(first), static_cast<uint32_t>(count), e);
}

const KO_DSP_PALETTE8 palette8_calls = {create_palette8, set_entries8};

// What the display lends the libraries below it while it runs, chosen here in
// one place: from its reset the image library saves pictures with the
// display's palette and blits through its line buffer; from its init the
// core's and the engine's boxes and the engine's close requests go through
// the display. Each is handed back when the display closes.
const uint8_t* lent_palette() { return display_palette; }
uint8_t* lent_line_buffer(int32_t size) { return ko_img_line_buffer_grow(&dsp_line_buffer, size); }

const image_hooks image_calls = {lent_palette, lent_line_buffer};
const core_hooks core_calls = {ko_win_msgbox};
const engine_hooks engine_calls = {ko_dsp_post_close};

// The preset flagged with the bit (the last such entry), or null.
const KO_VIDEO_PRESET* preset_with(int16_t flag) {
  const KO_VIDEO_PRESET* found = nullptr;
  for (const KO_VIDEO_PRESET* p = dsp_app->presets; p && p->width; ++p)
    if (p->flags & flag) found = p;
  return found;
}

void set_mirror(int32_t* mirror, int32_t value) {
  if (mirror) *mirror = value;
}

void update_mirrors() {
  const KO_MODE& m = video_modes[current_mode];
  set_mirror(dsp_app->fullscreen, dsp_fullscreen);
  set_mirror(dsp_app->display_ready, 1);
  const KO_VIDEO_PRESET* low = preset_with(KO_PRESET_LOWRES);
  const KO_VIDEO_PRESET* high = preset_with(KO_PRESET_HIGHRES);
  bool is_low = low && low->width == m.width && low->height == m.height;
  bool is_high = !is_low && high && high->width == m.width && high->height == m.height;
  set_mirror(dsp_app->lowres_on, is_low ? 1 : 0);
  set_mirror(dsp_app->hires_on, is_high ? 1 : 0);
}

void export_state() {
  if (!dsp_start_record) return;
  if (dsp_start_record->mode_export && current_mode >= 0) *dsp_start_record->mode_export = video_modes[current_mode];
  if (dsp_start_record->screen_export) *dsp_start_record->screen_export = screen_buffer;
}

bool create_fullscreen_surfaces(const KO_MODE& m) {
  dd_surface_desc d = {};
  d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  d.back_buffer_count = 1;
  if (dd_create_surface(dsp_device, d, dsp_primary) != DD_OK) return false;
  if (dd_get_attached_surface(dsp_primary, DDSCAPS_BACKBUFFER, dsp_back) != DD_OK) return false;
  dsp_present_slot = m.kind == KO_MODE_MODEX ? ko_dsp_present_flip : ko_dsp_present_rect;
  return true;
}

void read_client_rects() {
  get_client_rect(main_window, client_rect);
  int32_t x = 0, y = 0;
  client_to_screen(main_window, x, y);
  client_screen_rect = {x, y, x + rect_width(client_rect), y + rect_height(client_rect)};
}

bool create_window_surfaces(const KO_MODE& m) {
  if (splash_window) ko_splash_paint(splash_window);
  dd_surface_desc d = {};
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  if (dd_create_surface(dsp_device, d, dsp_primary) != DD_OK) return false;
  if (dd_create_clipper(dsp_clipper) != DD_OK) return false;
  if (dd_clipper_set_window(dsp_clipper, main_window) != DD_OK ||
      dd_surface_set_clipper(dsp_primary, dsp_clipper) != DD_OK) {
    dd_clipper_release(dsp_clipper);
    dsp_clipper = nullptr;
    return false;
  }
  dd_clipper_release(dsp_clipper);  // the primary keeps its own reference
  dsp_clipper = nullptr;
  dd_surface_desc b = {};
  b.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  b.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  b.width = static_cast<uint32_t>(m.width);
  b.height = static_cast<uint32_t>(m.height);
  if (dd_create_surface(dsp_device, b, dsp_back) != DD_OK) return false;
  read_client_rects();
  dsp_present_slot = ko_dsp_present_window;
  return true;
}

// The game rectangle fits inside the mode less the margins.
void fit_game_rect(const KO_MODE& m) {
  if (rect_width(game_rect) > m.width - dsp_app->margin_x) {
    game_rect.left = dsp_app->margin_x / 2;
    game_rect.right = m.width - dsp_app->margin_x / 2;
  }
  if (rect_height(game_rect) > m.height - dsp_app->margin_y) {
    game_rect.top = dsp_app->margin_y / 2;
    game_rect.bottom = m.height - dsp_app->margin_y / 2;
  }
}

}  // namespace

int32_t rect_width(const rect& r) { return r.right - r.left; }
int32_t rect_height(const rect& r) { return r.bottom - r.top; }

void dsp_set_active_flag(int32_t flag) {
  dsp_active = flag;
  if (dsp_app) set_mirror(dsp_app->active, flag);
}

void dsp_clear_screen_buffer() {
  if (screen_buffer.pixels)
    std::memset(screen_buffer.pixels, 0, static_cast<size_t>(screen_buffer.width) * screen_buffer.height);
}

void dsp_set_ready_mirror(int32_t flag) {
  if (dsp_app) set_mirror(dsp_app->display_ready, flag);
}

int32_t ko_dsp_reset() {
  mode_count = 0;
  current_mode = window_mode = fullscreen_mode = desktop_mode = KO_NO_MODE;
  std::memset(video_modes, 0, sizeof video_modes);
  std::memset(display_palette, 0, sizeof display_palette);
  screen_buffer = {};
  screen_buffer.w = screen_buffer.width = dsp_app->base_width;
  screen_buffer.h = screen_buffer.height = dsp_app->base_height;
  int32_t size = static_cast<int32_t>(screen_buffer.width) * screen_buffer.height;
  screen_buffer.pixels = static_cast<uint8_t*>(ko_mem_malloc(size));
  if (!screen_buffer.pixels) return 0;
  std::memset(screen_buffer.pixels, 0, static_cast<size_t>(size));
  dsp_line_buffer.data = static_cast<uint8_t*>(ko_mem_malloc(LINE_BUFFER_SIZE));
  if (!dsp_line_buffer.data) return 0;
  dsp_line_buffer.capacity = LINE_BUFFER_SIZE;
  image_set_hooks(image_calls);
  dsp_resize_callback = nullptr;
  dsp_language_callback = nullptr;
  return 1;
}

int32_t ko_dsp_init(KO_APP* app) {
  if (!app || !single_instance(app->class_name)) return 0;
  dsp_app = app;
  if (!ko_dsp_reset()) return 0;
  ko_dsp_load_settings();
  ko_dsp_mark_fullscreen();
  if (!ko_win_create(app)) return 0;
  core_set_hooks(core_calls);
  engine_set_hooks(engine_calls);
  ko_dsp_palette8_bind(&palette8_calls);
  if (!ko_dsp_detect_modes(0) && !ko_dsp_detect_modes(1)) return 0;
  if (!ko_list_create(&rect_registry)) return 0;
  dsp_language_callback = app->language_callback;
  ko_dsp_load_menu(app);
  set_priority_class(HIGH_PRIORITY_CLASS);
  return 1;
}

void ko_dsp_dd_release() {
  if (dsp_clipper) dd_clipper_release(dsp_clipper);
  if (dsp_dd_palette) dd_palette_release(dsp_dd_palette);
  if (dsp_back) dd_surface_release(dsp_back);
  if (dsp_primary) dd_surface_release(dsp_primary);
  if (dsp_device) dd_release(dsp_device);
  dsp_clipper = nullptr;
  dsp_dd_palette = nullptr;
  dsp_back = nullptr;
  dsp_primary = nullptr;
  dsp_device = nullptr;
  dsp_present_slot = nullptr;
  ko_dsp_palette8_reset();
}

int32_t ko_dsp_create() {
  dsp_ready = 0;
  dsp_created = 0;
  dsp_set_ready_mirror(0);
  ko_dsp_dd_release();
  if (current_mode < 0 || current_mode >= mode_count) return 0;
  const KO_MODE& m = video_modes[current_mode];
  constexpr uint32_t coop = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES | DDSCL_EXCLUSIVE |
                            DDSCL_ALLOWMODEX;
  if (dd_create(dsp_device) != DD_OK) return 0;
  if (dd_set_cooperative_level(dsp_device, main_window, coop) != DD_OK) return 0;
  if (dd_set_display_mode(dsp_device, static_cast<uint32_t>(m.width), static_cast<uint32_t>(m.height),
                          static_cast<uint32_t>(m.bits_per_pixel), m.refresh_rate, 0) != DD_OK)
    return 0;
  if (!(dsp_fullscreen ? create_fullscreen_surfaces(m) : create_window_surfaces(m))) return 0;
  dd_surface_desc d = {};
  if (dd_get_surface_desc(dsp_back, d) != DD_OK) return 0;
  const dd_pixel_format& pf = d.pixel_format;
  if (!ko_dsp_backend_install(static_cast<int32_t>(pf.bits_per_pixel), pf.red_mask, pf.green_mask, pf.blue_mask))
    return 0;

  dsp_created = 1;
  if (rect_width(client_rect) <= 0 || rect_height(client_rect) <= 0)
    client_rect = {0, 0, dsp_app->base_width, dsp_app->base_height};
  ko_win_set_size(window_rect.left, window_rect.top, rect_width(client_rect), rect_height(client_rect), nullptr);
  ko_dsp_update_menu();
  if (dsp_fullscreen) {
    fit_game_rect(m);
    ko_dsp_resize(&screen_buffer, static_cast<int16_t>(rect_width(game_rect) - screen_buffer.width),
                  static_cast<int16_t>(rect_height(game_rect) - screen_buffer.height), &game_rect);
    sleep_ms(250);
  }
  if (!dsp_minimized) ko_dsp_redraw();
  export_state();
  dsp_ready = 1;
  update_mirrors();
  return 1;
}

int32_t ko_dsp_start(KO_DSP_START* start) {
  dsp_start_record = start;
  dsp_resize_callback = start ? start->resize_callback : nullptr;
  dsp_resize_enabled = 1;
  if (start && start->mode_export) *start->mode_export = {};
  if (start && start->screen_export) *start->screen_export = {};
  int32_t created = ko_dsp_create();
  display_hook().input_activate(1);
  if (!created || !dsp_fullscreen) return created;

  // Right after the switch the picture (the splash, when one is open) is put
  // on the screen again and again for at most five seconds.
  const KO_MODE& m = video_modes[current_mode];
  PCX_BITMAP rows = screen_buffer;
  int32_t repetitions = 1100;
  int32_t bytes_pp = m.bits_per_pixel / 8;
  if (m.width > 320 && bytes_pp > 0 && rows.width > 0) {
    rows.height = static_cast<int16_t>(((rows.width / bytes_pp) * (rows.height / bytes_pp)) / rows.width);
    repetitions = 220;
  }
  uint32_t since = tick_ms();
  for (int32_t i = 0; i < repetitions && tick_ms() - since <= 5000u; ++i) {
    for (int k = 0; k < 3; ++k) ko_dsp_show_image(&rows, 0);
    ko_dsp_present();
  }
  return created;
}

void ko_dsp_resize(PCX_BITMAP* buffer, int16_t dw, int16_t dh, rect* out) {
  if (!buffer) return;
  bool have_mode = current_mode >= 0 && current_mode < mode_count;
  const KO_MODE* m = have_mode ? &video_modes[current_mode] : nullptr;
  bool full = dsp_fullscreen && m;
  if (full) {
    buffer->x = static_cast<int16_t>((m->width - dsp_app->margin_x - buffer->width) >> 1);
    buffer->y = static_cast<int16_t>((m->height - dsp_app->margin_y - buffer->height) >> 1);
    if (out) *out = {buffer->x, buffer->y, buffer->x + buffer->width, buffer->y + buffer->height};
  } else {
    buffer->x = buffer->y = 0;
  }
  if ((dw == 0 && dh == 0) || !m) return;

  int32_t width = buffer->width, height = buffer->height, x = buffer->x, y = buffer->y;
  int32_t new_w = width + dw, new_h = height + dh;
  bool w_taken = dw != 0 && new_w >= dsp_app->min_width && new_w <= m->width - dsp_app->margin_x;
  bool h_taken = dh != 0 && new_h >= dsp_app->min_height && new_h <= m->height - dsp_app->margin_y;
  if (!w_taken && !h_taken) return;
  if (w_taken) {
    width = new_w;
    if (full) x -= dw >> 1;
  }
  if (h_taken) {
    height = new_h;
    if (full) y -= dh >> 1;
  }

  auto* pixels = static_cast<uint8_t*>(ko_mem_realloc(buffer->pixels, width * height));
  if (!pixels) {
    ko_dsp_fatal("Sorry, I can't allocate enough memory! Please close other applications and try again");
    return;
  }
  if (dsp_app->debug) ko_mem_set_name(pixels, "ko_dsp resize");
  if (full && out) {
    if (w_taken) {
      out->left = x;
      out->right = x + width;
    }
    if (h_taken) {
      out->top = y;
      out->bottom = y + height;
    }
  }
  buffer->pixels = pixels;
  buffer->width = static_cast<int16_t>(width);
  buffer->height = static_cast<int16_t>(height);
  buffer->x = static_cast<int16_t>(x);
  buffer->y = static_cast<int16_t>(y);
  std::memset(pixels, 0, static_cast<size_t>(width) * height);
  if (buffer == &screen_buffer) export_state();
  ko_rect_rescale_all();
  if (dsp_resize_callback && dsp_resize_enabled) dsp_resize_callback();
  if (dsp_ready) ko_dsp_redraw();
}

void ko_dsp_free_buffers() {
  image_set_hooks({});
  ko_img_free(&screen_buffer);
  if (dsp_line_buffer.data) ko_mem_free(dsp_line_buffer.data);
  dsp_line_buffer = {};
  ko_rect_free_all();
  if (rect_registry) ko_list_destroy(rect_registry);
  rect_registry = nullptr;
}

void ko_dsp_shutdown() {
  if (dsp_ready) {
    ko_dsp_save_settings();
    ko_lang_save(dsp_app);
    dsp_clear_screen_buffer();
    ko_dsp_redraw();
  }
  if (current_mode != desktop_mode && desktop_mode >= 0 && video_modes[desktop_mode].width >= 640 &&
      video_modes[desktop_mode].height >= 480) {
    current_mode = desktop_mode;
    dsp_fullscreen = 0;
    if (!ko_dsp_create()) ko_win_msgbox("Error restoring video mode!", nullptr, 0);
  }
  ko_dsp_dd_release();
  ko_dsp_free_buffers();
}

void ko_dsp_close() {
  dsp_resize_enabled = 0;
  ko_dsp_shutdown();
  dsp_ready = 0;
  dsp_created = 0;
  core_set_hooks({});
  engine_set_hooks({});
}

void ko_dsp_post_close() {
  dsp_set_active_flag(0);
  post_message(main_window, WM_CLOSE, 0, 0);
}

void ko_dsp_set_active(int32_t flag) {
  set_priority_class(flag == 1 ? HIGH_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
  dsp_set_active_flag(flag == 1 ? 1 : 0);
}
