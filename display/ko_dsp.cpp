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

// Brings the display up, rebuilds it for a mode and takes it down. ko_dsp_init prepares the
// buffers, window, mode table and menu; ko_dsp_start then calls ko_dsp_create, which drops the old
// device objects and builds new ones for current_mode. The three records defined here carry the
// state between these calls and to the rest of the module. dsp_ready is 1 once a creation has
// finished, and ko_dsp_resize and ko_dsp_shutdown redraw only then. ko_dsp_close comes last, as it
// frees the buffers and takes back the core and engine hooks.
dsp_state dsp;
dsp_screen_state dsp_screen;
dsp_dd_state dsp_dd;

namespace {

// Starting capacity in bytes; lent_line_buffer can grow the buffer on request.
constexpr int32_t LINE_BUFFER_SIZE = 3000;

// The device palette of the 8-bit back end: created on the first palette
// after each creation and attached to the primary surface.
int create_palette8(const uint8_t* entries) {
  palette_entry e[256];
  for (int i = 0; i < 256; ++i) e[i] = {entries[4 * i], entries[4 * i + 1], entries[4 * i + 2], entries[4 * i + 3]};
  if (!dsp_dd.dsp_device ||
      dd_create_palette(dsp_dd.dsp_device, DDPCAPS_8BIT | DDPCAPS_ALLOW256, e, dsp_dd.dsp_dd_palette) != DD_OK)
    return 0;
  dd_surface_set_palette(dsp_dd.dsp_primary, dsp_dd.dsp_dd_palette);
  return 1;
}

// The bytes at entries start with the first changed entry, not with entry 0: with first 10 and
// count 2, bytes 0 to 7 become entries 10 and 11. A range reaching past 255 is refused whole,
// which also keeps the local array within bounds. Before create_palette8 has made a palette the
// call does nothing.
void set_entries8(int32_t first, int32_t count, const uint8_t* entries) {
  if (!dsp_dd.dsp_dd_palette || first < 0 || count <= 0 || first + count > 256) return;
  palette_entry e[256];
  for (int i = 0; i < count; ++i)
    e[i] = {entries[4 * i], entries[4 * i + 1], entries[4 * i + 2], entries[4 * i + 3]};
  dd_palette_set_entries(dsp_dd.dsp_dd_palette, 0, static_cast<uint32_t>(first), static_cast<uint32_t>(count), e);
}

const KO_DSP_PALETTE8 palette8_calls = {create_palette8, set_entries8};

// What the display lends the libraries below it while it runs, chosen here in
// one place: from its reset the image library saves pictures with the
// display's palette and blits through its line buffer; from its init the
// core's and the engine's boxes and the engine's close requests go through
// the display. Each is handed back when the display closes.
const uint8_t* lent_palette() { return dsp_screen.display_palette; }
uint8_t* lent_line_buffer(int32_t size) { return ko_img_line_buffer_grow(&dsp_screen.dsp_line_buffer, size); }

const image_hooks image_calls = {lent_palette, lent_line_buffer};
const core_hooks core_calls = {ko_win_msgbox};
const engine_hooks engine_calls = {ko_dsp_post_close};

// The preset flagged with the bit (the last such entry), or null.
const KO_VIDEO_PRESET* preset_with(int16_t flag) {
  const KO_VIDEO_PRESET* found = nullptr;
  // The preset table ends at an entry of width 0; a null table counts as empty.
  for (const KO_VIDEO_PRESET* p = dsp.dsp_app->presets; p && p->width; ++p)
    if (p->flags & flag) found = p;
  return found;
}

// The front end may leave any mirror pointer null, and that mirror is then skipped.
void set_mirror(int32_t* mirror, int32_t value) {
  if (mirror) *mirror = value;
}

// Indexes the mode table unchecked, so current_mode must be valid; ko_dsp_create has tested it
// before calling.
void update_mirrors() {
  const KO_MODE& m = dsp_screen.video_modes[dsp_screen.current_mode];
  set_mirror(dsp.dsp_app->fullscreen, dsp.dsp_fullscreen);
  set_mirror(dsp.dsp_app->display_ready, 1);
  const KO_VIDEO_PRESET* low = preset_with(KO_PRESET_LOWRES);
  const KO_VIDEO_PRESET* high = preset_with(KO_PRESET_HIGHRES);
  bool is_low = low && low->width == m.width && low->height == m.height;
  // Low-res wins when both presets have the size of the current mode, so the two mirrors are never
  // 1 together.
  bool is_high = !is_low && high && high->width == m.width && high->height == m.height;
  set_mirror(dsp.dsp_app->lowres_on, is_low ? 1 : 0);
  set_mirror(dsp.dsp_app->hires_on, is_high ? 1 : 0);
}

// The exported screen is a copy of the record that points at the same pixels. It goes stale when
// the buffer is reallocated, so ko_dsp_resize exports again after each accepted change to the
// screen buffer.
void export_state() {
  if (!dsp.dsp_start_record) return;
  if (dsp.dsp_start_record->mode_export && dsp_screen.current_mode >= 0)
    *dsp.dsp_start_record->mode_export = dsp_screen.video_modes[dsp_screen.current_mode];
  if (dsp.dsp_start_record->screen_export) *dsp.dsp_start_record->screen_export = dsp_screen.screen_buffer;
}

// Makes a primary with one attached back buffer. On failure, whatever was made stays in dsp_dd
// until the next ko_dsp_dd_release.
bool create_fullscreen_surfaces(const KO_MODE& m) {
  dd_surface_desc d = {};
  d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  d.back_buffer_count = 1;
  if (dd_create_surface(dsp_dd.dsp_device, d, dsp_dd.dsp_primary) != DD_OK) return false;
  if (dd_get_attached_surface(dsp_dd.dsp_primary, DDSCAPS_BACKBUFFER, dsp_dd.dsp_back) != DD_OK) return false;
  // Mode X presents by flipping; the other kinds present through ko_dsp_present_rect.
  dsp_dd.dsp_present_slot = m.kind == KO_MODE_MODEX ? ko_dsp_present_flip : ko_dsp_present_rect;
  return true;
}

// The client rectangle is relative to the window, so its origin is mapped to the screen and the
// size added to get the screen rectangle.
void read_client_rects() {
  get_client_rect(win.main_window, dsp.client_rect);
  int32_t x = 0, y = 0;
  client_to_screen(win.main_window, x, y);
  dsp.client_screen_rect = {x, y, x + rect_width(dsp.client_rect), y + rect_height(dsp.client_rect)};
}

// Makes a primary clipped to the main window and a separate back surface of the mode's size in
// system memory. There is no flip chain here, so presentation goes through ko_dsp_present_window.
bool create_window_surfaces(const KO_MODE& m) {
  if (splash.splash_window) ko_splash_paint(splash.splash_window);
  dd_surface_desc d = {};
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  if (dd_create_surface(dsp_dd.dsp_device, d, dsp_dd.dsp_primary) != DD_OK) return false;
  if (dd_create_clipper(dsp_dd.dsp_clipper) != DD_OK) return false;
  if (dd_clipper_set_window(dsp_dd.dsp_clipper, win.main_window) != DD_OK ||
      dd_surface_set_clipper(dsp_dd.dsp_primary, dsp_dd.dsp_clipper) != DD_OK) {
    dd_clipper_release(dsp_dd.dsp_clipper);
    // Cleared so that ko_dsp_dd_release does not release the same clipper a second time.
    dsp_dd.dsp_clipper = nullptr;
    return false;
  }
  dd_clipper_release(dsp_dd.dsp_clipper);  // the primary keeps its own reference
  dsp_dd.dsp_clipper = nullptr;
  dd_surface_desc b = {};
  b.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  b.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  b.width = static_cast<uint32_t>(m.width);
  b.height = static_cast<uint32_t>(m.height);
  if (dd_create_surface(dsp_dd.dsp_device, b, dsp_dd.dsp_back) != DD_OK) return false;
  read_client_rects();
  dsp_dd.dsp_present_slot = ko_dsp_present_window;
  return true;
}

// The game rectangle fits inside the mode less the margins.
void fit_game_rect(const KO_MODE& m) {
  // With a mode width of 640 and margin_x 20 the limit is 620: a wider rectangle becomes 10 to
  // 630, while a narrower one keeps its place. The height is treated the same way on its own.
  if (rect_width(dsp.game_rect) > m.width - dsp.dsp_app->margin_x) {
    dsp.game_rect.left = dsp.dsp_app->margin_x / 2;
    dsp.game_rect.right = m.width - dsp.dsp_app->margin_x / 2;
  }
  if (rect_height(dsp.game_rect) > m.height - dsp.dsp_app->margin_y) {
    dsp.game_rect.top = dsp.dsp_app->margin_y / 2;
    dsp.game_rect.bottom = m.height - dsp.dsp_app->margin_y / 2;
  }
}

}  // namespace

int32_t rect_width(const rect& r) { return r.right - r.left; }
int32_t rect_height(const rect& r) { return r.bottom - r.top; }

// Usable before ko_dsp_init has set dsp_app; then only the module's own flag changes.
void dsp_set_active_flag(int32_t flag) {
  dsp.dsp_active = flag;
  if (dsp.dsp_app) set_mirror(dsp.dsp_app->active, flag);
}

void dsp_clear_screen_buffer() {
  if (dsp_screen.screen_buffer.pixels)
    std::memset(dsp_screen.screen_buffer.pixels, 0,
                static_cast<size_t>(dsp_screen.screen_buffer.width) * dsp_screen.screen_buffer.height);
}

void dsp_set_ready_mirror(int32_t flag) {
  if (dsp.dsp_app) set_mirror(dsp.dsp_app->display_ready, flag);
}

// Needs dsp_app, whose base size gives the first screen buffer. On failure it returns 0 and leaves
// what was allocated in dsp_screen.
int32_t ko_dsp_reset() {
  // Overwrites the buffer pointers without freeing them, so earlier buffers must have gone through
  // ko_dsp_free_buffers first.
  dsp_screen = {};
  dsp_screen.screen_buffer.w = dsp_screen.screen_buffer.width = dsp.dsp_app->base_width;
  dsp_screen.screen_buffer.h = dsp_screen.screen_buffer.height = dsp.dsp_app->base_height;
  int32_t size = static_cast<int32_t>(dsp_screen.screen_buffer.width) * dsp_screen.screen_buffer.height;
  dsp_screen.screen_buffer.pixels = static_cast<uint8_t*>(ko_mem_malloc(size));
  if (!dsp_screen.screen_buffer.pixels) return 0;
  std::memset(dsp_screen.screen_buffer.pixels, 0, static_cast<size_t>(size));
  dsp_screen.dsp_line_buffer.data = static_cast<uint8_t*>(ko_mem_malloc(LINE_BUFFER_SIZE));
  if (!dsp_screen.dsp_line_buffer.data) return 0;
  dsp_screen.dsp_line_buffer.capacity = LINE_BUFFER_SIZE;
  // Lent last, when the line buffer behind the hook exists.
  image_set_hooks(image_calls);
  return 1;
}

// The order matters: the reset wipes the mode table and the callbacks, so mode detection and the
// language callback have to come after it. Any failing step returns 0 at once and does not undo
// the earlier ones.
int32_t ko_dsp_init(KO_APP* app) {
  if (!app || !single_instance(app->class_name)) return 0;
  dsp.dsp_app = app;
  if (!ko_dsp_reset()) return 0;
  ko_dsp_load_settings();
  ko_dsp_mark_fullscreen();
  if (!ko_win_create(app)) return 0;
  core_set_hooks(core_calls);
  engine_set_hooks(engine_calls);
  ko_dsp_palette8_bind(&palette8_calls);
  // A failed first detection is repeated once with last_try set.
  if (!ko_dsp_detect_modes(0) && !ko_dsp_detect_modes(1)) return 0;
  if (!ko_list_create(&dsp.rect_registry)) return 0;
  // Set before the menu is loaded, because ko_dsp_load_menu calls it at its end.
  dsp_screen.dsp_language_callback = app->language_callback;
  ko_dsp_load_menu(app);
  set_priority_class(HIGH_PRIORITY_CLASS);
  return 1;
}

// Objects are released before the device that made them. Clearing the record also drops the
// present operation, and null members are skipped, so a half-finished creation or a repeated call
// is handled too.
void ko_dsp_dd_release() {
  if (dsp_dd.dsp_clipper) dd_clipper_release(dsp_dd.dsp_clipper);
  if (dsp_dd.dsp_dd_palette) dd_palette_release(dsp_dd.dsp_dd_palette);
  if (dsp_dd.dsp_back) dd_surface_release(dsp_dd.dsp_back);
  if (dsp_dd.dsp_primary) dd_surface_release(dsp_dd.dsp_primary);
  if (dsp_dd.dsp_device) dd_release(dsp_dd.dsp_device);
  dsp_dd = {};
  ko_dsp_palette8_reset();
}

// Builds everything anew for current_mode, in a window or full screen according to dsp_fullscreen.
// On failure it returns 0 with dsp_ready and dsp_created still 0; objects already made wait in
// dsp_dd for the next release.
int32_t ko_dsp_create() {
  dsp.dsp_ready = 0;
  dsp.dsp_created = 0;
  dsp_set_ready_mirror(0);
  ko_dsp_dd_release();
  if (dsp_screen.current_mode < 0 || dsp_screen.current_mode >= dsp_screen.mode_count) return 0;
  const KO_MODE& m = dsp_screen.video_modes[dsp_screen.current_mode];
  // The same level serves the window and full screen. DirectDraw wants exclusive full-screen
  // access for a flipping primary, and Mode X has to be allowed explicitly.
  constexpr uint32_t coop = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES | DDSCL_EXCLUSIVE |
                            DDSCL_ALLOWMODEX;
  if (dd_create(dsp_dd.dsp_device) != DD_OK) return 0;
  if (dd_set_cooperative_level(dsp_dd.dsp_device, win.main_window, coop) != DD_OK) return 0;
  if (dd_set_display_mode(dsp_dd.dsp_device, static_cast<uint32_t>(m.width), static_cast<uint32_t>(m.height),
                          static_cast<uint32_t>(m.bits_per_pixel), m.refresh_rate, 0) != DD_OK)
    return 0;
  if (!(dsp.dsp_fullscreen ? create_fullscreen_surfaces(m) : create_window_surfaces(m))) return 0;
  dd_surface_desc d = {};
  // The drawing back end is picked from the pixel format the back surface really got, not from the
  // mode's nominal depth.
  if (dd_get_surface_desc(dsp_dd.dsp_back, d) != DD_OK) return 0;
  const dd_pixel_format& pf = d.pixel_format;
  if (!ko_dsp_backend_install(static_cast<int32_t>(pf.bits_per_pixel), pf.red_mask, pf.green_mask, pf.blue_mask))
    return 0;

  dsp.dsp_created = 1;
  if (rect_width(dsp.client_rect) <= 0 || rect_height(dsp.client_rect) <= 0)
    dsp.client_rect = {0, 0, dsp.dsp_app->base_width, dsp.dsp_app->base_height};
  ko_win_set_size(dsp.window_rect.left, dsp.window_rect.top, rect_width(dsp.client_rect), rect_height(dsp.client_rect),
                  nullptr);
  ko_dsp_update_menu();
  if (dsp.dsp_fullscreen) {
    fit_game_rect(m);
    // The differences turn the wanted game rectangle into a change of size: a 640 wide rectangle
    // and a 600 wide buffer give 40. dsp_ready is still 0, so the resize does not redraw by
    // itself.
    ko_dsp_resize(&dsp_screen.screen_buffer,
                  static_cast<int16_t>(rect_width(dsp.game_rect) - dsp_screen.screen_buffer.width),
                  static_cast<int16_t>(rect_height(dsp.game_rect) - dsp_screen.screen_buffer.height), &dsp.game_rect);
    sleep_ms(250);
  }
  if (!dsp.dsp_minimized) ko_dsp_redraw();
  export_state();
  dsp.dsp_ready = 1;
  update_mirrors();
  return 1;
}

// The record is kept, not copied, and written through on later creations and resizes, so it must
// outlive the display. A null record is accepted.
int32_t ko_dsp_start(KO_DSP_START* start) {
  dsp.dsp_start_record = start;
  dsp_screen.dsp_resize_callback = start ? start->resize_callback : nullptr;
  dsp.dsp_resize_enabled = 1;
  // Emptied first, so that a failed creation leaves zeros instead of old values.
  if (start && start->mode_export) *start->mode_export = {};
  if (start && start->screen_export) *start->screen_export = {};
  int32_t created = ko_dsp_create();
  display_hook().input_activate(1);
  if (!created || !dsp.dsp_fullscreen) return created;

  // Right after the switch the picture (the splash, when one is open) is put
  // on the screen again and again for at most five seconds.
  const KO_MODE& m = dsp_screen.video_modes[dsp_screen.current_mode];
  // A copy of the record with the same pixels, so shortening it leaves the real screen buffer's
  // height alone.
  PCX_BITMAP rows = dsp_screen.screen_buffer;
  int32_t repetitions = 1100;
  int32_t bytes_pp = m.bits_per_pixel / 8;
  if (m.width > 320 && bytes_pp > 0 && rows.width > 0) {
    // Fewer rows are shown at higher depths: 640x480 at 2 bytes per pixel gives 320 * 240 / 640 =
    // 120 rows, at 1 byte all 480.
    rows.height = static_cast<int16_t>(((rows.width / bytes_pp) * (rows.height / bytes_pp)) / rows.width);
    repetitions = 220;
  }
  uint32_t since = tick_ms();
  // The unsigned difference stays right when the tick counter wraps.
  for (int32_t i = 0; i < repetitions && tick_ms() - since <= 5000u; ++i) {
    for (int k = 0; k < 3; ++k) ko_dsp_show_image(&rows, 0);
    ko_dsp_present();
  }
  return created;
}

// Centres the buffer in full screen, then applies the changes dw and dh. Zero for both only
// positions it. Width and height are judged separately, so one may be taken while the other is
// refused for leaving the minimum or the mode less its margin.
void ko_dsp_resize(PCX_BITMAP* buffer, int16_t dw, int16_t dh, rect* out) {
  if (!buffer) return;
  bool have_mode = dsp_screen.current_mode >= 0 && dsp_screen.current_mode < dsp_screen.mode_count;
  const KO_MODE* m = have_mode ? &dsp_screen.video_modes[dsp_screen.current_mode] : nullptr;
  bool full = dsp.dsp_fullscreen && m;
  if (full) {
    buffer->x = static_cast<int16_t>((m->width - dsp.dsp_app->margin_x - buffer->width) >> 1);
    buffer->y = static_cast<int16_t>((m->height - dsp.dsp_app->margin_y - buffer->height) >> 1);
    if (out) *out = {buffer->x, buffer->y, buffer->x + buffer->width, buffer->y + buffer->height};
  } else {
    buffer->x = buffer->y = 0;
  }
  if ((dw == 0 && dh == 0) || !m) return;

  int32_t width = buffer->width, height = buffer->height, x = buffer->x, y = buffer->y;
  int32_t new_w = width + dw, new_h = height + dh;
  bool w_taken = dw != 0 && new_w >= dsp.dsp_app->min_width && new_w <= m->width - dsp.dsp_app->margin_x;
  bool h_taken = dh != 0 && new_h >= dsp.dsp_app->min_height && new_h <= m->height - dsp.dsp_app->margin_y;
  if (!w_taken && !h_taken) return;
  if (w_taken) {
    width = new_w;
    // Half the growth goes to each side: in an 800 wide mode without margin, 640 sits at 80, and
    // growing by 100 gives 740 at 30.
    if (full) x -= dw >> 1;
  }
  if (h_taken) {
    height = new_h;
    if (full) y -= dh >> 1;
  }

  // The buffer's size fields change only after this succeeds, so they do not promise more pixels
  // than were allocated.
  auto* pixels = static_cast<uint8_t*>(ko_mem_realloc(buffer->pixels, width * height));
  if (!pixels) {
    ko_dsp_fatal("Sorry, I can't allocate enough memory! Please close other applications and try again");
    return;
  }
  if (dsp.dsp_app->debug) ko_mem_set_name(pixels, "ko_dsp resize");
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
  // After a change of width the old rows no longer line up, so the picture starts empty and has to
  // be drawn again.
  std::memset(pixels, 0, static_cast<size_t>(width) * height);
  if (buffer == &dsp_screen.screen_buffer) export_state();
  ko_rect_rescale_all();
  // Runs after the export and the rescaling, so the front end sees the new size in both.
  if (dsp_screen.dsp_resize_callback && dsp.dsp_resize_enabled) dsp_screen.dsp_resize_callback();
  if (dsp.dsp_ready) ko_dsp_redraw();
}

void ko_dsp_free_buffers() {
  // Taken back first, since the hooks lend the line buffer that is freed below.
  image_set_hooks({});
  ko_img_free(&dsp_screen.screen_buffer);
  if (dsp_screen.dsp_line_buffer.data) ko_mem_free(dsp_screen.dsp_line_buffer.data);
  dsp_screen.dsp_line_buffer = {};
  ko_rect_free_all();
  if (dsp.rect_registry) ko_list_destroy(dsp.rect_registry);
  dsp.rect_registry = nullptr;
}

// Settings are saved before current_mode and dsp_fullscreen are overwritten for the return to the
// desktop mode. That return is a full windowed ko_dsp_create, tried only when the desktop mode is
// known, differs from the current one and is at least 640x480.
void ko_dsp_shutdown() {
  if (dsp.dsp_ready) {
    ko_dsp_save_settings();
    ko_lang_save(dsp.dsp_app);
    dsp_clear_screen_buffer();
    ko_dsp_redraw();
  }
  if (dsp_screen.current_mode != dsp_screen.desktop_mode && dsp_screen.desktop_mode >= 0 &&
      dsp_screen.video_modes[dsp_screen.desktop_mode].width >= 640 &&
      dsp_screen.video_modes[dsp_screen.desktop_mode].height >= 480) {
    dsp_screen.current_mode = dsp_screen.desktop_mode;
    dsp.dsp_fullscreen = 0;
    if (!ko_dsp_create()) ko_win_msgbox("Error restoring video mode!", nullptr, 0);
  }
  ko_dsp_dd_release();
  ko_dsp_free_buffers();
}

void ko_dsp_close() {
  // Keeps the front end's resize callback from running during the tear-down.
  dsp.dsp_resize_enabled = 0;
  ko_dsp_shutdown();
  // Cleared after the shutdown, because restoring the desktop mode sets both flags again.
  dsp.dsp_ready = 0;
  dsp.dsp_created = 0;
  core_set_hooks({});
  engine_set_hooks({});
}

// Only queues the message; the closing happens when the window procedure receives it.
void ko_dsp_post_close() {
  dsp_set_active_flag(0);
  post_message(win.main_window, WM_CLOSE, 0, 0);
}

// Only the value 1 means active; any other value, 2 included, lowers the priority and clears the
// flag.
void ko_dsp_set_active(int32_t flag) {
  set_priority_class(flag == 1 ? HIGH_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
  dsp_set_active_flag(flag == 1 ? 1 : 0);
}
