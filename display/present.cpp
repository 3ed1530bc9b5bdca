// Putting pictures on the screen: locking surfaces, copying 8-bit images
// through the back end, the redraw, and the three present operations.
#include <cstring>

#include "display/internal/dsp_state.h"
#include "display/internal/file_state.h"

using namespace plat;

namespace {

// A surface that stays lost (another program holding the screen) or busy is
// retried this many times, then the frame is skipped instead of the program
// hanging in the loop.
constexpr int RETRIES = 16;

// "DDRVAL!=DD_OK" is shown for the first failed full-screen frame only, not
// for every frame after it; a frame that succeeds re-arms it.
struct present_state {
  bool present_error_shown = false;
};
// Set by present_failed, cleared by a successful ko_dsp_present_rect or by present_reset_state.
// The window and flip presents do not use it.
present_state present;

// The view borrows the pixels, so it must not outlive the image.
KO_DSP_IMAGE image_view(const PCX_BITMAP* image) {
  return {image->pixels, image->x, image->y, image->width, image->height};
}

bool have_surfaces() { return dsp.dsp_created && dsp_dd.dsp_primary && dsp_dd.dsp_back; }

int32_t present_failed() {
  if (!present.present_error_shown) {
    // Set before the box opens: a message box handles window messages while it waits, and a
    // present started from one of them must not open a second box.
    present.present_error_shown = true;
    message_box(nullptr, "DDRVAL!=DD_OK", nullptr, 0);
  }
  return 0;
}

}  // namespace

void present_reset_state() { present = {}; }

// On 1 the surface is locked and the caller must call ko_dsp_unlock; on 0 nothing is locked and
// the description is all zero.
int32_t ko_dsp_lock(dd_surface surface, KO_SURFACE_DESC* desc) {
  *desc = {};
  dd_surface_desc d = {};
  for (int attempt = 0; attempt < RETRIES; ++attempt) {
    hresult r = dd_lock(surface, nullptr, d, DDLOCK_WAIT);
    if (r == DD_OK) {
      *desc = {d.bits, d.pitch, static_cast<int32_t>(d.width), static_cast<int32_t>(d.height)};
      return 1;
    }
    if (r == DDERR_SURFACELOST) {
      // The primary is restored before the surface that goes with it. The results are not looked
      // at, because the next lock attempt shows whether it worked.
      dd_restore(dsp_dd.dsp_primary);
      if (surface != dsp_dd.dsp_primary) dd_restore(surface);
    } else if (r != DDERR_WASSTILLDRAWING) {
      // An error other than lost or busy will not pass with a retry, so the program is asked to
      // close. Running out of attempts only returns 0.
      post_message(win.main_window, WM_CLOSE, 0, 0);
      return 0;
    }
  }
  return 0;
}

void ko_dsp_unlock(dd_surface surface) { dd_unlock(surface); }

void dsp_copy_to_surface(dd_surface surface, const PCX_BITMAP* image) {
  KO_SURFACE_DESC desc;
  // The lock is the last condition, so an earlier one that fails leaves nothing to unlock.
  if (!surface || !image || !backend.ko_dsp_backend.blit_image || !ko_dsp_lock(surface, &desc)) return;
  KO_DSP_IMAGE view = image_view(image);
  backend.ko_dsp_backend.blit_image(&desc, &view);
  ko_dsp_unlock(surface);
}

hresult ko_dsp_restore_primary() {
  hresult r = dd_restore(dsp_dd.dsp_primary);
  // A restored surface has lost its contents, so the picture is drawn again at once. The redraw's
  // own locks call dd_restore directly and do not come back here.
  if (r == DD_OK) ko_dsp_redraw();
  return r;
}

// Full screen fills both pages and flips once. In a window only the back surface is drawn, and a
// present has to follow before it can be seen. Returns 1 even when nothing could be drawn.
int32_t ko_dsp_redraw() {
  if (!have_surfaces()) return 1;
  if (dsp.dsp_fullscreen) {
    if (splash.splash_window && splash.splash_picture.pixels) {
      // The splash picture replaces what the screen buffer held; ko_splash_close clears the buffer
      // again afterwards.
      dsp_clear_screen_buffer();
      ko_img_blit(&dsp_screen.screen_buffer, &splash.splash_picture, nullptr, nullptr, KO_IMG_CENTRE);
      // The splash colours go straight to the back end and leave display_palette alone, so the
      // next redraw without a splash brings the old colours back.
      if (splash.splash_picture.palette) backend.ko_dsp_backend.set_palette(&splash.splash_picture.palette->rgb[0][0]);
    } else {
      backend.ko_dsp_backend.set_palette(dsp_screen.display_palette);
    }
    dd_blt_fx fx = {0};
    // Draws the back page, flips, then draws the page that has become the back one. Both then hold
    // the same picture, and a later flip does not bring up old contents.
    for (int page = 0; page < 2; ++page) {
      dd_blt(dsp_dd.dsp_back, nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
      dsp_copy_to_surface(dsp_dd.dsp_back, &dsp_screen.screen_buffer);
      if (page == 0) dd_flip(dsp_dd.dsp_primary, nullptr, DDFLIP_WAIT);
    }
    return 1;
  }
  KO_SURFACE_DESC desc;
  if (!ko_dsp_lock(dsp_dd.dsp_back, &desc)) return 1;
  if (dsp.palette_set) backend.ko_dsp_backend.set_palette(dsp_screen.display_palette);
  KO_DSP_IMAGE view = image_view(&dsp_screen.screen_buffer);
  backend.ko_dsp_backend.blit_image(&desc, &view);
  ko_dsp_unlock(dsp_dd.dsp_back);
  return 1;
}

// Centring writes the new position into the caller's image, even when there are no surfaces to
// draw on. The picture goes to the back surface and appears with the next present.
void ko_dsp_show_image(PCX_BITMAP* image, uint8_t flags) {
  if (!image) return;
  if (flags & KO_IMG_CENTRE) {
    int32_t w = rect_width(dsp.client_rect), h = rect_height(dsp.client_rect);
    // ko_win_track_client does not update client_rect in full screen, so the size comes from the
    // mode there.
    if (dsp.dsp_fullscreen && dsp_screen.current_mode >= 0) {
      w = dsp_screen.video_modes[dsp_screen.current_mode].width;
      h = dsp_screen.video_modes[dsp_screen.current_mode].height;
    }
    // A 320x200 picture in a 640x480 mode lands at 160,140. A picture 800 wide gets x = -80, so
    // equal parts hang over on both sides.
    image->x = static_cast<int16_t>((w - image->width) / 2);
    image->y = static_cast<int16_t>((h - image->height) / 2);
  }
  if (have_surfaces()) dsp_copy_to_surface(dsp_dd.dsp_back, image);
}

int32_t ko_dsp_blit_to_primary() {
  if (!have_surfaces()) return 1;
  // A copy of the structure that shares the pixels, so the position can change without moving the
  // screen buffer itself.
  PCX_BITMAP at = dsp_screen.screen_buffer;
  if (!dsp.dsp_fullscreen) {
    // In a window the primary surface is the whole desktop, so the picture has to start at the
    // client area's screen position.
    at.x = static_cast<int16_t>(dsp.client_screen_rect.left);
    at.y = static_cast<int16_t>(dsp.client_screen_rect.top);
  }
  dsp_copy_to_surface(dsp_dd.dsp_primary, &at);
  return 1;
}

int32_t ko_dsp_present() {
  if (!have_surfaces() || !dsp_dd.dsp_present_slot) return 0;
  return dsp_dd.dsp_present_slot();
}

int32_t ko_dsp_present_window() {
  dd_blt_fx fx = {0};
  for (int attempt = 0; attempt < RETRIES; ++attempt) {
    hresult r = dd_blt(dsp_dd.dsp_primary, &dsp.client_screen_rect, dsp_dd.dsp_back, &dsp.client_rect, DDBLT_WAIT, &fx);
    if (r == DDERR_WASSTILLDRAWING) continue;
    // The restore has already redrawn the back surface. The blit is not repeated, so the new
    // contents wait for the next present.
    if (r == DDERR_SURFACELOST) return ko_dsp_restore_primary() == DD_OK ? 1 : 0;
    return r == DD_OK ? 1 : 0;
  }
  return 0;
}

// Source and destination are the same rectangle, so the game area is copied unscaled to the same
// place on the primary.
int32_t ko_dsp_present_rect() {
  for (int attempt = 0; attempt < RETRIES; ++attempt) {
    hresult r = dd_blt(dsp_dd.dsp_primary, &dsp.game_rect, dsp_dd.dsp_back, &dsp.game_rect, DDBLT_WAIT, nullptr);
    if (r == DDERR_WASSTILLDRAWING) continue;
    if (r == DDERR_SURFACELOST && ko_dsp_restore_primary() == DD_OK) r = DD_OK;
    if (r != DD_OK) return present_failed();
    present.present_error_shown = false;
    return 1;
  }
  return present_failed();
}

int32_t ko_dsp_present_flip() {
  for (int attempt = 0; attempt < RETRIES; ++attempt) {
    // Without DDFLIP_WAIT a busy device returns at once, and the loop limits how often it is asked
    // again. The result is 1 even when the flip was skipped.
    hresult r = dd_flip(dsp_dd.dsp_primary, nullptr, 0);
    if (r == DDERR_WASSTILLDRAWING) continue;
    if (r == DDERR_SURFACELOST) ko_dsp_restore_primary();
    break;
  }
  return 1;
}
