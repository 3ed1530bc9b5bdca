// The window side of the display: the main window, the display settings,
// the window's size and the screen buffer that follows it, full-screen
// toggles, the language keys and the message box of the whole system.
#include <cstdio>

#include "core/ko_ini.h"
#include "core/ko_io.h"
#include "display/display_hooks.h"
#include "display/internal/dsp_state.h"
#include "display/internal/file_state.h"

using namespace plat;

// The handles shared by the display code. main_window is null until ko_win_create has run, and the
// sizing code tests for that because the settings are turned into a window rectangle without
// needing a window.
win_state win;

namespace {

// The styles windowed_rect adds and fullscreen_rect takes away, so the two undo each other on a
// toggle.
constexpr uint32_t FRAME_STYLES = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Room for the longest text written here: four 32-bit numbers of up to 11 characters, three commas
// and the terminator make 48.
constexpr int POSITION_TEXT = 64;

const char* settings_file() { return ko_io_get_ini_path(); }

int32_t at_least(int32_t v, int32_t low) { return v < low ? low : v; }
int32_t at_most(int32_t v, int32_t high) { return v > high ? high : v; }

void offset(rect& r, int32_t dx, int32_t dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
}

// Keeps a window rectangle on the work area.
void fit_work_area(rect& r) {
  rect wa = {};
  work_area(wa);
  // A window left of the work area is moved to its edge; one that starts beyond the right side
  // goes to x = 0. The size is kept, and the vertical direction works the same way.
  if (r.left < wa.left) offset(r, wa.left - r.left, 0);
  else if (r.left > wa.right) offset(r, -r.left, 0);
  if (r.top < wa.top) offset(r, 0, wa.top - r.top);
  else if (r.top > wa.bottom) offset(r, 0, -r.top);
  // Only a window larger than the work area is cut, and its left and top edges stay in place.
  if (rect_width(r) > rect_width(wa)) r.right = r.left + rect_width(wa);
  if (rect_height(r) > rect_height(wa)) r.bottom = r.top + rect_height(wa);
}

// Turns a client size into the outer rectangle of the window. On the way it raises w and h to the
// minimum, resizes the screen buffer and restores the frame styles, so a call changes state even
// when the caller wants just the rectangle.
rect windowed_rect(int32_t left, int32_t top, int32_t& w, int32_t& h) {
  int32_t cw = at_least(w, dsp.dsp_app->min_width), ch = at_least(h, dsp.dsp_app->min_height);
  // ko_dsp_resize takes differences, not sizes: going from 640 to 800 wide passes 160.
  ko_dsp_resize(&dsp_screen.screen_buffer, static_cast<int16_t>(cw - dsp_screen.screen_buffer.width),
                static_cast<int16_t>(ch - dsp_screen.screen_buffer.height), nullptr);
  w = cw;
  h = ch;
  rect r = {0, 0, w, h};
  if (win.main_window) {
    // The style is settled before the rectangle is adjusted, since the frame's thickness depends
    // on it.
    uint32_t style = get_window_style(win.main_window) | FRAME_STYLES;
    set_window_style(win.main_window, style);
    adjust_window_rect(r, style, get_menu(win.main_window) != nullptr);
  } else {
    // There is no window yet, so the style that ko_win_create will use is assumed, with a menu.
    adjust_window_rect(r, WS_OVERLAPPEDWINDOW, true);
  }
  // The adjustment pushes the left and top edges below zero, say to -4 and -42. Moving them back
  // to 0 makes left and top the position of the outer corner, not of the client area.
  if (r.left < 0) offset(r, -r.left, 0);
  if (r.top < 0) offset(r, 0, -r.top);
  offset(r, left, top);
  fit_work_area(r);
  return r;
}

// Needs a valid current_mode, which ko_win_set_size checks first. The window gets the full size of
// the mode, while the buffer may be smaller: asking for 800 in a 640 wide mode gives a buffer of
// 640.
rect fullscreen_rect(int32_t w, int32_t h) {
  const KO_MODE& m = dsp_screen.video_modes[dsp_screen.current_mode];
  ko_dsp_resize(&dsp_screen.screen_buffer, static_cast<int16_t>(at_most(w, m.width) - dsp_screen.screen_buffer.width),
                static_cast<int16_t>(at_most(h, m.height) - dsp_screen.screen_buffer.height), nullptr);
  if (win.main_window) {
    uint32_t style = get_window_style(win.main_window);
    if (style & FRAME_STYLES) set_window_style(win.main_window, (style & ~FRAME_STYLES) | WS_BORDER);
  }
  return {0, 0, m.width, m.height};
}

bool parse_position(const char* text, int32_t v[4]) {
  long a, b, c, d;
  // All four numbers must be there: "10,20,300" is refused and leaves v untouched.
  if (std::sscanf(text, "%ld,%ld,%ld,%ld", &a, &b, &c, &d) != 4) return false;
  v[0] = static_cast<int32_t>(a);
  v[1] = static_cast<int32_t>(b);
  v[2] = static_cast<int32_t>(c);
  v[3] = static_cast<int32_t>(d);
  return true;
}

// Sizing sends moves and sizes to the window procedure, which tracks the
// client area again; this keeps a window that cannot reach its minimum size
// (a work area too small for it) from going round in circles.
struct track_state {
  bool tracking = false;
};
track_state track;

// The list ends at an entry with width 0. The loop runs on after a match, so the last preset with
// the flag wins; a missing list gives null.
const KO_VIDEO_PRESET* preset_with(int16_t flag) {
  const KO_VIDEO_PRESET* found = nullptr;
  for (const KO_VIDEO_PRESET* p = dsp.dsp_app->presets; p && p->width; ++p)
    if (p->flags & flag) found = p;
  return found;
}

int32_t preset_fullscreen(int16_t flag) {
  const KO_VIDEO_PRESET* p = preset_with(flag);
  // Presets are looked up as 8-bit modes. With no preset or no such mode nothing is changed, and
  // the result is still 1.
  int16_t mode = p ? ko_dsp_find_mode(p->width, p->height, 8) : KO_NO_MODE;
  if (mode == KO_NO_MODE) return 1;
  // Set before the switch, so that ko_dsp_set_mode stores the mode as the full-screen one.
  dsp.dsp_fullscreen = 1;
  ko_dsp_set_mode(mode);
  // The size is taken from current_mode and not from the preset, because a failed switch may have
  // fallen back to the desktop mode.
  if (dsp_screen.current_mode >= 0)
    ko_dsp_resize(
        &dsp_screen.screen_buffer,
        static_cast<int16_t>(dsp_screen.video_modes[dsp_screen.current_mode].width - dsp_screen.screen_buffer.width),
        static_cast<int16_t>(dsp_screen.video_modes[dsp_screen.current_mode].height - dsp_screen.screen_buffer.height),
        &dsp.game_rect);
  return 1;
}

}  // namespace

void window_reset_state() { track = {}; }

// Leaves full screen, marks the program inactive and turns input off while the box is open, then
// undoes this in reverse order. The box belongs to the splash window while a splash is open.
int32_t ko_win_msgbox(const char* text, const char* caption, uint32_t flags) {
  // Remembered, because the toggle changes the flag. Without a created display there is nothing to
  // toggle, which also lets errors during creation be shown.
  bool was_fullscreen = dsp.dsp_fullscreen && dsp.dsp_created;
  if (was_fullscreen) ko_dsp_toggle_fullscreen();
  bool was_active = dsp.dsp_active != 0;
  if (was_active) dsp_set_active_flag(0);
  display_hook().input_activate(0);
  int result = message_box(win.msgbox_owner, text, caption, flags | MB_SYSTEMMODAL);
  display_hook().input_activate(1);
  if (was_active) dsp_set_active_flag(1);
  if (was_fullscreen) ko_dsp_toggle_fullscreen();
  return result;
}

int32_t ko_dsp_fatal(const char* text) {
  ko_win_msgbox(text, dsp.dsp_app ? dsp.dsp_app->title : nullptr, 0);
  // The close is only posted: this method returns, and the caller goes on until the message is
  // handled.
  post_message(win.main_window, WM_CLOSE, 0, 0);
  return 0;
}

// dsp.window_rect must already be filled, as ko_dsp_load_settings does. Returns 0 when the class
// or the window cannot be had.
int32_t ko_win_create(KO_APP* app) {
  win.main_instance = app->instance;
  window_class wc = {app->class_name, app->window_proc, CS_VREDRAW | CS_HREDRAW | CS_OWNDC, app->icon_name,
                     app->menu_name};
  if (!register_class(wc)) return 0;
  win.main_window = create_window(app->class_name, app->title, WS_OVERLAPPEDWINDOW, dsp.window_rect.left,
                                  dsp.window_rect.top, rect_width(dsp.window_rect), rect_height(dsp.window_rect));
  if (!win.main_window) return 0;
  set_window_pos(win.main_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Reads back the rectangles the system really gave the window, which may differ from those asked
  // for.
  get_window_rect(win.main_window, dsp.window_rect);
  get_client_rect(win.main_window, dsp.client_rect);
  app->window = win.main_window;
  // An open splash keeps the message boxes until it closes.
  if (!win.msgbox_owner) win.msgbox_owner = win.main_window;
  return 1;
}

// Reads the wanted mode, the window rectangle, the full-screen flag and the game rectangle. It
// needs dsp.dsp_app for the base size and the defaults.
void ko_dsp_load_settings() {
  char text[POSITION_TEXT];
  int32_t v[4];
  if (ko_io_get_string("Display", "Resolution", text, sizeof text, settings_file())) {
    long w, h;
    int bpp;
    // The text has the form 640x480x8; unless all three numbers are read, wanted_mode stays as it
    // was.
    if (std::sscanf(text, "%ldx%ldx%d", &w, &h, &bpp) == 3)
      dsp.wanted_mode = {static_cast<int32_t>(w), static_cast<int32_t>(h), static_cast<int16_t>(bpp)};
  }

  rect r = {0, 0, dsp.dsp_app->base_width, dsp.dsp_app->base_height};
  adjust_window_rect(r, WS_OVERLAPPEDWINDOW, true);
  int32_t sw = 0, sh = 0;
  screen_size(sw, sh);
  // A negative position in the app means centred on the screen.
  int32_t left = dsp.dsp_app->window_x >= 0 ? dsp.dsp_app->window_x : (sw - rect_width(r)) >> 1;
  int32_t top = dsp.dsp_app->window_y >= 0 ? dsp.dsp_app->window_y : (sh - rect_height(r)) >> 1;
  char fallback[POSITION_TEXT];
  // Written in the form of the stored setting, so that the default and the setting go through the
  // same parser.
  std::snprintf(fallback, sizeof fallback, "%ld,%ld,%ld,%ld", static_cast<long>(left), static_cast<long>(top),
                static_cast<long>(dsp.dsp_app->base_width), static_cast<long>(dsp.dsp_app->base_height));

  if (!ko_io_get_string("Display", "WindowPosition", text, sizeof text, settings_file()))
    std::snprintf(text, sizeof text, "%s", fallback);
  // Makes ko_win_set_size take its windowed branch, which needs no current mode. The real flag is
  // read only afterwards.
  dsp.dsp_fullscreen = 0;
  if (parse_position(text, v)) ko_win_set_size(v[0], v[1], v[2], v[3], &dsp.window_rect);

  int32_t full = 0;
  dsp.dsp_fullscreen =
      ko_io_get_int("Display", "Fullscreen", &full, settings_file()) ? full : dsp.dsp_app->default_fullscreen;

  if (!ko_io_get_string("Display", "FullPosition", text, sizeof text, settings_file()))
    std::snprintf(text, sizeof text, "%s", fallback);
  // Stored as left, top, width and height: 10,20,320,200 becomes a rectangle from 10,20 to
  // 330,220.
  if (parse_position(text, v)) dsp.game_rect = {v[0], v[1], v[0] + v[2], v[1] + v[3]};
}

void ko_dsp_mark_fullscreen() { ko_io_put_int("Display", "Fullscreen", 1, settings_file()); }

void ko_dsp_save_settings() {
  char text[POSITION_TEXT];
  ko_io_put_int("Display", "Fullscreen", dsp.dsp_fullscreen, settings_file());
  if (dsp_screen.current_mode >= 0) {
    const KO_MODE& m = dsp_screen.video_modes[dsp_screen.current_mode];
    std::snprintf(text, sizeof text, "%dx%dx%d", m.width, m.height, m.bits_per_pixel);
    ko_io_put_string("Display", "Resolution", text, settings_file());
  }
  // The position is that of the outer window but the size is that of the client area, because
  // windowed_rect adds the frame again at the next start. Saving the outer size would make the
  // window grow with each run.
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", dsp.window_rect.left, dsp.window_rect.top,
                rect_width(dsp.client_rect), rect_height(dsp.client_rect));
  ko_io_put_string("Display", "WindowPosition", text, settings_file());
  std::snprintf(text, sizeof text, "%d,%d,%d,%d", dsp.game_rect.left, dsp.game_rect.top, rect_width(dsp.game_rect),
                rect_height(dsp.game_rect));
  ko_io_put_string("Display", "FullPosition", text, settings_file());
}

// 0 can mean a stored language 0 as well as no setting; *app->language is written only when the
// setting was found.
int32_t ko_lang_load(KO_APP* app) {
  if (!app || !app->multi_language) return 0;
  int32_t value = 0;
  if (!ko_io_get_int("Application", "Language", &value, settings_file())) return 0;
  if (app->language) *app->language = value;
  return value;
}

// Gives the index in the list, not the language id, or -1 when it is not there. An entry without
// menu text ends the list.
int32_t ko_lang_find(KO_APP* app) {
  if (!app || !app->languages || !app->language) return -1;
  for (int32_t i = 0; app->languages[i].menu_text; ++i)
    if (app->languages[i].id == *app->language) return i;
  return -1;
}

void ko_lang_save(KO_APP* app) {
  if (app && app->multi_language && app->language)
    ko_io_put_int("Application", "Language", *app->language, settings_file());
}

// With out set, the rectangle is handed back and the window is not moved, but the screen buffer
// and the window's styles have already been changed. Without it the window must exist.
void ko_win_set_size(int32_t left, int32_t top, int32_t w, int32_t h, rect* out) {
  if (dsp.dsp_fullscreen && dsp_screen.current_mode < 0) return;
  rect r = dsp.dsp_fullscreen ? fullscreen_rect(w, h) : windowed_rect(left, top, w, h);
  if (out) {
    *out = r;
    return;
  }
  set_window_pos(win.main_window, nullptr, r.left, r.top, rect_width(r), rect_height(r), SWP_NOZORDER);
  draw_menu_bar(win.main_window);
  redraw_window(win.main_window, RDW_INVALIDATE | RDW_FRAME);
  ko_win_track_client();
}

// Brings the stored rectangles and the screen buffer in line with the window after a move or a
// size change. A minimized window is left out, so its empty client area does not replace the
// stored one.
void ko_win_track_client() {
  if (dsp.dsp_minimized || !dsp.dsp_created || dsp_screen.current_mode < 0) return;
  if (dsp.dsp_fullscreen) {
    // Moving the window below sends messages that can lead back here; the inner call stops at this
    // test.
    if (track.tracking) return;
    track.tracking = true;
    const KO_MODE& m = dsp_screen.video_modes[dsp_screen.current_mode];
    set_window_pos(win.main_window, nullptr, 0, 0, m.width, m.height, SWP_NOZORDER | SWP_NOACTIVATE);
    track.tracking = false;
    ko_dsp_redraw();
    return;
  }
  get_window_rect(win.main_window, dsp.window_rect);
  get_client_rect(win.main_window, dsp.client_rect);
  int32_t x = 0, y = 0;
  client_to_screen(win.main_window, x, y);
  // The destination of ko_dsp_present_window, so it has to be renewed after a move even when the
  // size is the same.
  dsp.client_screen_rect = {x, y, x + rect_width(dsp.client_rect), y + rect_height(dsp.client_rect)};
  int32_t cw = rect_width(dsp.client_rect), ch = rect_height(dsp.client_rect);
  // At or above the minimum size the buffer follows the client area; below it the window is
  // enlarged instead.
  if (cw >= dsp.dsp_app->min_width && ch >= dsp.dsp_app->min_height) {
    ko_dsp_resize(&dsp_screen.screen_buffer, static_cast<int16_t>(cw - dsp_screen.screen_buffer.width),
                  static_cast<int16_t>(ch - dsp_screen.screen_buffer.height), nullptr);
  } else if (!track.tracking) {
    track.tracking = true;
    // This calls ko_win_track_client again with the flag set. If the window is still too small,
    // the inner call skips both branches and just presents, which ends the recursion.
    ko_win_set_size(dsp.window_rect.left, dsp.window_rect.top, at_least(cw, dsp.dsp_app->min_width),
                    at_least(ch, dsp.dsp_app->min_height), nullptr);
    track.tracking = false;
  }
  ko_dsp_present();
}

// Returns 1 when the display is now in a window and 0 in full screen. The flag is read again at
// the end, so a full-screen switch that fell back to a window gives 1.
int32_t ko_dsp_toggle_fullscreen() {
  // Flipped before the switch, because ko_dsp_set_mode reads it to decide which of the two
  // remembered modes to update.
  dsp.dsp_fullscreen = !dsp.dsp_fullscreen;
  if (dsp.dsp_fullscreen) {
    ko_dsp_set_mode(dsp_screen.fullscreen_mode);
  } else {
    ko_dsp_set_mode(dsp_screen.window_mode);
    // Back on an 8-bit desktop, the program's colours are sent again and the picture is redrawn
    // with them before the present.
    if (dsp.dsp_active && dsp.dsp_ready && dsp.dsp_eight_bit && backend.ko_dsp_backend.set_palette) {
      backend.ko_dsp_backend.set_palette(dsp_screen.display_palette);
      ko_dsp_redraw();
    }
  }
  ko_dsp_present();
  return dsp.dsp_fullscreen ? 0 : 1;
}

int32_t ko_dsp_lowres_fullscreen() { return preset_fullscreen(KO_PRESET_LOWRES); }
int32_t ko_dsp_hires_fullscreen() { return preset_fullscreen(KO_PRESET_HIGHRES); }
