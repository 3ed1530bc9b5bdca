// A look at the SDL backend: the game's menu bar over a test picture, with
// the Display popup open. `plat_sdl_demo window|fullscreen [lang [seconds
// [downs [picture.bmp [shown.bmp]]]]]`: downs Down-arrow presses move through
// the popup; after the given seconds (default 4) what the window shows is
// saved to the picture, when one is named, and the demo ends. A shown.bmp
// (for example a rendered table) takes the place of the test picture.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/plat.h"
#include "platform/sdl/sdl_backend.h"
#include "resources/resources.h"

namespace {

using namespace plat;

constexpr uint32_t WM_DEMO_END = WM_USER + 1;
window_handle main_window = nullptr;
const char* picture = nullptr;
const char* shown = nullptr;

void save_picture(window_handle w) {
  std::vector<uint32_t> px;
  int width = 0, height = 0;
  if (!sdl::read_pixels(w, px, width, height)) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_SaveBMP(s, picture);
  SDL_FreeSurface(s);
}

lresult proc(window_handle w, uint32_t msg, wparam wp, lparam lp) {
  if (msg == WM_DEMO_END) {
    if (picture) save_picture(w);
    post_message(w, WM_CLOSE, 0, 0);
  }
  if (msg == WM_DESTROY) post_quit(0);
  return def_window_proc(w, msg, wp, lp);
}

void end_soon(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) { post_message(main_window, WM_DEMO_END, 0, 0); }

void press(SDL_Scancode sc) {
  for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(sdl::sdl_window_of(main_window));
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
  }
}

// A picture that shows scaling faults: a checkerboard edge, colour bars and
// a one-pixel grid.
void draw(dd_surface s) {
  dd_surface_desc d{};
  if (dd_lock(s, nullptr, d, DDLOCK_WAIT) != DD_OK) return;
  if (SDL_Surface* loaded = shown ? SDL_LoadBMP(shown) : nullptr) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    for (uint32_t y = 0; argb && y < d.height && y < uint32_t(argb->h); ++y)
      std::memcpy(d.bits + y * d.pitch, static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                  std::min<uint32_t>(d.width, uint32_t(argb->w)) * 4);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    dd_unlock(s);
    return;
  }
  for (uint32_t y = 0; y < d.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(d.bits + y * d.pitch);
    for (uint32_t x = 0; x < d.width; ++x) {
      uint32_t bar = (x * 8 / d.width);
      uint32_t c = ((bar & 1) ? 0xFF0000 : 0) | ((bar & 2) ? 0x00FF00 : 0) | ((bar & 4) ? 0x0000FF : 0);
      if (y < 24) c = ((x / 8 + y / 8) & 1) ? 0xFFFFFF : 0x202020;
      if (x % 40 == 0 || y % 40 == 0) c = 0xFFFFFF;
      row[x] = c;
    }
  }
  dd_unlock(s);
}

}  // namespace

int main(int argc, char** argv) {
  bool full = argc > 1 && std::strcmp(argv[1], "fullscreen") == 0;
  uint16_t lang = argc > 2 ? static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 0)) : 0x409;
  uint32_t seconds = argc > 3 ? static_cast<uint32_t>(std::atoi(argv[3])) : 4;
  int downs = argc > 4 ? std::atoi(argv[4]) : 0;
  picture = argc > 5 ? argv[5] : nullptr;
  shown = argc > 6 ? argv[6] : nullptr;
  set_resources(ko_resources());
  register_class({"DemoWindow", proc, CS_OWNDC, "KOFLIPPA", nullptr});
  rect r{0, 0, 320, 200};
  adjust_window_rect(r, WS_OVERLAPPEDWINDOW, true);
  main_window = create_window("DemoWindow", "Platform demo", WS_OVERLAPPEDWINDOW, 40, 40, r.right - r.left,
                              r.bottom - r.top);
  set_menu(main_window, load_menu("KOFLIPPA", lang));
  show_window(main_window, SW_SHOW);

  dd_device device = nullptr;
  dd_create(device);
  dd_set_cooperative_level(device, main_window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
  dd_surface primary = nullptr, back = nullptr;
  dd_surface_desc pd{};
  if (full) {
    dd_set_display_mode(device, 320, 200, 32, 0, 0);
    pd.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    pd.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    pd.back_buffer_count = 1;
    dd_create_surface(device, pd, primary);
    dd_get_attached_surface(primary, DDSCAPS_BACKBUFFER, back);
    draw(back);
    dd_flip(primary, nullptr, DDFLIP_WAIT);
  } else {
    pd.flags = DDSD_CAPS;
    pd.caps = DDSCAPS_PRIMARYSURFACE;
    dd_create_surface(device, pd, primary);
    dd_clipper clipper = nullptr;
    dd_create_clipper(clipper);
    dd_clipper_set_window(clipper, main_window);
    dd_surface_set_clipper(primary, clipper);
    dd_clipper_release(clipper);
    dd_surface_desc bd{};
    bd.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    bd.caps = DDSCAPS_OFFSCREENPLAIN;
    bd.width = 320;
    bd.height = 200;
    dd_create_surface(device, bd, back);
    draw(back);
    int32_t x = 0, y = 0;
    client_to_screen(main_window, x, y);
    rect dst{x, y, x + 320, y + 200};
    dd_blt(primary, &dst, back, nullptr, DDBLT_WAIT, nullptr);
  }
  uint32_t timer = timer_start(seconds * 1000, 10, end_soon, 0, TIME_ONESHOT);
  // Let the desktop show the window, then open the Display popup as Alt and
  // its letter do; the arrows, Enter and Escape then work as the player's.
  uint32_t until = tick_ms() + 500;
  message m;
  while (static_cast<int32_t>(tick_ms() - until) < 0) {
    while (peek_message(m, PM_REMOVE)) dispatch_message(m);
    sleep_ms(10);
  }
  for (int i = 0; i < downs; ++i) press(SDL_SCANCODE_DOWN);
  // The Display popup's letter in each language.
  wparam letter = lang == 0x40C ? 'A' : lang == 0x40A ? 'P' : 'D';
  send_message(main_window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<lparam>(letter));
  while (true) {
    if (!peek_message(m, PM_REMOVE)) {
      sleep_ms(10);
      continue;
    }
    if (m.msg == WM_QUIT) break;
    dispatch_message(m);
  }
  timer_stop(timer);
  return 0;
}
