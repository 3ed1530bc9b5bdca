// The SDL backend under SDL's dummy video driver: a window with its menu
// bar, a known frame presented at each depth and read back, full screen,
// the menu bar driven by keys, timers on their thread and the single copy.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/plat.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using namespace plat;

// Exit is the second real item, behind the separator, and its id 40005 is what the key test
// expects.
const menu_template_item game_items[] = {
    {"&Back to Game", 40004, 0, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {"E&xit\tAlt+F4", 40005, 0, nullptr, 0},
};
const menu_template_item bar[] = {{"&Game", 0, MF_POPUP, game_items, 3}};
const menu_template menus[] = {{"SMOKE", 0x409, bar, 1}};
const dialog_item_template about_items[] = {
    {DLG_STATIC, 101, 10, 10, 200, 16, "Pinball"},
    {DLG_BUTTON, IDOK, 80, 40, 60, 22, "OK"},
};
const dialog_template dialogs[] = {{"AboutBox", "About", 240, 80, about_items, 2}};

lresult proc(window_handle w, uint32_t msg, wparam wp, lparam lp) { return def_window_proc(w, msg, wp, lp); }

// Gives each test a visible window with a menu bar and a display device bound to it. Resources and
// the window class are set up once for the suite, while window and device are made anew for each
// test.
class SdlSmoke : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_resources({menus, 1, dialogs, 1, nullptr, 0});
    register_class({"SmokeWindow", proc, 0, nullptr, "SMOKE"});
  }
  void SetUp() override {
    // The extra 20 rows are for the menu bar, which leaves a client area of 320 by 200.
    window = create_window("SmokeWindow", "Smoke", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200 + 20);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(sdl::sdl_window_of(window), nullptr) << SDL_GetError();
    show_window(window, SW_SHOW);
    ASSERT_EQ(dd_create(device), DD_OK);
    ASSERT_EQ(dd_set_cooperative_level(device, window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp has failed, so there may be no device yet.
    if (device) dd_release(device);
    destroy_window(window);
  }
  // Empties the queue. Commands are kept in a list instead of being dispatched, so a test can see
  // what the menu chose.
  void pump() {
    message m;
    while (peek_message(m, PM_REMOVE)) {
      if (m.msg != WM_COMMAND) dispatch_message(m);
      if (m.msg == WM_COMMAND) commands.push_back(static_cast<uint32_t>(m.wp));
    }
  }
  window_handle window = nullptr;
  dd_device device = nullptr;
  std::vector<uint32_t> commands;
};

// Pixel value of an RGB colour in a surface format (8 bits: the index).
uint32_t encode(uint32_t bpp, uint32_t rgb, uint8_t index) {
  uint32_t r = rgb >> 16, g = (rgb >> 8) & 255, b = rgb & 255;
  switch (bpp) {
    case 8:
      return index;
    case 16:
      return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default:
      return rgb;
  }
}

TEST_F(SdlSmoke, AKnownFrameAtEachDepthIsShownBelowTheMenuBar) {
  const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};  // exact at every depth
  for (uint32_t bpp : {8u, 16u, 24u, 32u}) {
    dd_surface_desc desk{};
    ASSERT_EQ(dd_get_display_mode(device, desk), DD_OK);
    // Asking for the desktop's own size changes the depth but leaves the window as it is; the 320
    // by 220 pixels read back below rely on that.
    ASSERT_EQ(dd_set_display_mode(device, desk.width, desk.height, bpp, 0, 0), DD_OK) << bpp;
    dd_surface_desc pd{};
    pd.flags = DDSD_CAPS;
    pd.caps = DDSCAPS_PRIMARYSURFACE;
    dd_surface primary = nullptr;
    ASSERT_EQ(dd_create_surface(device, pd, primary), DD_OK);
    dd_clipper clipper = nullptr;
    dd_create_clipper(clipper);
    dd_clipper_set_window(clipper, window);
    dd_surface_set_clipper(primary, clipper);
    // The blit below still needs the clipper, so this counts on the surface holding its own
    // reference, as in DirectDraw.
    dd_clipper_release(clipper);
    dd_palette pal = nullptr;
    if (bpp == 8) {
      palette_entry e[256] = {};
      for (int i = 0; i < 4; ++i) {
        // Entry 0 stays black and the colours take entries 1 to 4, matching the index q + 1 passed
        // to encode below. The casts keep the low byte: 0xFF0000 gives 255, 0, 0.
        e[i + 1] = {static_cast<uint8_t>(colours[i] >> 16), static_cast<uint8_t>(colours[i] >> 8),
                    static_cast<uint8_t>(colours[i]), PC_NOCOLLAPSE};
      }
      ASSERT_EQ(dd_create_palette(device, DDPCAPS_8BIT | DDPCAPS_ALLOW256, e, pal), DD_OK);
      dd_surface_set_palette(primary, pal);
    }
    dd_surface_desc bd{};
    // No pixel format is asked for, so the surface is expected to take the depth of the mode just
    // set, the one encode packs for.
    bd.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    bd.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    bd.width = 320;
    bd.height = 200;
    dd_surface back = nullptr;
    ASSERT_EQ(dd_create_surface(device, bd, back), DD_OK);
    for (int q = 0; q < 4; ++q) {  // four quadrants
      // Right and bottom are exclusive: quadrant 3 is 160, 100 to 320, 200.
      rect r{(q % 2) * 160, (q / 2) * 100, (q % 2) * 160 + 160, (q / 2) * 100 + 100};
      dd_blt_fx fx{encode(bpp, colours[q], static_cast<uint8_t>(q + 1))};
      ASSERT_EQ(dd_blt(back, &r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    }
    int32_t x = 0, y = 0;
    // The primary surface is addressed in screen coordinates, so the target rectangle starts where
    // the client area lies on the screen.
    client_to_screen(window, x, y);
    rect client{};
    get_client_rect(window, client);
    ASSERT_EQ(client.right, 320);
    ASSERT_EQ(client.bottom, 200);
    rect dst{x, y, x + 320, y + 200};
    ASSERT_EQ(dd_blt(primary, &dst, back, &client, DDBLT_WAIT, nullptr), DD_OK);

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl::read_pixels(window, px, w, h));
    ASSERT_EQ(w, 320);
    ASSERT_EQ(h, 220);
    for (int q = 0; q < 4; ++q) {
      // Centre of the quadrant, with 20 rows added because the pixels read back include the menu
      // bar: quadrant 3 is read at 240, 170.
      int cx = (q % 2) * 160 + 80, cy = 20 + (q / 2) * 100 + 50;
      EXPECT_EQ(px[static_cast<size_t>(cy) * w + cx] & 0xFFFFFF, colours[q]) << "depth " << bpp << " quadrant " << q;
    }
    // The strip above holds the menu bar, not the picture.
    EXPECT_NE(px[static_cast<size_t>(2) * w + 300] & 0xFFFFFF, colours[1]) << bpp;
    // Released in each round, so the next depth starts with a new primary surface. The palette
    // exists only at 8 bits.
    dd_surface_release(back);
    if (pal) dd_palette_release(pal);
    dd_surface_release(primary);
  }
}

// A line of text painted over a picture in a window: glyphs in the colour
// near the position, the picture left around them, nothing for an empty text.
TEST_F(SdlSmoke, PaintedTextShowsInItsColourOverThePicture) {
  // One byte per pixel, all of them index 0, so palette entry 0 alone makes the whole picture
  // blue.
  std::vector<uint8_t> pixels(320 * 200, 0);
  palette_entry blue[256] = {};
  blue[0] = {0, 0, 255, 0};
  ASSERT_TRUE(paint_image(window, 0, 0, 320, 200, pixels.data(), 320, blue));
  constexpr int32_t tx = 40, ty = 60, menu = 20;
  // text_rgb is the colour passed to paint_text with its bytes in the other order: 0x00FF8040 has
  // red 0x40 in the low byte and blue 0xFF in the third, which reads back as 0x4080FF.
  constexpr uint32_t blue_rgb = 0x0000FF, text_rgb = 0x4080FF;
  // Counts exact matches in a client rectangle whose right and bottom are exclusive. It reads the
  // window afresh on each call, shifts rows by the menu bar, and clips to the size read so that it
  // stays inside the buffer.
  auto count = [&](uint32_t rgb, int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(sdl::read_pixels(window, px, w, h));
    int n = 0;
    for (int y = y0 + menu; y < std::min(y1 + menu, h); ++y) {
      for (int x = x0; x < std::min(x1, w); ++x) n += (px[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == rgb;
    }
    return n;
  };
  // An empty text counts as success and must leave all 64000 pixels blue.
  ASSERT_TRUE(paint_text(window, tx, ty, 0x00FF8040, ""));
  EXPECT_EQ(count(blue_rgb, 0, 0, 320, 200), 320 * 200);

  // The accented letters are single bytes, not UTF-8. The t and the space also end the hex
  // escapes, which would otherwise take in any hex digits that follow.
  ASSERT_TRUE(paint_text(window, tx, ty, 0x00FF8040, "\xC9t\xE9 Loading"));  // 0x00BBGGRR
  int inside = count(text_rgb, tx, ty, tx + 100, ty + 16);
  // The box has 1600 pixels. The bounds are loose, so they don't depend on exact glyph shapes.
  EXPECT_GT(inside, 20);
  EXPECT_GT(count(blue_rgb, tx, ty, tx + 100, ty + 16), 100);  // transparent background
  EXPECT_EQ(count(text_rgb, 0, 0, 320, 200), inside);          // nothing elsewhere
  EXPECT_EQ(count(blue_rgb, 0, 0, 320, ty), 320 * ty);
}

TEST_F(SdlSmoke, FullScreenScalesThePageToFitWithBarsAround) {
  // Unlike the desktop-size mode in the depth test, this smaller one makes the window fill the
  // screen.
  ASSERT_EQ(dd_set_display_mode(device, 320, 200, 32, 0, 0), DD_OK);
  dd_surface_desc pd{};
  pd.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  pd.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  pd.back_buffer_count = 1;
  dd_surface front = nullptr, back = nullptr;
  ASSERT_EQ(dd_create_surface(device, pd, front), DD_OK);
  ASSERT_EQ(dd_get_attached_surface(front, DDSCAPS_BACKBUFFER, back), DD_OK);
  dd_blt_fx fx{0x3366CC};
  dd_blt(back, nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  // The colour went to the back page, so nothing of it is expected on screen until the flip.
  ASSERT_EQ(dd_flip(front, nullptr, DDFLIP_WAIT), DD_OK);
  pump();
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(sdl::read_pixels(window, px, w, h));
  int32_t sw = 0, sh = 0;
  screen_size(sw, sh);
  EXPECT_EQ(w, sw);
  EXPECT_EQ(h, sh);
  EXPECT_EQ(px[static_cast<size_t>(h / 2) * w + w / 2] & 0xFFFFFF, 0x3366CCu);
  // The aspect is kept: 320 x 200 on the screen leaves bars top and bottom
  // (or at the sides), and no menu bar shows while the menu is closed.
  double scale = std::min(static_cast<double>(w) / 320, static_cast<double>(h) / 200);
  // On a 1024 by 768 screen the scale is min(3.2, 3.84) = 3.2, so the page is 1024 by 640, with
  // bars 64 rows high at top and bottom and none at the sides.
  int fw = static_cast<int>(320 * scale), fh = static_cast<int>(200 * scale);
  int top = (h - fh) / 2, left = (w - fw) / 2;
  // A bar of 0 or 1 pixels is skipped, since rounding could leave nothing of it to sample.
  if (top > 1) {
    EXPECT_EQ(px[static_cast<size_t>(top / 2) * w + w / 2] & 0xFFFFFF, 0u);
  }
  if (left > 1) {
    EXPECT_EQ(px[static_cast<size_t>(h / 2) * w + left / 2] & 0xFFFFFF, 0u);
  }
  // Two pixels in from the page's corner, which leaves room for rounding at the edge.
  EXPECT_EQ(px[static_cast<size_t>(top + 2) * w + left + 2] & 0xFFFFFF, 0x3366CCu);
  dd_surface_release(back);
  dd_surface_release(front);
}

TEST_F(SdlSmoke, KeysThroughTheMenuBarChooseAnItem) {
  SDL_Window* sw = sdl::sdl_window_of(window);
  auto key = [sw](SDL_Scancode sc) {
    for (uint32_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = SDL_GetWindowID(sw);
      e.key.keysym.scancode = sc;
      e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
      SDL_PushEvent(&e);
    }
  };
  key(SDL_SCANCODE_DOWN);    // drops the Game popup on its first item
  key(SDL_SCANCODE_DOWN);    // over the separator to Exit
  key(SDL_SCANCODE_RETURN);  // chooses it
  // The menu runs its own loop inside this call, so the keys must already be queued. The choice
  // arrives as a queued WM_COMMAND, which pump then collects.
  send_message(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
  pump();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0], 40005u);
}

TEST_F(SdlSmoke, EventsBecomeMessages) {
  SDL_Window* sw = sdl::sdl_window_of(window);
  std::vector<message> got;
  auto push_key = [sw](SDL_Scancode sc, uint16_t mod, uint32_t type) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(sw);
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  };
  // Without Alt in the modifiers, F4 must arrive as a plain WM_KEYDOWN.
  push_key(SDL_SCANCODE_F4, 0, SDL_KEYDOWN);
  push_key(SDL_SCANCODE_P, 0, SDL_KEYUP);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = SDL_GetWindowID(sw);
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 30;
  click.button.y = 60;
  SDL_PushEvent(&click);
  message m;
  while (peek_message(m, PM_REMOVE)) {
    // Other messages, such as paints, may arrive in between; only the kinds under test are kept,
    // so the indexes below hold.
    if (m.msg == WM_KEYDOWN || m.msg == WM_KEYUP || m.msg == WM_LBUTTONDOWN) got.push_back(m);
    dispatch_message(m);
  }
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].msg, WM_KEYDOWN);
  EXPECT_EQ(got[0].wp, VK_F4);
  EXPECT_EQ(got[1].msg, WM_KEYUP);
  EXPECT_EQ(got[1].wp, static_cast<wparam>('P'));
  // Bit 31 of lp marks a key being released, as in Win32.
  EXPECT_NE(static_cast<uint32_t>(got[1].lp) & 0x80000000u, 0u);
  EXPECT_EQ(got[2].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(x_of(got[2].lp), 30);
  EXPECT_EQ(y_of(got[2].lp), 40);  // below the 20-row menu bar
}

// Adds 10 to the button's id, so the test can tell a result that passed through end_dialog from a
// bare IDOK or IDCANCEL.
intptr_t about(window_handle dlg, uint32_t msg, wparam wp, lparam) {
  if (msg == WM_INITDIALOG) {
    set_dlg_item_text(dlg, 101, "Pinball 1.0");
    return 1;
  }
  if (msg == WM_COMMAND && (wp == IDOK || wp == IDCANCEL)) {
    end_dialog(dlg, static_cast<intptr_t>(wp) + 10);
    return 1;
  }
  return 0;
}

TEST_F(SdlSmoke, ADialogEndsWithItsButtonOrEscape) {
  // A click on OK: down and up over the button of the dialog's window. The
  // dialog's window only exists once it opens, so the click is pushed from
  // its WM_INITDIALOG.
  static auto proc_with_click = [](window_handle dlg, uint32_t msg, wparam wp, lparam lp) -> intptr_t {
    if (msg == WM_INITDIALOG) {
      for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(sdl::sdl_window_of(dlg));
        e.button.button = SDL_BUTTON_LEFT;
        // Inside the OK button, which spans 80 to 140 across and 40 to 62 down in the template.
        e.button.x = 100;
        e.button.y = 50;
        SDL_PushEvent(&e);
      }
    }
    return about(dlg, msg, wp, lp);
  };
  EXPECT_EQ(dialog_box("AboutBox", window, proc_with_click), IDOK + 10);
  // Escape answers Cancel.
  static auto proc_with_escape = [](window_handle dlg, uint32_t msg, wparam wp, lparam lp) -> intptr_t {
    if (msg == WM_INITDIALOG) {
      SDL_Event e{};
      // The window id is left at 0, so Escape must reach the open dialog without naming its
      // window.
      e.type = SDL_KEYDOWN;
      e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      SDL_PushEvent(&e);
    }
    return about(dlg, msg, wp, lp);
  };
  EXPECT_EQ(dialog_box("AboutBox", window, proc_with_escape), IDCANCEL + 10);
}

// Atomic because the callback writes them on the timer's thread while the test reads them on its
// own.
std::atomic<int> ticks{0};
std::atomic<bool> inside{false};
void slow_tick(uint32_t, uint32_t, uintptr_t, uintptr_t, uintptr_t) {
  inside = true;
  ++ticks;
  // Three times the 5 ms period, so the test can easily catch the callback while it is running.
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  inside = false;
}

TEST(SdlTimer, RunsOnItsThreadAndStopWaitsForTheCallback) {
  uint32_t id = timer_start(5, 5, slow_tick, 0, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  while (ticks < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  while (!inside) std::this_thread::yield();
  // Called once the callback has been seen running. It must not return before that run ends, which
  // the next line checks through inside.
  EXPECT_TRUE(timer_stop(id));
  EXPECT_FALSE(inside);
  int after = ticks;
  // Eight periods, long enough for a timer that was still running to tick again.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(ticks, after);
  // The id is no longer valid after the first stop.
  EXPECT_FALSE(timer_stop(id));
}

TEST(SdlInstance, ASecondCopyBringsTheFirstForwardAndEnds) {
  // The process id keeps test runs going on at the same time from taking each other for the first
  // copy.
  std::string name = "SmokeSingle" + std::to_string(getpid());
  ASSERT_TRUE(single_instance(name.c_str()));
  register_class({name.c_str(), proc, 0, nullptr, nullptr});
  window_handle first = create_window(name.c_str(), "First", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  show_window(first, SW_MINIMIZE);
  ASSERT_TRUE(is_iconic(first));
  pid_t child = fork();
  // The child plays the second copy and reports through its exit status, 0 when it was told it is
  // not alone. _exit skips the exit handlers and static destructors it shares with the parent.
  if (child == 0) _exit(single_instance(name.c_str()) ? 1 : 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  uint32_t until = tick_ms() + 1000;
  message m;
  // The request takes effect only while this process handles messages, so it pumps for up to a
  // second. The signed difference keeps the deadline right when the 32-bit clock wraps: at
  // 0xFFFFFFF0 with until at 0x10 it is -32, still before the deadline.
  while (is_iconic(first) && static_cast<int32_t>(tick_ms() - until) < 0) {
    while (peek_message(m, PM_REMOVE)) dispatch_message(m);
    sleep_ms(10);
  }
  EXPECT_FALSE(is_iconic(first));
  destroy_window(first);
}

TEST(SdlBoxes, WithoutADisplayTheDefaultButtonAnswers) {
  // The text holds a single-byte accented letter, which is not valid UTF-8, and must not keep the
  // box from answering.
  EXPECT_EQ(message_box(nullptr, "Caf\xE9", "Notice", MB_OK), IDOK);
  // A box without a caption is allowed, and Yes is the default of a Yes/No box.
  EXPECT_EQ(message_box(nullptr, "Sure?", nullptr, MB_YESNO), IDYES);
}

}  // namespace
