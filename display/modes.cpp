// The video mode table: detection from the device's list, look-up, and the
// switch to a mode with its fallback to the desktop mode.
#include "display/internal/dsp_state.h"

using namespace plat;

namespace {

// Shown when the device calls all succeeded but the table still gave no current or no desktop
// mode; a failed call shows its own short text through detection_failed instead.
const char* const DETECTION_MESSAGE =
    "We could not determine the graphic mode. You probably tried to run this programm from a fullscreen DOS "
    "shell. Now that we are back into windows mode we are going to check the video modes one last time. If you "
    "get this message again then there is something we cannot figure out on your system and this program will "
    "quit.You should try to run it again by double clicking on its icon...";

// Refresh rate and kind count too, so two modes that differ in nothing but the refresh rate are
// both kept.
bool same_mode(const KO_MODE& a, const KO_MODE& b) {
  return a.width == b.width && a.height == b.height && a.bits_per_pixel == b.bits_per_pixel &&
         a.refresh_rate == b.refresh_rate && a.kind == b.kind;
}

// Appends one reported mode. A second detection reports the same modes
// again; those already in the table are not stored twice.
int ko_dsp_enum_mode_cb(const dd_surface_desc& d, void*) {
  // The standard VGA flag is tested first, so a mode reported with both flags is stored as
  // standard VGA, the kind that ko_dsp_find_mode passes over.
  KO_MODE m = {static_cast<int32_t>(d.width), static_cast<int32_t>(d.height),
               static_cast<int16_t>(d.pixel_format.bits_per_pixel & 0xFFFF), d.refresh_rate,
               (d.caps & DDSCAPS_STANDARDVGAMODE) ? KO_MODE_STANDARD_VGA
               : (d.caps & DDSCAPS_MODEX)         ? KO_MODE_MODEX
                                                  : KO_MODE_ORDINARY};
  for (int16_t i = 0; i < dsp_screen.mode_count; ++i)
    if (same_mode(dsp_screen.video_modes[i], m)) return DDENUMRET_OK;
  // Once the table is full, further modes are dropped, but the enumeration still runs to its end
  // and counts as a success.
  if (dsp_screen.mode_count < KO_DSP_MAX_MODES) dsp_screen.video_modes[dsp_screen.mode_count++] = m;
  return DDENUMRET_OK;
}

// Refresh rate and kind are ignored here, so several entries can match one size; whether the first
// or the last wins depends on the caller's loop.
bool matches(const KO_MODE& m, int32_t w, int32_t h, int32_t bpp) {
  return m.width == w && m.height == h && m.bits_per_pixel == bpp;
}

// A failed device call of the detection: the box with the window title. The
// close is only posted when this was the last try, so a detection that works
// on its retry does not leave a close message behind.
int32_t detection_failed(dd_device device, const char* text, int32_t last_try) {
  // The device is null when its creation was the call that failed.
  if (device) dd_release(device);
  ko_win_msgbox(text, dsp.dsp_app ? dsp.dsp_app->title : nullptr, 0);
  if (last_try) post_message(win.main_window, WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

// Works on a temporary device: fills the table, picks the start-up modes from it and releases the
// device again. The table is not emptied first, so indices from an earlier detection stay valid.
// Returns 1 when both a current and a desktop mode are known.
int32_t ko_dsp_detect_modes(int32_t last_try) {
  dsp.dsp_ready = 0;
  dsp.dsp_created = 0;
  dsp_set_ready_mirror(0);
  dd_device device = nullptr;
  if (dd_create(device) != DD_OK) return detection_failed(nullptr, "DirectDraw Init FAILED 01", last_try);
  // DirectDraw lists Mode X modes only under a cooperative level with DDSCL_ALLOWMODEX, which
  // itself needs exclusive full screen, so this level has to be set before the enumeration.
  constexpr uint32_t coop = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NOWINDOWCHANGES | DDSCL_EXCLUSIVE |
                            DDSCL_ALLOWMODEX;
  if (dd_set_cooperative_level(device, win.main_window, coop) != DD_OK)
    return detection_failed(device, "DirectDraw Init FAILED 03", last_try);
  dd_caps caps = {};
  if (dd_get_caps(device, caps) != DD_OK) return detection_failed(device, "DirectDraw Init FAILED 03A", last_try);
  // With this flag, modes that differ only in refresh rate are reported one by one.
  uint32_t flags = DDEDM_REFRESHRATES;
  if (caps.surface_caps & DDSCAPS_STANDARDVGAMODE) flags |= DDEDM_STANDARDVGAMODES;
  if (dd_enum_display_modes(device, flags, ko_dsp_enum_mode_cb, nullptr) != DD_OK)
    return detection_failed(device, "DirectDraw Init FAILED 03B", last_try);
  dd_surface_desc desktop = {};
  if (dd_get_display_mode(device, desktop) != DD_OK)
    return detection_failed(device, "DirectDraw Init FAILED 03C", last_try);

  int32_t dw = static_cast<int32_t>(desktop.width), dh = static_cast<int32_t>(desktop.height);
  int32_t dbpp = static_cast<int32_t>(desktop.pixel_format.bits_per_pixel);
  // A current mode chosen earlier is kept. Otherwise the first entry with the wanted size and
  // depth is taken.
  if (dsp_screen.current_mode == KO_NO_MODE)
    for (int16_t i = 0; i < dsp_screen.mode_count && dsp_screen.current_mode == KO_NO_MODE; ++i)
      if (matches(dsp_screen.video_modes[i], dsp.wanted_mode.width, dsp.wanted_mode.height,
                  dsp.wanted_mode.bits_per_pixel))
        dsp_screen.current_mode = i;
  // There is no early exit, so the last match becomes the desktop mode, while an unset current
  // mode takes the first. If entries 4 and 7 both match, desktop_mode ends as 7 and current_mode
  // as 4.
  for (int16_t i = 0; i < dsp_screen.mode_count; ++i)
    if (matches(dsp_screen.video_modes[i], dw, dh, dbpp)) {
      dsp_screen.desktop_mode = i;
      if (dsp_screen.current_mode == KO_NO_MODE) dsp_screen.current_mode = i;
    }
  // The starting pair for ko_dsp_toggle_fullscreen, which switches between these two indices.
  dsp_screen.window_mode = dsp_screen.desktop_mode;
  dsp_screen.fullscreen_mode = dsp_screen.current_mode;
  if (dsp_screen.current_mode != KO_NO_MODE && dsp_screen.video_modes[dsp_screen.current_mode].bits_per_pixel == 8)
    dsp.dsp_eight_bit = 1;
  dd_release(device);

  if (dsp_screen.current_mode == KO_NO_MODE || dsp_screen.desktop_mode == KO_NO_MODE) {
    ko_win_msgbox(DETECTION_MESSAGE, nullptr, 0);
    return 0;
  }
  return 1;
}

// Returns the first match that is not a standard VGA mode. If 320x200x8 is entry 0 as standard VGA
// and entry 3 as Mode X, the result is 3.
int16_t ko_dsp_find_mode(int32_t width, int32_t height, int16_t bits_per_pixel) {
  for (int16_t i = 0; i < dsp_screen.mode_count; ++i)
    if (matches(dsp_screen.video_modes[i], width, height, bits_per_pixel) &&
        dsp_screen.video_modes[i].kind != KO_MODE_STANDARD_VGA)
      return i;
  return KO_NO_MODE;
}

// Must run before current_mode changes, because the old check mark is found through it. It also
// updates the 8-bit and full-screen flags; when the first test returns early, those flags stay as
// they are.
void ko_dsp_mode_menu_check(int16_t mode) {
  if (!dsp.dsp_app || !dsp.dsp_app->all_modes_menu_pos || !win.dsp_all_modes_menu || mode < 0 ||
      mode >= dsp_screen.mode_count)
    return;
  // Menu items follow the table order from this position on: with a first position of 5, mode 3 is
  // item 8.
  uint32_t first = static_cast<uint32_t>(dsp.dsp_app->all_modes_first_pos);
  if (dsp_screen.current_mode >= 0)
    check_menu_item(win.dsp_all_modes_menu, first + static_cast<uint32_t>(dsp_screen.current_mode),
                    MF_BYPOSITION | MF_UNCHECKED);
  dsp.dsp_eight_bit = dsp_screen.video_modes[mode].bits_per_pixel <= 8 ? 1 : 0;
  check_menu_item(win.dsp_all_modes_menu, first + static_cast<uint32_t>(mode), MF_BYPOSITION | MF_CHECKED);
  // Modes below 640x480, such as 320x200, are used in full screen only. The flag is never cleared
  // here.
  if (dsp_screen.video_modes[mode].width < 640 || dsp_screen.video_modes[mode].height < 480) dsp.dsp_fullscreen = 1;
}

void ko_dsp_set_mode(int16_t mode) {
  if (mode < 0 || mode >= dsp_screen.mode_count) return;
  // Comes before the test of dsp_fullscreen below, since it may set that flag for a small mode,
  // which must then be remembered as the full-screen mode.
  ko_dsp_mode_menu_check(mode);
  if (dsp.dsp_fullscreen) dsp_screen.fullscreen_mode = mode;
  else dsp_screen.window_mode = mode;
  dsp_screen.current_mode = mode;
  if (ko_dsp_create()) return;
  // One fallback: the desktop mode in a window. With the flag cleared, ko_win_msgbox below does
  // not toggle out of full screen, which would lead back into this method.
  dsp.dsp_fullscreen = 0;
  dsp_screen.current_mode = dsp_screen.desktop_mode;
  if (ko_dsp_create()) {
    ko_win_msgbox("An error occured while switching video mode. Using default video mode.", nullptr, 0);
  } else {
    ko_win_msgbox("Error switching mode, Quitting!", "Fatal Error", 0);
    post_message(win.main_window, WM_CLOSE, 0, 0);
  }
}
