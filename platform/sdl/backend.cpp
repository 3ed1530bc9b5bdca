// The SDL backend's windows: each window of the program is an SDL window
// with its own renderer. Desktop events become the program's messages; what
// the display device shows is drawn here, in a window or as a full-screen
// page scaled to fit the screen.

#include <algorithm>
#include <map>

#include "platform/internal/sdl.h"
#include "platform/sdl/sdl_backend.h"

namespace plat {

using namespace detail;

namespace sdl {

namespace {

// State shared by the backend's functions. ensure_video() fills the two flags, window creation and
// destruction keep the id map in step with the living SDL windows, and backend_modes() fills the
// mode list on first use.
struct video_state {
  bool video_tried = false;
  bool video_ok = false;
  // Holds handles, not pointers: window_of_id() passes each one through find() to reach the
  // record.
  std::map<uint32_t, window_handle> by_sdl_id;
  std::vector<mode_desc> mode_list;
};
video_state video;

// Starts SDL video on first use and remembers the outcome, so a failed start is logged once and
// not tried again. Callers that need the display ask here; video_ready() and backend_pump() only
// read the flag and never start video.
bool ensure_video() {
  if (!video.video_tried) {
    video.video_tried = true;
    // Hints go in before the subsystem starts, because SDL reads the signal handler hint while
    // initializing. The second hint keeps a full-screen window up when it loses focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    video.video_ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!video.video_ok) debug_output(SDL_GetError());
  }
  return video.video_ok;
}

// Keeps the overlapping top left part of the picture and fills new pixels with opaque black. Going
// from 640x480 to 800x400 copies 640 pixels of each of the first 400 rows. Negative sizes count as
// zero, and an unchanged size keeps both pixels and texture.
void resize_canvas(sdl_window& s, int32_t w, int32_t h) {
  w = std::max(0, w);
  h = std::max(0, h);
  if (w == s.canvas_w && h == s.canvas_h) return;
  std::vector<uint32_t> next(static_cast<size_t>(w) * h, 0xFF000000u);
  for (int32_t y = 0; y < std::min(h, s.canvas_h); ++y) {
    std::copy_n(s.canvas.begin() + static_cast<ptrdiff_t>(y) * s.canvas_w, std::min(w, s.canvas_w),
                next.begin() + static_cast<ptrdiff_t>(y) * w);
  }
  s.canvas.swap(next);
  s.canvas_w = w;
  s.canvas_h = h;
  // A texture's size is fixed at creation, so the old one has to go; compose() makes one of the
  // new size and uploads the canvas to it.
  if (s.canvas_texture) SDL_DestroyTexture(s.canvas_texture);
  s.canvas_texture = nullptr;
  s.canvas_dirty = true;
}

// Brings the SDL window in line with the record. The applied_ fields hold what SDL was last told,
// and only differences are sent, so calling this repeatedly is cheap. The event handlers update
// the same fields when the desktop makes the change, which stops it from being sent back.
void apply(window_rec& w) {
  sdl_window* s = of(w);
  if (!s || !s->window) return;
  std::string title = utf8_from_1252(w.title.c_str());
  if (title != s->applied_title) {
    SDL_SetWindowTitle(s->window, title.c_str());
    s->applied_title = title;
  }
  if (w.style != s->applied_style) {
    // WS_CAPTION consists of two bits, so both must be compared; testing for nonzero would also
    // accept a plain border. Only a popup without the full caption loses its frame.
    bool framed = !(w.style & WS_POPUP) || (w.style & WS_CAPTION) == WS_CAPTION;
    SDL_SetWindowBordered(s->window, framed ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(s->window, (w.style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    s->applied_style = w.style;
  }
  int32_t cw, ch;
  client_size(w, cw, ch);
  resize_canvas(*s, cw, ch);
  // While the window is full screen its position and size are left alone; set_fullscreen() has
  // them sent again on the way back.
  if (!s->fullscreen) {
    int32_t ww = std::max(1, w.r.right - w.r.left), wh = std::max(1, w.r.bottom - w.r.top);
    if (ww != s->applied_w || wh != s->applied_h) SDL_SetWindowSize(s->window, ww, wh);
    if (w.r.left != s->applied_x || w.r.top != s->applied_y) SDL_SetWindowPosition(s->window, w.r.left, w.r.top);
    s->applied_x = w.r.left;
    s->applied_y = w.r.top;
    s->applied_w = ww;
    s->applied_h = wh;
  }
  if (w.topmost != s->applied_topmost) {
    SDL_SetWindowAlwaysOnTop(s->window, w.topmost ? SDL_TRUE : SDL_FALSE);
    s->applied_topmost = w.topmost;
  }
  if (w.visible != s->applied_visible) {
    if (w.visible) {
      SDL_ShowWindow(s->window);
    } else {
      SDL_HideWindow(s->window);
    }
    s->applied_visible = w.visible;
  }
  if (w.minimized != s->applied_minimized) {
    if (w.minimized) {
      SDL_MinimizeWindow(s->window);
    } else {
      SDL_RestoreWindow(s->window);
    }
    s->applied_minimized = w.minimized;
  }
}

// Switches between window and full-screen page. The desktop keeps its own resolution in the
// full-screen state, which is why draw_page() has to scale.
void set_fullscreen(window_rec& w, sdl_window& s, bool on) {
  if (s.fullscreen == on) return;
  // Must be set before apply() runs below, since apply() skips the geometry of a window marked
  // full screen.
  s.fullscreen = on;
  SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!on) {
    // Values no real window has, so apply() sees a difference and sends both position and size
    // again.
    s.applied_x = s.applied_y = INT32_MIN;
    s.applied_w = s.applied_h = -1;
    apply(w);
  }
}

// 0xFFRRGGBB of one pixel of a surface format.
struct converter {
  uint32_t bpp;
  uint32_t lut[256];
  // Builds the table for 8-bit pixels once per picture. A palette, if given, must have 256
  // entries, as all are read; without one every index becomes opaque black.
  explicit converter(const shown_picture& p) : bpp(p.bits_per_pixel) {
    for (int i = 0; i < 256; ++i) {
      lut[i] = p.palette ? 0xFF000000u | (uint32_t{p.palette[i].red} << 16) | (uint32_t{p.palette[i].green} << 8) |
                               p.palette[i].blue
                         : 0xFF000000u;
    }
  }
  // Converts n pixels from src to dst. The caller does the clipping: neither buffer's length is
  // checked here. Sources of 16 bits and more are read byte by byte with the low byte first, so
  // rows need no alignment and the host's byte order doesn't matter.
  void row(const uint8_t* src, uint32_t* dst, uint32_t n) const {
    switch (bpp) {
      case 8:
        for (uint32_t i = 0; i < n; ++i) dst[i] = lut[src[i]];
        break;
      case 16:
        for (uint32_t i = 0; i < n; ++i) {
          uint32_t v = src[2 * i] | (uint32_t{src[2 * i + 1]} << 8);
          uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
          // Repeating the top bits in the low ones stretches each channel over the full range: red
          // 31 gives 248 | 7 = 255, where a plain shift would stop at 248, and 0 stays 0.
          dst[i] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
        }
        break;
      case 24:
        for (uint32_t i = 0; i < n; ++i) {
          dst[i] = 0xFF000000u | (uint32_t{src[3 * i + 2]} << 16) | (uint32_t{src[3 * i + 1]} << 8) | src[3 * i];
        }
        break;
      // Any other depth is read as four bytes per pixel; the fourth byte is ignored and alpha is
      // set to opaque.
      default:
        for (uint32_t i = 0; i < n; ++i) {
          dst[i] = 0xFF000000u | (uint32_t{src[4 * i + 2]} << 16) | (uint32_t{src[4 * i + 1]} << 8) | src[4 * i];
        }
        break;
    }
  }
};

// Draws the page centred and as large as fits without distortion, leaving bars in the cleared
// colour. A 640x480 page on a 1920x1080 output has scale min(3, 2.25) = 2.25, so fit becomes
// 1440x1080 at x 240, y 0. The caller must ensure a page size above zero, as it is divided by
// here.
void draw_page(sdl_window& s, int out_w, int out_h) {
  SDL_Renderer* r = s.renderer;
  if (!s.page_texture) {
    s.page_texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       static_cast<int>(s.page_w), static_cast<int>(s.page_h));
    if (!s.page_texture) return;
    SDL_SetTextureScaleMode(s.page_texture, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(s.page_texture, nullptr, s.page.data(), static_cast<int>(s.page_w * 4));
  double scale = std::min(static_cast<double>(out_w) / s.page_w, static_cast<double>(out_h) / s.page_h);
  int fw = std::max(1, static_cast<int>(s.page_w * scale)), fh = std::max(1, static_cast<int>(s.page_h * scale));
  // Kept in the window because page_point() uses it to turn mouse positions back into page
  // positions.
  s.fit = {(out_w - fw) / 2, (out_h - fh) / 2, fw, fh};
  // Crisp pixels: the largest whole factor with nearest neighbour, then the
  // small rest smoothly.
  int k = std::max(1, std::min(out_w / static_cast<int>(s.page_w), out_h / static_cast<int>(s.page_h)));
  // With factor 1, or without render targets, the page is copied straight to the screen: smoothly
  // if its width changes, otherwise with nearest neighbour.
  if (k == 1 || !SDL_RenderTargetSupported(r)) {
    SDL_SetTextureScaleMode(s.page_texture, k == 1 && (fw != static_cast<int>(s.page_w)) ? SDL_ScaleModeLinear
                                                                                          : SDL_ScaleModeNearest);
    SDL_RenderCopy(r, s.page_texture, nullptr, &s.fit);
    return;
  }
  SDL_SetTextureScaleMode(s.page_texture, SDL_ScaleModeNearest);
  // The intermediate texture is reused until the factor changes. A change of page size is covered
  // by drop_page_textures(), which backend_show() calls.
  if (!s.scaled_texture || s.scaled_factor != k) {
    if (s.scaled_texture) SDL_DestroyTexture(s.scaled_texture);
    s.scaled_texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         static_cast<int>(s.page_w) * k, static_cast<int>(s.page_h) * k);
    s.scaled_factor = k;
    if (!s.scaled_texture) return;
    SDL_SetTextureScaleMode(s.scaled_texture, SDL_ScaleModeLinear);
  }
  SDL_SetRenderTarget(r, s.scaled_texture);
  SDL_RenderCopy(r, s.page_texture, nullptr, nullptr);
  // Drawing must return to the window before the final copy; otherwise that copy and the menu
  // would land in the texture.
  SDL_SetRenderTarget(r, nullptr);
  SDL_RenderCopy(r, s.scaled_texture, nullptr, &s.fit);
}

// Needs the renderer still alive. Clearing the pointers and the factor makes draw_page() create
// both textures again at the current page size.
void drop_page_textures(sdl_window& s) {
  if (s.page_texture) SDL_DestroyTexture(s.page_texture);
  if (s.scaled_texture) SDL_DestroyTexture(s.scaled_texture);
  s.page_texture = s.scaled_texture = nullptr;
  s.scaled_factor = 0;
}

// Keys whose SDL window is not known go to the last visible window in live_windows() that is not a
// dialog. Returns null when there is none.
window_rec* keyboard_target(uint32_t sdl_id) {
  if (window_rec* w = window_of_id(sdl_id)) return w;
  window_rec* last = nullptr;
  for (window_rec* w : live_windows()) {
    if (w->visible && !w->is_dialog) last = w;
  }
  return last;
}

// Reads the buttons and modifiers as they are at the time of translation, not as they were when
// the event arose.
uint32_t mouse_keys() {
  uint32_t b = SDL_GetMouseState(nullptr, nullptr);
  SDL_Keymod mod = SDL_GetModState();
  uint32_t k = 0;
  if (b & SDL_BUTTON_LMASK) k |= MK_LBUTTON;
  if (b & SDL_BUTTON_RMASK) k |= MK_RBUTTON;
  if (b & SDL_BUTTON_MMASK) k |= MK_MBUTTON;
  if (mod & KMOD_SHIFT) k |= MK_SHIFT;
  if (mod & KMOD_CTRL) k |= MK_CONTROL;
  return k;
}

// Turns desktop changes into posted messages. Changes the desktop made are written to the record
// and to the applied_ fields together, so the next apply() does not repeat them to SDL.
void translate_window_event(window_rec& w, const SDL_WindowEvent& e) {
  sdl_window* s = of(w);
  window_handle h = handle_of(w);
  // The high word of the WM_ACTIVATE parameter tells whether the window is minimized.
  uint32_t minimized = w.minimized ? 0x10000u : 0;
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (w.is_dialog) break;
      post_message(h, WM_ACTIVATEAPP, 1, 0);
      post_message(h, WM_ACTIVATE, WA_ACTIVE | minimized, 0);
      post_message(h, WM_SETFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (w.is_dialog) break;
      post_message(h, WM_ACTIVATE, WA_INACTIVE | minimized, 0);
      post_message(h, WM_ACTIVATEAPP, 0, 0);
      post_message(h, WM_KILLFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!w.minimized) {
        // The record is changed before the message is posted, so a change already asked for by the
        // program, where the flag is set, posts nothing.
        w.minimized = true;
        s->applied_minimized = true;
        post_message(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
      if (w.minimized) {
        w.minimized = false;
        s->applied_minimized = false;
        post_message(h, WM_SYSCOMMAND, SC_RESTORE, 0);
      }
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      SDL_RestoreWindow(s->window);  // sizes are the program's to choose
      post_message(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      break;
    case SDL_WINDOWEVENT_MOVED:
      // SDL also reports moves that apply() asked for. Those match the applied position and are
      // dropped here, so the program hears only of moves it did not make.
      if (s->fullscreen || (e.data1 == s->applied_x && e.data2 == s->applied_y)) break;
      w.r = {e.data1, e.data2, e.data1 + (w.r.right - w.r.left), e.data2 + (w.r.bottom - w.r.top)};
      s->applied_x = e.data1;
      s->applied_y = e.data2;
      post_message(h, WM_MOVE, 0, make_lparam(e.data1, e.data2 + menu_strip(w)));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The same filter as for moves: sizes set through apply(), and any size change in full
      // screen, are not reported to the program.
      if (s->fullscreen || (e.data1 == s->applied_w && e.data2 == s->applied_h)) break;
      w.r.right = w.r.left + e.data1;
      w.r.bottom = w.r.top + e.data2;
      s->applied_w = e.data1;
      s->applied_h = e.data2;
      {
        int32_t cw, ch;
        client_size(w, cw, ch);
        resize_canvas(*s, cw, ch);
        // The size message goes out between the enter and exit messages, as in a drag of the frame
        // that is already finished. The canvas has its new size by then.
        post_message(h, WM_ENTERSIZEMOVE, 0, 0);
        post_message(h, WM_SIZE, SIZE_RESTORED, make_lparam(cw, ch));
        post_message(h, WM_EXITSIZEMOVE, 0, 0);
      }
      w.paint_pending = true;
      compose(w);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      w.paint_pending = true;
      compose(w);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (!w.is_dialog) post_message(h, WM_CLOSE, 0, 0);
      break;
  }
}

// Posts the Windows form of a key event. Keys without a virtual key code are dropped.
void translate_key(const SDL_KeyboardEvent& e) {
  window_rec* w = keyboard_target(e.windowID);
  if (!w) return;
  uint32_t vk = vk_from_sdl(e.keysym.sym, e.keysym.scancode);
  if (vk == 0) return;
  bool up = e.type == SDL_KEYUP;
  // When Alt itself is released the modifier state may already be clear, so the key is checked as
  // well; its release then still counts as a system key.
  bool alt = (SDL_GetModState() & KMOD_ALT) != 0 || vk == VK_MENU;
  bool sys = alt || vk == VK_F10;
  uint32_t msg = up ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
  // Repeat count 1, bit 29 for Alt, bit 30 for a key that was down before, bit 31 for a release. A
  // first plain press gives 1, its release 0xC0000001.
  uint32_t lp = 1 | (alt ? 1u << 29 : 0) | ((up || e.repeat) ? 1u << 30 : 0) | (up ? 1u << 31 : 0);
  post_message(handle_of(*w), msg, vk, static_cast<lparam>(static_cast<int32_t>(lp)));
}

// Takes a position in the SDL window and posts it in client coordinates, or in page coordinates
// when full screen.
void translate_mouse(window_rec& w, int32_t x, int32_t y, uint32_t msg) {
  sdl_window* s = of(w);
  window_handle h = handle_of(w);
  int32_t strip = menu_strip(w);
  if (s->fullscreen) {
    // The inputs are passed by value, so writing the results back into x and y does not disturb
    // the calculation.
    page_point(*s, x, y, x, y);
  } else if (y < strip) {
    // A left press on the menu strip is reported as a hit on the menu, in screen coordinates.
    // Other mouse events on the strip post nothing.
    if (msg == WM_LBUTTONDOWN) post_message(h, WM_NCLBUTTONDOWN, HTMENU, make_lparam(w.r.left + x, w.r.top + y));
    return;
  } else {
    y -= strip;
  }
  // The cursor message goes first, so the program can choose the cursor before it handles the
  // move.
  if (msg == WM_MOUSEMOVE) post_message(h, WM_SETCURSOR, reinterpret_cast<wparam>(h), make_lparam(HTCLIENT, WM_MOUSEMOVE));
  post_message(h, msg, mouse_keys(), make_lparam(x, y));
}

uint32_t button_message(uint8_t button, bool down) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
  // Zero stands for a button without a message; translate() drops such events.
  return 0;
}

uint32_t event_window_id(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
  }
  return 0;
}

bool is_input(const SDL_Event& e) {
  return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
         e.type == SDL_MOUSEBUTTONUP;
}

}  // namespace

// Null if video could not be started when the window was created. The result may also have a null
// window or renderer, so callers test what they use.
sdl_window* of(window_rec& w) { return static_cast<sdl_window*>(w.backend); }

window_rec* window_of_id(uint32_t sdl_id) {
  auto it = video.by_sdl_id.find(sdl_id);
  return it == video.by_sdl_id.end() ? nullptr : find(it->second);
}

bool video_ready() { return video.video_ok; }

// The inverse of the scaling in draw_page(). With fit 1440x1080 at x 240 and a 640 wide page, x
// 960 gives 720 * 640 / 1440 = 320. Positions on the bars are not clamped: x 0 gives -106. Before
// the first page is drawn, fit is empty and positions pass through unchanged.
void page_point(const sdl_window& s, int32_t x, int32_t y, int32_t& px, int32_t& py) {
  if (s.fit.w <= 0 || s.fit.h <= 0) {
    px = x;
    py = y;
    return;
  }
  // The product is formed in 64 bits so that large coordinates cannot overflow.
  px = static_cast<int32_t>((static_cast<int64_t>(x) - s.fit.x) * static_cast<int64_t>(s.page_w) / s.fit.w);
  py = static_cast<int32_t>((static_cast<int64_t>(y) - s.fit.y) * static_cast<int64_t>(s.page_h) / s.fit.h);
}

// Redraws the whole window from stored state: dialog, full-screen page or canvas, then the menu on
// top. With present false the result stays in the back buffer, where read_pixels() can fetch it.
void compose(window_rec& w, bool present) {
  sdl_window* s = of(w);
  if (!s || !s->renderer) return;
  SDL_Renderer* r = s->renderer;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(r, &out_w, &out_h);
  if (w.is_dialog) {
    draw_dialog(w);
  } else if (s->fullscreen && s->page_w > 0 && s->page_h > 0) {
    draw_page(*s, out_w, out_h);
  } else if (s->canvas_w > 0 && s->canvas_h > 0) {
    if (!s->canvas_texture) {
      s->canvas_texture =
          SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->canvas_w, s->canvas_h);
      s->canvas_dirty = true;
    }
    // The canvas is uploaded only after a change, so anything that writes to it must set
    // canvas_dirty or the change stays unseen.
    if (s->canvas_texture && s->canvas_dirty) {
      SDL_UpdateTexture(s->canvas_texture, nullptr, s->canvas.data(), s->canvas_w * 4);
      s->canvas_dirty = false;
    }
    SDL_Rect dst{0, menu_strip(w), s->canvas_w, s->canvas_h};
    if (s->canvas_texture) SDL_RenderCopy(r, s->canvas_texture, nullptr, &dst);
  }
  if (!w.is_dialog) draw_menu(w);
  if (present) SDL_RenderPresent(r);
}

// Routes one SDL event. Window events are handled even while a dialog is open; input goes to the
// modal dialog first, then to the menu, then to the program as messages.
void translate(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    if (window_rec* w = window_of_id(e.window.windowID)) translate_window_event(*w, e.window);
  }
  if (!is_input(e)) return;
  if (window_rec* dialog = modal_dialog()) {
    // Keys reach the dialog whichever window they were sent to, mouse events only when they belong
    // to the dialog's own window.
    if (window_of_id(event_window_id(e)) == dialog || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
      dialog_event(*dialog, e);
    }
    return;  // the owner takes no input while a dialog is open
  }
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    window_rec* w = keyboard_target(e.key.windowID);
    // The menu sees the event first, and what it consumes is not posted to the program.
    if (w && of(*w) && of(*w)->menu && menu_event(*w, e)) return;
    translate_key(e.key);
    return;
  }
  window_rec* w = window_of_id(event_window_id(e));
  if (!w || !of(*w)) return;
  if (of(*w)->menu && menu_event(*w, e)) return;
  if (e.type == SDL_MOUSEMOTION) {
    translate_mouse(*w, e.motion.x, e.motion.y, WM_MOUSEMOVE);
  } else if (uint32_t msg = button_message(e.button.button, e.type == SDL_MOUSEBUTTONDOWN)) {
    translate_mouse(*w, e.button.x, e.button.y, msg);
  }
}

}  // namespace sdl

using namespace sdl;

void set_cursor_visible(bool visible) {
  if (ensure_video()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

namespace detail {

// The instance socket is polled even without a display. Video is not started here, so a program
// without windows stays without it.
void backend_pump() {
  poll_instance_socket();
  if (!video.video_ok) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate(e);
}

// Creates the SDL window hidden, records what it was created with, and lets apply() send the rest,
// including showing it.
void backend_window_created(window_rec& w) {
  if (!ensure_video()) return;
  auto* s = new sdl_window;
  // Attached before anything can fail. If SDL cannot create the window, the record keeps a backend
  // with a null window, which apply(), compose() and the destroy function all accept.
  w.backend = s;
  uint32_t flags = SDL_WINDOW_HIDDEN;
  if (w.style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  if ((w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
  std::string title = utf8_from_1252(w.title.c_str());
  s->window = SDL_CreateWindow(title.c_str(), w.r.left, w.r.top, std::max(1, w.r.right - w.r.left),
                               std::max(1, w.r.bottom - w.r.top), flags);
  if (!s->window) {
    debug_output(SDL_GetError());
    return;
  }
  // These match the values given to SDL_CreateWindow, so the apply() below does not set them a
  // second time.
  s->applied_x = w.r.left;
  s->applied_y = w.r.top;
  s->applied_w = std::max(1, w.r.right - w.r.left);
  s->applied_h = std::max(1, w.r.bottom - w.r.top);
  s->applied_title = title;
  s->applied_style = w.style;
  video.by_sdl_id[SDL_GetWindowID(s->window)] = handle_of(w);
  s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_TARGETTEXTURE);
  // The first choice can draw into textures, which draw_page() uses for its two-step scaling; the
  // software renderer is the fallback.
  if (!s->renderer) s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_SOFTWARE);
  if (const icon_template* icon = find_icon(w.icon_name.c_str()); icon && icon->pixels) {
    // The surface borrows the icon's pixels without writing to them, hence the const_cast. SDL
    // keeps its own copy for the window, so the surface can be freed at once.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon->pixels), icon->width,
                                                              icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
      SDL_SetWindowIcon(s->window, surface);
      SDL_FreeSurface(surface);
    }
  }
  apply(w);
}

// Takes things down in order of dependence: textures before their renderer, the renderer before
// the window. The map entry is erased while the window still exists, because its id is asked from
// SDL.
void backend_window_destroyed(window_rec& w) {
  sdl_window* s = of(w);
  if (!s) return;
  if (s->renderer) {
    forget_renderer(s->renderer);
    if (s->canvas_texture) SDL_DestroyTexture(s->canvas_texture);
    drop_page_textures(*s);
    SDL_DestroyRenderer(s->renderer);
  }
  if (s->window) {
    video.by_sdl_id.erase(SDL_GetWindowID(s->window));
    SDL_DestroyWindow(s->window);
  }
  delete s;
  w.backend = nullptr;
}

void backend_window_changed(window_rec& w) {
  apply(w);
  compose(w);
}

void backend_raise(window_rec& w) {
  if (sdl_window* s = of(w); s && s->window) SDL_RaiseWindow(s->window);
}

void backend_menu_changed(window_rec& w) { compose(w); }

void backend_dialog_item_changed(window_rec& w, uint32_t) { compose(w); }

// Size of the first display, or 640x480 when there is no video.
void backend_screen(int32_t& width, int32_t& height) {
  SDL_DisplayMode m{};
  if (ensure_video() && SDL_GetDesktopDisplayMode(0, &m) == 0) {
    width = m.w;
    height = m.h;
  } else {
    width = 640;
    height = 480;
  }
}

void backend_work_area(rect& out) {
  SDL_Rect r{};
  if (ensure_video() && SDL_GetDisplayUsableBounds(0, &r) == 0) {
    out = {r.x, r.y, r.x + r.w, r.y + r.h};
  } else {
    int32_t w, h;
    backend_screen(w, h);
    out = {0, 0, w, h};
  }
}

// Modifiers come from SDL's modifier state, where either the left or the right key counts. For
// other keys the held scancodes are translated until one yields vk, so the mapping is the one
// translate_key() uses.
bool backend_key_down(uint32_t vk) {
  if (!ensure_video()) return false;
  SDL_Keymod mod = SDL_GetModState();
  switch (vk) {
    case VK_SHIFT:
      return (mod & KMOD_SHIFT) != 0;
    case VK_CONTROL:
      return (mod & KMOD_CTRL) != 0;
    case VK_MENU:
      return (mod & KMOD_ALT) != 0;
  }
  int count = 0;
  const uint8_t* state = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count; ++sc) {
    if (!state[sc]) continue;
    auto scan = static_cast<SDL_Scancode>(sc);
    if (vk_from_sdl(SDL_GetKeyFromScancode(scan), scan) == vk) return true;
  }
  return false;
}

// Draws an 8-bit image onto the canvas, clipping it pixel by pixel at all four edges. Pixels
// outside are skipped, so x and y may be negative.
void backend_paint_image(window_rec& w, int32_t x, int32_t y, uint32_t width, uint32_t height, const uint8_t* pixels,
                         int32_t pitch, const palette_entry* palette) {
  sdl_window* s = of(w);
  if (!s) return;
  shown_picture p{};
  p.bits_per_pixel = 8;
  p.palette = palette;
  converter convert(p);
  for (uint32_t row = 0; row < height; ++row) {
    int32_t cy = y + static_cast<int32_t>(row);
    if (cy < 0 || cy >= s->canvas_h) continue;
    for (uint32_t col = 0; col < width; ++col) {
      int32_t cx = x + static_cast<int32_t>(col);
      if (cx < 0 || cx >= s->canvas_w) continue;
      s->canvas[static_cast<size_t>(cy) * s->canvas_w + cx] = convert.lut[pixels[static_cast<size_t>(row) * pitch + col]];
    }
  }
  s->canvas_dirty = true;
  compose(w);
}

void backend_paint_text(window_rec& w, int32_t x, int32_t y, uint32_t colour, const char* text) {
  sdl_window* s = of(w);
  if (!s) return;
  // The colour has red in its lowest byte, the canvas has blue there, so the outer two change
  // places: 0x0000FF, pure red, becomes 0xFFFF0000.
  uint32_t argb = 0xFF000000u | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  text_to_canvas(*s, x, y, utf8_from_1252(text), argb);
  compose(w);
}

hresult backend_fault(int) { return DD_OK; }

// Builds the list once and returns the shared copy from then on. A 1366x768 desktop fits ten of
// the sizes, itself among them, and each comes in four depths, which makes 40 modes.
const std::vector<mode_desc>& backend_modes() {
  if (video.mode_list.empty()) {
    mode_desc desk = backend_desktop_mode();
    static const uint32_t sizes[][2] = {{320, 200},  {320, 240},  {400, 300},  {512, 384},   {640, 400},
                                        {640, 480},  {800, 600},  {1024, 768}, {1152, 864},  {1280, 720},
                                        {1280, 800}, {1280, 960}, {1280, 1024}, {1366, 768}, {1440, 900},
                                        {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200},
                                        {2560, 1440}, {3840, 2160}};
    std::vector<std::pair<uint32_t, uint32_t>> list;
    for (auto& sz : sizes) {
      if (sz[0] <= desk.width && sz[1] <= desk.height) list.emplace_back(sz[0], sz[1]);
    }
    // The desktop's own size is offered even if the table lacks it.
    if (std::find(list.begin(), list.end(), std::make_pair(desk.width, desk.height)) == list.end()) {
      list.emplace_back(desk.width, desk.height);
    }
    std::sort(list.begin(), list.end());
    for (auto& [w, h] : list) {
      for (uint32_t bpp : {8u, 16u, 24u, 32u}) video.mode_list.push_back({w, h, bpp, desk.refresh_rate, 0});
    }
  }
  return video.mode_list;
}

mode_desc backend_desktop_mode() {
  SDL_DisplayMode m{};
  if (ensure_video() && SDL_GetDesktopDisplayMode(0, &m) == 0) {
    return {static_cast<uint32_t>(m.w), static_cast<uint32_t>(m.h), 32, static_cast<uint32_t>(m.refresh_rate), 0};
  }
  return {640, 480, 32, 60, 0};
}

// Copies the picture into the window's own page or canvas and redraws, so later redraws do not
// need the caller's pixels.
void backend_show(const shown_picture& p) {
  window_rec* w = find(p.window);
  sdl_window* s = w ? of(*w) : nullptr;
  if (!s || !s->window) return;
  converter convert(p);
  if (p.fullscreen) {
    set_fullscreen(*w, *s, true);
    // Textures are made for one page size, so a new size drops them before the page is allocated
    // again.
    if (s->page_w != p.width || s->page_h != p.height) {
      drop_page_textures(*s);
      s->page_w = p.width;
      s->page_h = p.height;
      s->page.assign(static_cast<size_t>(p.width) * p.height, 0xFF000000u);
    }
    for (uint32_t y = 0; y < p.height; ++y) {
      convert.row(p.pixels + static_cast<size_t>(y) * p.pitch, s->page.data() + static_cast<size_t>(y) * p.width, p.width);
    }
  } else {
    // Must come before the canvas is written: leaving full screen runs apply(), which may resize
    // the canvas.
    set_fullscreen(*w, *s, false);
    for (uint32_t y = 0; y < p.height; ++y) {
      int32_t cy = p.client_y + static_cast<int32_t>(y);
      if (cy < 0 || cy >= s->canvas_h) continue;
      // Cuts the row at the canvas's right edge: canvas width 640, client_x 600 and picture width
      // 100 leave 40 pixels. A picture starting beyond the edge gives 0.
      uint32_t n = static_cast<uint32_t>(std::clamp<int32_t>(s->canvas_w - p.client_x, 0, static_cast<int32_t>(p.width)));
      if (p.client_x < 0) continue;
      convert.row(p.pixels + static_cast<size_t>(y) * p.pitch, s->canvas.data() + static_cast<size_t>(cy) * s->canvas_w + p.client_x, n);
    }
    s->canvas_dirty = true;
  }
  compose(*w);
}

}  // namespace detail

}  // namespace plat

namespace plat::sdl {

SDL_Window* sdl_window_of(window_handle window) {
  window_rec* w = find(window);
  return w && of(*w) ? of(*w)->window : nullptr;
}

// Draws the window afresh and reads it back as ARGB, with rows packed without gaps. Returns false
// and leaves the outputs untouched if the window has no renderer.
bool read_pixels(window_handle window, std::vector<uint32_t>& argb, int& width, int& height) {
  window_rec* w = find(window);
  sdl_window* s = w ? of(*w) : nullptr;
  if (!s || !s->renderer) return false;
  // The pixels are read before presenting, since SDL does not keep the back buffer's contents
  // defined afterwards.
  compose(*w, false);
  SDL_GetRendererOutputSize(s->renderer, &width, &height);
  argb.assign(static_cast<size_t>(width) * height, 0);
  bool ok = SDL_RenderReadPixels(s->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) == 0;
  SDL_RenderPresent(s->renderer);
  return ok;
}

}  // namespace plat::sdl
