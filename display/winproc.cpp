// The display's window procedure, last in the main window's chain, and the
// Display menu's commands.
#include "display/internal/dsp_state.h"

using namespace plat;

namespace {

// Posted rather than sent, so the press is handled after the current message; WM_LBUTTONDOWN then
// redraws in full screen and sets the active flag again.
void post_click() { post_message(win.main_window, WM_LBUTTONDOWN, 0, 0); }

// The 256-colour option: the same size at 8 bits, or back at the desktop's depth.
void toggle_eight_bit() {
  // Flipped first because the depth below is derived from it, and flipped back if no mode fits.
  // Without a current mode the option still changes, but no switch is made.
  dsp.dsp_eight_bit = !dsp.dsp_eight_bit;
  if (dsp_screen.current_mode < 0) return;
  int16_t depth = dsp.dsp_eight_bit              ? 8
                  : dsp_screen.desktop_mode >= 0 ? dsp_screen.video_modes[dsp_screen.desktop_mode].bits_per_pixel
                                                 : 0;
  int16_t mode = ko_dsp_find_mode(dsp_screen.video_modes[dsp_screen.current_mode].width,
                                  dsp_screen.video_modes[dsp_screen.current_mode].height, depth);
  if (mode == KO_NO_MODE) {
    dsp.dsp_eight_bit = !dsp.dsp_eight_bit;
    ko_win_msgbox("This resolution isn't supported!", nullptr, 0);
    return;
  }
  ko_dsp_set_mode(mode);
}

void default_size() {
  if (!dsp.dsp_fullscreen) {
    // The window keeps its top left corner and only returns to the base size.
    ko_win_set_size(dsp.window_rect.left, dsp.window_rect.top, dsp.dsp_app->base_width, dsp.dsp_app->base_height,
                    nullptr);
  } else {
    // ko_dsp_resize takes differences, not sizes: a base width of 640 against a buffer of 800
    // passes -160.
    ko_dsp_resize(&dsp_screen.screen_buffer,
                  static_cast<int16_t>(dsp.dsp_app->base_width - dsp_screen.screen_buffer.width),
                  static_cast<int16_t>(dsp.dsp_app->base_height - dsp_screen.screen_buffer.height), &dsp.game_rect);
  }
}

void choose_preset(int32_t i) {
  // The index comes straight from a menu id, so it is checked against the number of preset items
  // before the table is read.
  if (i < 0 || i >= win.dsp_preset_items || dsp_screen.current_mode < 0) return;
  const KO_VIDEO_PRESET& p = dsp.dsp_app->presets[i];
  // A preset names only a size. The depth is 8 with the 256-colour option on, otherwise that of
  // the current mode; a size with no such mode is ignored silently.
  int16_t mode = ko_dsp_find_mode(
      p.width, p.height, dsp.dsp_eight_bit ? 8 : dsp_screen.video_modes[dsp_screen.current_mode].bits_per_pixel);
  if (mode != KO_NO_MODE) ko_dsp_set_mode(mode);
}

void choose_language(int32_t i) {
  if (!dsp.dsp_app->multi_language || i < 0 || i >= win.dsp_language_items || !dsp.dsp_app->language) return;
  int32_t id = dsp.dsp_app->languages[i].id;
  if (id == *dsp.dsp_app->language) return;
  *dsp.dsp_app->language = id;
  // The menu is loaded again only after the new id is stored through the application's pointer.
  ko_dsp_load_menu(dsp.dsp_app);
}

// The desktop's own drawing takes the screen back, with the menu bar on it.
void show_menu_bar() {
  // The flip comes first, so that the menu bar is drawn on the surface that is then on screen.
  dd_flip_to_gdi_surface(dsp_dd.dsp_device);
  draw_menu_bar(win.main_window);
}

// The menu bar in full screen: at 640 x 480 or more the desktop's drawing
// takes over for the menu; a smaller mode first switches to the desktop's
// size and comes back here once more in that mode.
void enter_menu_fullscreen(wparam wp, lparam lp) {
  const KO_MODE& m = dsp_screen.video_modes[dsp_screen.current_mode];
  if (m.width >= 640 && m.height >= 480) {
    show_menu_bar();
    // Set when the menu forced a mode switch. The picture is copied to the primary once on the
    // second pass, and the flag is cleared so that later menus skip it.
    if (dsp.dsp_menu_switched) {
      ko_dsp_blit_to_primary();
      dsp.dsp_menu_switched = 0;
    }
    return;
  }
  if (dsp_screen.desktop_mode < 0) return;
  const KO_MODE& d = dsp_screen.video_modes[dsp_screen.desktop_mode];
  int16_t mode = ko_dsp_find_mode(d.width, d.height, dsp.dsp_eight_bit ? 8 : m.bits_per_pixel);
  // The desktop's size is tried at the depth in use; if there is no such mode, the desktop's own
  // mode serves.
  ko_dsp_set_mode(mode == KO_NO_MODE ? dsp_screen.desktop_mode : mode);
  dsp.dsp_menu_switched = 1;
  // The same message is queued again, so the menu is handled a second time with the larger mode
  // current and the branch above can run.
  post_message(win.main_window, WM_ENTERMENULOOP, wp, lp);
}

}  // namespace

void ko_win_flip_to_gdi() {
  if (dsp.dsp_fullscreen) return;
  show_menu_bar();
  ko_dsp_blit_to_primary();
}

// Ids from 50100 choose a preset, from 50201 a video mode and from 50300 a language, the offset
// being the index: 50203 sets mode 2. 50200 belongs to no range. Every path but the notice of
// 50007 ends in a posted click, even for an unknown id.
void ko_dsp_command(uint32_t id) {
  switch (id) {
    case 50001: ko_dsp_lowres_fullscreen(); break;
    case 50002: ko_dsp_hires_fullscreen(); break;
    // Takes the same path as Alt+Enter, through the WM_SYSKEYUP case below.
    case 50003: post_message(win.main_window, WM_SYSKEYUP, VK_RETURN, 0); break;
    case 50004: toggle_eight_bit(); break;
    case 50005: default_size(); break;
    case 50007: ko_win_msgbox("3D hardware acceleration is not operational yet", "Notice", 0); return;
    default:
      if (id >= 50100 && id < 50200) choose_preset(static_cast<int32_t>(id - 50100));
      else if (id >= 50201 && id < 50300 && static_cast<int32_t>(id - 50201) < dsp_screen.mode_count)
        ko_dsp_set_mode(static_cast<int16_t>(id - 50201));
      else if (id >= 50300 && id < 50400) choose_language(static_cast<int32_t>(id - 50300));
      break;
  }
  post_click();
}

// A case that breaks still reaches def_window_proc at the end; those that return 0 keep the
// default handling from happening.
lresult ko_dsp_wndproc(window_handle window, uint32_t message, wparam wp, lparam lp) {
  switch (message) {
    case WM_DESTROY:
      post_quit(0);
      break;
    case WM_MOVE:
    case WM_SIZE:
      if (!dsp.dsp_active) ko_win_track_client();
      break;
    case WM_ACTIVATE: {
      // The state is the low word; the high word only says the window is
      // minimised, which must not turn a deactivation into an activation.
      int32_t state = low_word(wp);
      dsp_set_active_flag(state);
      set_priority_class(state ? HIGH_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS);
      if (state && dsp.dsp_ready) {
        // The palette goes in before the redraw, so that the 8-bit picture appears in its own
        // colours.
        if (dsp.dsp_eight_bit && backend.ko_dsp_backend.set_palette)
          backend.ko_dsp_backend.set_palette(dsp_screen.display_palette);
        ko_dsp_redraw();
      }
      break;
    }
    case WM_PAINT:
      begin_paint(window);
      if (dsp.dsp_ready && !dsp.dsp_fullscreen && splash.splash_window) ko_dsp_present();
      end_paint(window);
      break;
    case WM_DISPLAYCHANGE:
      if (dsp.dsp_ready && dsp_screen.current_mode >= 0) {
        int32_t w = low_word(static_cast<uintptr_t>(lp)), h = high_word(static_cast<uintptr_t>(lp));
        const KO_MODE& m = dsp_screen.video_modes[dsp_screen.current_mode];
        // wp carries the new depth, lp the width and height. A change that already matches the
        // current mode needs no switch.
        if (w != m.width || h != m.height || static_cast<int32_t>(wp) != m.bits_per_pixel) {
          int16_t mode = ko_dsp_find_mode(w, h, static_cast<int16_t>(wp));
          if (mode != KO_NO_MODE) ko_dsp_set_mode(mode);
        }
      }
      break;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      // Returning here keeps the default procedure from drawing the window frame over the picture.
      if (dsp.dsp_active && dsp.dsp_ready && (dsp.dsp_fullscreen || splash.splash_window)) return 0;
      break;
    case WM_KEYDOWN:
      if (wp >= '1' && wp <= '4' && dsp.dsp_fullscreen) {
        // Keys 1 and 2 change the width by -12 and +12, keys 3 and 4 the height likewise.
        static const int16_t step[4][2] = {{-12, 0}, {12, 0}, {0, -12}, {0, 12}};
        ko_dsp_resize(&dsp_screen.screen_buffer, step[wp - '1'][0], step[wp - '1'][1], &dsp.game_rect);
      } else if (wp == VK_F4) {
        post_message(win.main_window, WM_SYSKEYUP, VK_RETURN, 0);
        post_click();
      } else if (wp == VK_F9) {
        ko_dsp_snapshot();
      }
      break;
    case WM_SYSKEYUP:
      if (wp == VK_RETURN) {
        ko_dsp_toggle_fullscreen();
        post_click();
      } else if (wp == VK_TAB && dsp.dsp_fullscreen) {
        // The minimise is only queued, so the toggle out of full screen on the next line happens
        // before it.
        post_message(win.main_window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ko_dsp_toggle_fullscreen();
        post_click();
      }
      break;
    case WM_COMMAND:
      ko_dsp_command(static_cast<uint32_t>(wp));
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of this value internally, so they are masked off before
      // comparing.
      switch (wp & 0xFFF0) {
        case SC_MINIMIZE:
          dsp_set_active_flag(0);
          dsp.dsp_minimized = 1;
          break;
        case SC_MAXIMIZE:
          ko_dsp_lowres_fullscreen();
          post_click();
          // Maximising means full screen here, so the default maximise must not follow.
          return 0;
        case SC_RESTORE:
          dsp_set_active_flag(1);
          dsp.dsp_minimized = 0;
          if (dsp.dsp_ready) ko_dsp_redraw();
          break;
        case SC_SCREENSAVE:
        case SC_MONITORPOWER:
          // Swallowing these two keeps the screen saver and the monitor's power saving from
          // starting.
          return 0;
        default:
          break;
      }
      break;
    case WM_LBUTTONDOWN:
      if (dsp.dsp_fullscreen && dsp.dsp_ready) ko_dsp_redraw();
      dsp_set_active_flag(1);
      break;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
      // The active flag is off while a menu or a drag runs; a click, real or posted, sets it
      // again.
      dsp_set_active_flag(0);
      if (message == WM_ENTERMENULOOP && dsp.dsp_fullscreen && dsp_screen.current_mode >= 0)
        enter_menu_fullscreen(wp, lp);
      break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
      // For WM_PALETTECHANGED wp names the window that caused the change; answering our own change
      // would set off another.
      if (dsp_dd.dsp_dd_palette && (message == WM_QUERYNEWPALETTE || reinterpret_cast<window_handle>(wp) != window))
        dd_surface_set_palette(dsp_dd.dsp_primary, dsp_dd.dsp_dd_palette);
      break;
    default:
      break;
  }
  return def_window_proc(window, message, wp, lp);
}
