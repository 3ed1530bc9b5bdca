// The splash window: a picture centred on the desktop while the program
// starts, shown through a display device of its own, with an optional line
// of text painted over it. It owns the message boxes while it is open, so
// start-up errors appear in front of it.
#include <cstdlib>
#include <cstring>

#include "core/ko_ini.h"
#include "core/ko_mem.h"
#include "display/internal/dsp_state.h"

using namespace plat;

// Filled by ko_splash_open and reset by ko_splash_close. A non-null splash_window means a splash
// is open; ko_dsp_redraw also reads the window and the picture to show the splash in full screen.
splash_state splash;

namespace {

const char* const SPLASH_CLASS = "Splash Screen";

// Releases the surface before its device and skips what is null, so it also cleans up after a
// make_bitmap that stopped halfway.
void release_device() {
  if (splash.splash_primary) dd_surface_release(splash.splash_primary);
  if (splash.splash_device) dd_release(splash.splash_device);
  splash.splash_primary = nullptr;
  splash.splash_device = nullptr;
  splash.bitmap_present = false;
}

// The picture's device: the desktop's primary surface clipped to the splash
// window's client area.
bool make_bitmap() {
  // A failure returns at once and leaves what was already made in splash; ko_splash_open then
  // calls release_device.
  if (dd_create(splash.splash_device) != DD_OK) return false;
  if (dd_set_cooperative_level(splash.splash_device, splash.splash_window, DDSCL_NORMAL) != DD_OK) return false;
  dd_surface_desc d = {};
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  if (dd_create_surface(splash.splash_device, d, splash.splash_primary) != DD_OK) return false;
  dd_clipper clipper = nullptr;
  if (dd_create_clipper(clipper) != DD_OK) return false;
  bool attached = dd_clipper_set_window(clipper, splash.splash_window) == DD_OK &&
                  dd_surface_set_clipper(splash.splash_primary, clipper) == DD_OK;
  // The surface keeps its own reference to an attached clipper, so this one is given back whether
  // or not the attachment worked.
  dd_clipper_release(clipper);
  return attached;
}

// One channel value placed in a pixel by its mask.
uint32_t place(uint8_t value, uint32_t mask) {
  // The count of trailing zero bits is undefined for 0, so an absent channel has to leave here.
  if (!mask) return 0;
  // For a red mask of 0xF800 the shift is 11 and the width 5 bits: the value 200 becomes 200 >> 3
  // = 25, and 25 << 11 is 0xC800.
  int shift = __builtin_ctz(mask), bits = __builtin_popcount(mask);
  uint32_t v = bits >= 8 ? static_cast<uint32_t>(value) << (bits - 8) : static_cast<uint32_t>(value) >> (8 - bits);
  return (v << shift) & mask;
}

// Writes the pixels straight into the locked primary surface, converting from 8-bit indices to the
// desktop's format. When the lock fails the picture is left out.
void draw_picture() {
  dd_surface_desc d = {};
  if (dd_lock(splash.splash_primary, nullptr, d, DDLOCK_WAIT) != DD_OK) return;
  const dd_pixel_format& pf = d.pixel_format;
  uint32_t bytes_pp = pf.bits_per_pixel / 8;
  uint32_t lookup[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t* c = splash.splash_picture.palette ? splash.splash_picture.palette->rgb[i] : nullptr;
    // The 256 colours are converted once, not per pixel. On an 8-bit desktop, or without a
    // palette, the index itself is written.
    lookup[i] = bytes_pp == 1 || !c ? static_cast<uint32_t>(i)
                                    : place(c[0], pf.red_mask) | place(c[1], pf.green_mask) | place(c[2], pf.blue_mask);
  }
  // The primary surface covers the desktop, so the client area's origin has to be turned into
  // screen coordinates.
  int32_t ox = 0, oy = 0;
  client_to_screen(splash.splash_window, ox, oy);
  for (int32_t y = 0; y < splash.splash_picture.height; ++y) {
    // 64 bits keep the sign when compared with the unsigned surface size; rows and columns off the
    // screen are skipped, not written outside the surface.
    int64_t sy = oy + y;
    if (sy < 0 || sy >= d.height) continue;
    for (int32_t x = 0; x < splash.splash_picture.width; ++x) {
      int64_t sx = ox + x;
      if (sx < 0 || sx >= d.width) continue;
      uint32_t v = lookup[splash.splash_picture.pixels[y * splash.splash_picture.width + x]];
      uint8_t* p = d.bits + sy * d.pitch + sx * bytes_pp;
      // Low byte first: on a 16-bit desktop 0xC800 is stored as 00, then C8.
      for (uint32_t b = 0; b < bytes_pp; ++b) p[b] = static_cast<uint8_t>(v >> (8 * b));
    }
  }
  dd_unlock(splash.splash_primary);
}

void read_text(const char* key_file, const char* section) {
  char text[256];
  // Without a text the position and colour are not read either.
  if (!ko_io_get_string(section, "Text", text, sizeof text, key_file)) return;
  size_t n = std::strlen(text) + 1;
  splash.splash_text = static_cast<char*>(ko_mem_malloc(static_cast<int32_t>(n)));
  // If the allocation failed, splash_text stays null and the splash simply appears without text.
  if (splash.splash_text) std::memcpy(splash.splash_text, text, n);
  int32_t r = 0, g = 0, b = 0;
  splash.text_x = splash.text_y = 0;
  ko_io_get_int(section, "PosX", &splash.text_x, key_file);
  ko_io_get_int(section, "PosY", &splash.text_y, key_file);
  ko_io_get_int(section, "ColorR", &r, key_file);
  ko_io_get_int(section, "ColorG", &g, key_file);
  ko_io_get_int(section, "ColorB", &b, key_file);
  // Red is in the low byte, then green, then blue: 255, 128, 0 gives 255 + 32768 = 33023. The
  // masks keep a value above 255 from spilling into the next channel.
  splash.text_colour = (r & 0xFF) + 256u * (g & 0xFF) + 65536u * (b & 0xFF);
}

}  // namespace

void ko_splash_paint(window_handle window) {
  // In full screen ko_dsp_redraw shows the splash picture, so the window itself paints nothing.
  if (dsp.dsp_fullscreen) return;
  begin_paint(window);
  if (splash.bitmap_present && splash.splash_picture.pixels) draw_picture();
  // Painted after the picture so that the text lies on top of it.
  if (splash.splash_text) paint_text(window, splash.text_x, splash.text_y, splash.text_colour, splash.splash_text);
  end_paint(window);
}

lresult ko_splash_wndproc(window_handle window, uint32_t message, wparam wp, lparam lp) {
  if (message == WM_PAINT) {
    if (dsp.dsp_fullscreen) return 0;
    ko_splash_paint(window);
  } else if (message == WM_NCPAINT && dsp.dsp_fullscreen) {
    // Keeps the window's frame from being drawn over the full-screen picture.
    return 0;
  }
  return def_window_proc(window, message, wp, lp);
}

int32_t ko_splash_open(const char* key_file, const char* section, KO_APP*) {
  // An open splash is closed first, so its window, device, picture and text are released before
  // the fields are filled again.
  if (splash.splash_window) ko_splash_close();
  char name[260];
  if (!ko_io_get_string(section, "Bitmap", name, sizeof name, key_file)) return 0;
  if (!ko_img_load_pcx(&splash.splash_picture, name, KO_IMG_LOAD_PALETTE)) return 0;
  // A second splash finds the class registered already; a class that
  // cannot be had shows as the failed window creation below.
  window_class wc = {SPLASH_CLASS, ko_splash_wndproc, CS_VREDRAW | CS_HREDRAW | CS_OWNDC, nullptr, nullptr};
  register_class(wc);
  constexpr uint32_t style = WS_POPUP | WS_VISIBLE | WS_DLGFRAME;
  rect r = {0, 0, splash.splash_picture.width, splash.splash_picture.height};
  // Grows the rectangle by the frame, so that the client area has exactly the picture's size.
  adjust_window_rect(r, style, false);
  int32_t sw = 0, sh = 0;
  screen_size(sw, sh);
  // Centres the outer size: on a 1024x768 screen a 326x206 window starts at 349,281.
  splash.splash_window = create_window(SPLASH_CLASS, "", style, (sw - rect_width(r)) >> 1, (sh - rect_height(r)) >> 1,
                                       rect_width(r), rect_height(r));
  if (!splash.splash_window) {
    // With no window ko_splash_close is not called, so the picture is freed here.
    ko_img_free(&splash.splash_picture);
    return 0;
  }
  // A failed device does not end the splash: the window stays, and its text can still be painted.
  splash.bitmap_present = make_bitmap();
  if (!splash.bitmap_present) release_device();
  read_text(key_file, section);
  set_window_pos(splash.splash_window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ko_splash_paint(splash.splash_window);
  win.msgbox_owner = splash.splash_window;
  set_cursor_visible(false);
  return 1;
}

void ko_splash_close() {
  if (splash.splash_window) destroy_window(splash.splash_window);
  // The owner must not remain the destroyed window, because ko_win_msgbox hands it to the next
  // box. It may be null here; ko_win_create then fills it in.
  win.msgbox_owner = win.main_window;
  release_device();
  if (splash.splash_text) ko_mem_free(splash.splash_text);
  ko_img_free(&splash.splash_picture);
  // Comes after the releases, which need the pointers, and before the redraw below, which would
  // otherwise still take its splash branch.
  splash = {};
  if (win.main_window && dsp.dsp_app) show_window(win.main_window, static_cast<uint32_t>(dsp.dsp_app->show_command));
  if (dsp.dsp_fullscreen) {
    dsp_clear_screen_buffer();
    ko_dsp_redraw();
  }
}
