/*
 * Exercises the display half of the platform layer against the headless backend: modes, surfaces,
 * blits, flips, palettes, clippers and loss. A fixture resets the headless state, opens a window
 * and creates a device, and its helpers make the surfaces the tests draw on. Drawing that reaches
 * the visible surface is recorded as a frame, and the tests read those frames back to judge size,
 * cause and pixels. A surface takes its pixel format from the mode in force when it is created, so
 * a test that cares about depth sets the mode first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless.h"
#include "platform/plat.h"

namespace {

using namespace plat;
using headless::dd_call;

lresult proc(window_handle w, uint32_t msg, wparam wp, lparam lp) { return def_window_proc(w, msg, wp, lp); }

// Holds one window and one device per test. gtest builds a fresh fixture object for each test, but
// the headless state is shared by the whole process, hence the reset at both ends.
class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the class is registered and the window is made, since it clears what
    // earlier tests left behind.
    headless::reset();
    register_class({"Main", proc, 0, nullptr, nullptr});
    window = create_window("Main", "T", WS_OVERLAPPEDWINDOW, 100, 50, 320, 200);
    show_window(window, SW_SHOW);
    // A fatal assertion here makes gtest skip the test body, so no test runs with a null device.
    ASSERT_EQ(dd_create(device), DD_OK);
    ASSERT_EQ(dd_set_cooperative_level(device, window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  }
  void TearDown() override { headless::reset(); }

  // Makes a w by h pixel surface outside the visible screen. The descriptor names no pixel format,
  // so the current mode decides it. The check is EXPECT because gtest's fatal assertions need a
  // function returning void; after a failure the caller still gets whatever s holds. The caller
  // owns the returned reference.
  dd_surface offscreen(uint32_t w, uint32_t h) {
    dd_surface_desc d{};
    d.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    d.width = w;
    d.height = h;
    dd_surface s = nullptr;
    EXPECT_EQ(dd_create_surface(device, d, s), DD_OK);
    return s;
  }
  // Asks for a visible surface with one back buffer, which callers fetch with
  // dd_get_attached_surface. No width or height is given: the page is as large as the mode,
  // 320x200 in the flip test.
  dd_surface flipping_primary() {
    dd_surface_desc d{};
    d.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    d.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    d.back_buffer_count = 1;
    dd_surface s = nullptr;
    EXPECT_EQ(dd_create_surface(device, d, s), DD_OK);
    return s;
  }
  // A visible surface without a back buffer, drawn to by blitting straight onto it.
  dd_surface plain_primary() {
    dd_surface_desc d{};
    d.flags = DDSD_CAPS;
    d.caps = DDSCAPS_PRIMARYSURFACE;
    dd_surface s = nullptr;
    EXPECT_EQ(dd_create_surface(device, d, s), DD_OK);
    return s;
  }
  // Fills a locked surface: pixel (x, y) gets bytes derived from x and y.
  void paint(dd_surface s) {
    dd_surface_desc d{};
    ASSERT_EQ(dd_lock(s, nullptr, d, DDLOCK_WAIT), DD_OK);
    // Bits to bytes, so 16 gives 2. A depth below 8 would give 0 and paint nothing.
    uint32_t bpp = d.pixel_format.bits_per_pixel / 8;
    for (uint32_t y = 0; y < d.height; ++y) {
      // Walks bytes, not pixels, and starts rows pitch bytes apart because a row may be padded.
      // Values wrap at 256: byte 10 of row 3 gets 10 * 7 + 3 * 3 = 79, and byte 40 of row 0 gets
      // 280 - 256 = 24.
      for (uint32_t x = 0; x < d.width * bpp; ++x) d.bits[y * d.pitch + x] = static_cast<uint8_t>(x * 7 + y * 3);
    }
    ASSERT_EQ(dd_unlock(s), DD_OK);
  }
  window_handle window = nullptr;
  dd_device device = nullptr;
};

struct mode_list {
  std::vector<dd_surface_desc> modes;
};
// Enumeration callback; user must point to a mode_list. The descriptor is copied, so the list
// stays usable after the enumeration ends, and DDENUMRET_OK asks for the next mode.
int collect(const dd_surface_desc& m, void* user) {
  static_cast<mode_list*>(user)->modes.push_back(m);
  return DDENUMRET_OK;
}

TEST_F(Display, ModesAreTheConfiguredOnesAndTheDesktopIsReported) {
  // The values in a row are width, height, bits per pixel, refresh rate and caps.
  headless::set_modes({{320, 200, 8, 70, DDSCAPS_MODEX}, {640, 480, 16, 60, 0}, {800, 600, 32, 0, DDSCAPS_STANDARDVGAMODE}});
  mode_list got;
  ASSERT_EQ(dd_enum_display_modes(device, DDEDM_REFRESHRATES, collect, &got), DD_OK);
  ASSERT_EQ(got.modes.size(), 2u);  // standard VGA modes only when asked
  EXPECT_EQ(got.modes[0].width, 320u);
  EXPECT_EQ(got.modes[0].refresh_rate, 70u);
  EXPECT_EQ(got.modes[0].caps, DDSCAPS_MODEX);
  EXPECT_EQ(got.modes[1].pixel_format.bits_per_pixel, 16u);
  // 0xF800 is the top five bits of a 16-bit pixel.
  EXPECT_EQ(got.modes[1].pixel_format.red_mask, 0xF800u);
  // collect appends, so without this the second pass would end with 2 + 3 = 5 modes.
  got.modes.clear();
  dd_enum_display_modes(device, DDEDM_REFRESHRATES | DDEDM_STANDARDVGAMODES, collect, &got);
  EXPECT_EQ(got.modes.size(), 3u);

  // No mode has been set on this device yet, so the mode it reports is the desktop's.
  headless::set_desktop(1280, 1024, 32);
  dd_surface_desc desk{};
  ASSERT_EQ(dd_get_display_mode(device, desk), DD_OK);
  EXPECT_EQ(desk.width, 1280u);
  EXPECT_EQ(desk.pixel_format.bits_per_pixel, 32u);
  EXPECT_EQ(dd_set_display_mode(device, 640, 480, 16, 0, 0), DD_OK);
  // The size is in the list but only at 16 bits; depth has to match as well.
  EXPECT_EQ(dd_set_display_mode(device, 640, 480, 8, 0, 0), DDERR_INVALIDMODE);
}

TEST_F(Display, SurfacesTakeTheModesFormat) {
  struct {
    // The red mask is 0 for the 8-bit case because its pixels are palette indices with no colour
    // bits of their own.
    uint32_t bpp, flags, red;
  } cases[] = {{8, DDPF_PALETTEINDEXED8, 0}, {16, DDPF_RGB, 0xF800}, {24, DDPF_RGB, 0xFF0000}, {32, DDPF_RGB, 0xFF0000}};
  for (const auto& c : cases) {
    ASSERT_EQ(dd_set_display_mode(device, 640, 480, c.bpp, 0, 0), DD_OK);
    // The odd width makes row padding likely: at 24 bits a row needs 101 * 24 / 8 = 303 bytes, and
    // the pitch may be larger. That is why the pitch is checked with GE and not EQ.
    dd_surface s = offscreen(101, 7);
    dd_surface_desc d{};
    ASSERT_EQ(dd_lock(s, nullptr, d, DDLOCK_WAIT), DD_OK);
    EXPECT_EQ(d.pixel_format.bits_per_pixel, c.bpp);
    EXPECT_EQ(d.pixel_format.flags, c.flags);
    EXPECT_EQ(d.pixel_format.red_mask, c.red);
    EXPECT_GE(d.pitch, static_cast<int32_t>(101 * c.bpp / 8));
    EXPECT_EQ(d.width, 101u);
    EXPECT_NE(d.bits, nullptr);
    // A second lock is refused at once even with DDLOCK_WAIT. Waiting could not help here, as the
    // same thread holds the first lock.
    EXPECT_EQ(dd_lock(s, nullptr, d, DDLOCK_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(dd_unlock(s), DD_OK);
    EXPECT_EQ(dd_unlock(s), DDERR_NOTLOCKED);
    dd_surface_release(s);
  }
}

TEST_F(Display, AFlipShowsTheBackBufferFullScreen) {
  ASSERT_EQ(dd_set_display_mode(device, 320, 200, 32, 0, 0), DD_OK);
  dd_surface front = flipping_primary();
  dd_surface back = nullptr;
  ASSERT_EQ(dd_get_attached_surface(front, DDSCAPS_BACKBUFFER, back), DD_OK);
  // The fill value is a raw pixel in the surface's format. At 32 bits it reads as red 0x33, green
  // 0x66, blue 0x99, which is why rgb() gives back the same number.
  dd_blt_fx fx{0x00336699};
  ASSERT_EQ(dd_blt(back, nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(headless::frame_count(), 0u);  // the back buffer is not visible
  ASSERT_EQ(dd_flip(front, nullptr, DDFLIP_WAIT), DD_OK);
  ASSERT_EQ(headless::frames().size(), 1u);
  // A reference into the recorded frames, so it is read before anything else could add a frame.
  const headless::frame& f = headless::frames().back();
  EXPECT_EQ(f.cause, headless::frame_cause::flip);
  EXPECT_EQ(f.width, 320u);
  EXPECT_EQ(f.height, 200u);
  // The first and last pixels of the 320x200 page, to show that the fill reached both corners.
  EXPECT_EQ(f.rgb(0, 0), 0x336699u);
  EXPECT_EQ(f.rgb(319, 199), 0x336699u);
  // The window counts as covering the screen: no menu strip, mode-sized page.
  EXPECT_EQ(dd_flip(back, nullptr, 0), DDERR_NOTFLIPPABLE);
  // dd_get_attached_surface gave this test its own reference to the back buffer, to be released
  // apart from the front's.
  dd_surface_release(back);
  dd_surface_release(front);
}

TEST_F(Display, AWindowedPrimaryShowsTheClientAreaThroughItsClipper) {
  ASSERT_EQ(dd_set_display_mode(device, 1024, 768, 16, 0, 0), DD_OK);
  dd_surface primary = plain_primary();
  dd_clipper clipper = nullptr;
  ASSERT_EQ(dd_create_clipper(clipper), DD_OK);
  ASSERT_EQ(dd_clipper_set_window(clipper, window), DD_OK);
  ASSERT_EQ(dd_surface_set_clipper(primary, clipper), DD_OK);
  EXPECT_EQ(dd_clipper_release(clipper), 1u);  // the primary keeps it
  dd_surface back = offscreen(1024, 768);
  paint(back);
  int32_t x = 0, y = 0;
  // Turns the client origin (0, 0) into screen coordinates; x and y are both input and output.
  client_to_screen(window, x, y);
  rect client{};
  get_client_rect(window, client);
  // The whole back surface is blitted at the client's screen position: the
  // clipper keeps only the client area.
  rect dst{x, y, x + 1024 - x, y + 768 - y};
  // Same size as dst, as the blit does not stretch. With the client at (100, 50), dst is {100, 50,
  // 1024, 768} and src is {0, 0, 924, 718}, both 924 by 718.
  rect src{0, 0, 1024 - x, 768 - y};
  ASSERT_EQ(dd_blt(primary, &dst, back, &src, DDBLT_WAIT, nullptr), DD_OK);
  ASSERT_EQ(headless::frames().size(), 1u);
  const headless::frame& f = headless::frames().back();
  // A client rectangle starts at 0, so its right and bottom are its width and height.
  EXPECT_EQ(f.width, static_cast<uint32_t>(client.right));
  EXPECT_EQ(f.height, static_cast<uint32_t>(client.bottom));
  ASSERT_EQ(f.bits_per_pixel, 16u);
  dd_surface_desc d{};
  dd_lock(back, nullptr, d, DDLOCK_WAIT);
  // Pixel 5 of row 0: two bytes per pixel, so byte offset 10 in both buffers.
  EXPECT_EQ(std::memcmp(f.pixels.data() + 2 * 5, d.bits + 5 * 2, 2), 0);
  // Frame rows are packed while surface rows are pitch bytes apart, so row 3 has a different
  // offset in each. With a width of 320 it starts at byte 320 * 2 * 3 = 1920 in the frame.
  EXPECT_EQ(std::memcmp(f.pixels.data() + f.width * 2 * 3, d.bits + d.pitch * 3, f.width * 2), 0);
  dd_unlock(back);
  dd_surface_release(back);
  dd_surface_release(primary);
}

TEST_F(Display, BlitsOutsideTheSurfacesAreRefused) {
  dd_surface a = offscreen(10, 10);
  dd_surface b = offscreen(20, 20);
  rect big{0, 0, 20, 20};
  // As large as small, so the size check passes, but it ends at 25 on a surface that ends at 20.
  rect off{15, 15, 25, 25};
  rect small{0, 0, 10, 10};
  EXPECT_EQ(dd_blt(a, &small, b, &big, 0, nullptr), DDERR_INVALIDRECT);  // sizes differ
  EXPECT_EQ(dd_blt(b, &off, a, &small, 0, nullptr), DDERR_INVALIDRECT);
  EXPECT_EQ(dd_blt(b, &small, a, &small, 0, nullptr), DD_OK);
  // Existing surfaces keep their format. After this call c is made with 8 bits while a still has
  // the earlier depth, and a blit does not convert between them.
  dd_set_display_mode(device, 640, 480, 8, 0, 0);
  dd_surface c = offscreen(10, 10);
  EXPECT_EQ(dd_blt(c, &small, a, &small, 0, nullptr), DDERR_INVALIDPIXELFORMAT);
}

TEST_F(Display, EightBitFramesCarryThePaletteAndPaletteChangesShowAtOnce) {
  ASSERT_EQ(dd_set_display_mode(device, 320, 200, 8, 0, 0), DD_OK);
  dd_surface front = flipping_primary();
  palette_entry entries[256];
  // Entry i is red i, green 0, blue 255 - i. Entry 7 is therefore (7, 0, 248), the 0x0700F8
  // expected below.
  for (int i = 0; i < 256; ++i) entries[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), PC_NOCOLLAPSE};
  dd_palette pal = nullptr;
  ASSERT_EQ(dd_create_palette(device, DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, pal), DD_OK);
  // Giving a visible surface its palette changes what is on screen, so it records frame 0 although
  // no pixel was drawn.
  ASSERT_EQ(dd_surface_set_palette(front, pal), DD_OK);
  ASSERT_EQ(headless::frames().size(), 1u);
  EXPECT_EQ(headless::frames().back().cause, headless::frame_cause::palette);
  // In an 8-bit mode the fill value is a palette index.
  dd_blt_fx fx{7};
  // The front surface is visible, so this fill becomes frame 1 without a flip.
  dd_blt(front, nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  EXPECT_EQ(headless::frames().back().rgb(3, 3), 0x0700F8u);
  palette_entry red{255, 0, 0, PC_NOCOLLAPSE};
  // Replaces one entry starting at index 7. The pixels still hold 7, yet they now show red, and
  // that makes frame 2.
  ASSERT_EQ(dd_palette_set_entries(pal, 0, 7, 1, &red), DD_OK);
  EXPECT_EQ(headless::frames().back().cause, headless::frame_cause::palette);
  EXPECT_EQ(headless::frames().back().rgb(3, 3), 0xFF0000u);
  // 250 + 10 = 260 runs past the 256 entries.
  EXPECT_EQ(dd_palette_set_entries(pal, 0, 250, 10, entries), DDERR_INVALIDPARAMS);
  // Frames 1 and 2 have the same index pixels and differ only in palette, so the hash must cover
  // the palette too.
  EXPECT_NE(headless::frames()[1].hash, headless::frames()[2].hash);
  dd_palette_release(pal);
  dd_surface_release(front);
}

// An explicit entry stands for the system palette's colour at the index it
// names, when the palette is created and when entries are set.
TEST_F(Display, ExplicitEntriesTakeTheSystemPaletteColours) {
  ASSERT_EQ(dd_set_display_mode(device, 320, 200, 8, 0, 0), DD_OK);
  palette_entry entries[256];
  // With PC_EXPLICIT the red byte holds a system palette index, not a shade.
  for (int i = 0; i < 256; ++i) entries[i] = {static_cast<uint8_t>(i), 0, 0, PC_EXPLICIT};
  // An ordinary entry among the explicit ones, which has to keep its own colour.
  entries[100] = {1, 2, 3, PC_NOCOLLAPSE};
  dd_palette pal = nullptr;
  ASSERT_EQ(dd_create_palette(device, DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, pal), DD_OK);
  // Samples both ends of the system palette, where the colours sit, and the indices 10 and 245
  // just inside them, which read as black.
  const struct {
    int index;
    uint8_t r, g, b;
  } expect[] = {{0, 0, 0, 0},         {1, 128, 0, 0},       {7, 192, 192, 192}, {9, 166, 202, 240},
                {10, 0, 0, 0},        {100, 1, 2, 3},       {245, 0, 0, 0},     {246, 255, 251, 240},
                {249, 255, 0, 0},     {255, 255, 255, 255}};
  palette_entry got[256];
  ASSERT_EQ(dd_palette_get_entries(pal, 0, 256, got), DD_OK);
  for (const auto& e : expect) {
    EXPECT_EQ(got[e.index].red, e.r) << e.index;
    EXPECT_EQ(got[e.index].green, e.g) << e.index;
    EXPECT_EQ(got[e.index].blue, e.b) << e.index;
  }
  // The 9s in the second entry must be ignored: the result has green 0 and blue 128.
  const palette_entry named[2] = {{252, 0, 0, PC_EXPLICIT}, {4, 9, 9, PC_EXPLICIT}};  // blue, navy
  ASSERT_EQ(dd_palette_set_entries(pal, 0, 50, 2, named), DD_OK);
  // Reads into the start of got, so got[0] is palette entry 50 and got[1] is entry 51.
  ASSERT_EQ(dd_palette_get_entries(pal, 50, 2, got), DD_OK);
  EXPECT_EQ(got[0].blue, 255);
  EXPECT_EQ(got[0].red, 0);
  EXPECT_EQ(got[1].blue, 128);
  EXPECT_EQ(got[1].green, 0);
  dd_palette_release(pal);
}

TEST_F(Display, InjectedFailuresComeBackOnceEachAndAreCounted) {
  // Pairs a call with the error to inject. Lock is listed twice, with two different errors.
  struct {
    dd_call call;
    hresult result;
  } cases[] = {{dd_call::create, DDERR_GENERIC},
               {dd_call::set_cooperative_level, DDERR_GENERIC},
               {dd_call::get_caps, DDERR_GENERIC},
               {dd_call::enum_display_modes, DDERR_GENERIC},
               {dd_call::get_display_mode, DDERR_GENERIC},
               {dd_call::set_display_mode, DDERR_INVALIDMODE},
               {dd_call::create_surface, DDERR_OUTOFMEMORY},
               {dd_call::lock, DDERR_SURFACELOST},
               {dd_call::lock, DDERR_WASSTILLDRAWING},
               {dd_call::blt, DDERR_WASSTILLDRAWING},
               {dd_call::restore, DDERR_GENERIC},
               {dd_call::create_clipper, DDERR_GENERIC},
               {dd_call::create_palette, DDERR_GENERIC}};
  // Made before any failure is armed; the lock, blt and restore cases work on it.
  dd_surface s = offscreen(8, 8);
  // Makes one API call of the given kind and releases what it created, so that a round leaves
  // nothing behind for the next.
  auto call = [&](dd_call c) -> hresult {
    dd_device dev = nullptr;
    dd_caps caps{};
    dd_surface_desc d{};
    dd_clipper clip = nullptr;
    dd_palette pal = nullptr;
    palette_entry e[256] = {};
    hresult r = DD_OK;
    switch (c) {
      case dd_call::create:
        // Uses a device of its own, so the fixture's device is not replaced or released.
        r = dd_create(dev);
        if (dev) dd_release(dev);
        return r;
      case dd_call::set_cooperative_level:
        return dd_set_cooperative_level(device, window, 0);
      case dd_call::get_caps:
        return dd_get_caps(device, caps);
      case dd_call::enum_display_modes: {
        mode_list l;
        return dd_enum_display_modes(device, 0, collect, &l);
      }
      case dd_call::get_display_mode:
        return dd_get_display_mode(device, d);
      case dd_call::set_display_mode:
        return dd_set_display_mode(device, 640, 480, 32, 0, 0);
      case dd_call::create_surface: {
        // offscreen() itself expects success, so this branch serves only once the injected
        // failures are used up. The loop below makes the failing calls directly for that reason.
        dd_surface t = offscreen(4, 4);
        r = t ? DD_OK : DDERR_OUTOFMEMORY;
        if (t) dd_surface_release(t);
        return r;
      }
      case dd_call::lock:
        r = dd_lock(s, nullptr, d, DDLOCK_WAIT);
        // Without this unlock the next lock would return DDERR_SURFACEBUSY.
        if (r == DD_OK) dd_unlock(s);
        return r;
      case dd_call::blt:
        return dd_blt(s, nullptr, s, nullptr, DDBLT_WAIT, nullptr);
      case dd_call::restore:
        return dd_restore(s);
      case dd_call::create_clipper:
        r = dd_create_clipper(clip);
        if (clip) dd_clipper_release(clip);
        return r;
      case dd_call::create_palette:
        r = dd_create_palette(device, DDPCAPS_8BIT, e, pal);
        if (pal) dd_palette_release(pal);
        return r;
      default:
        return DD_OK;
    }
  };
  for (const auto& c : cases) {
    int before = headless::call_count(c.call);
    // The last argument is how many of the coming calls fail: two here, after which the third
    // succeeds.
    headless::fail_next(c.call, c.result, 2);
    if (c.call == dd_call::create_surface) {
      testing::ScopedTrace trace(__FILE__, __LINE__, "create_surface");
      dd_surface_desc d{};
      d.flags = DDSD_WIDTH | DDSD_HEIGHT;
      d.width = d.height = 4;
      dd_surface t = nullptr;
      EXPECT_EQ(dd_create_surface(device, d, t), c.result);
      EXPECT_EQ(dd_create_surface(device, d, t), c.result);
      EXPECT_EQ(t, nullptr);
    } else {
      EXPECT_EQ(call(c.call), c.result) << static_cast<int>(c.call);
      EXPECT_EQ(call(c.call), c.result) << static_cast<int>(c.call);
    }
    EXPECT_EQ(call(c.call), DD_OK) << static_cast<int>(c.call);
    // Two failed calls and one good one make 3, so calls that fail by injection are counted as
    // well.
    EXPECT_EQ(headless::call_count(c.call), before + 3) << static_cast<int>(c.call);
  }
}

TEST_F(Display, LostSurfacesRefuseWorkUntilRestored) {
  dd_surface front = flipping_primary();
  dd_surface back = nullptr;
  dd_get_attached_surface(front, DDSCAPS_BACKBUFFER, back);
  dd_surface s = offscreen(8, 8);
  headless::lose_surfaces();
  dd_surface_desc d{};
  EXPECT_EQ(dd_lock(s, nullptr, d, DDLOCK_WAIT), DDERR_SURFACELOST);
  dd_blt_fx fx{1};
  EXPECT_EQ(dd_blt(back, nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
  EXPECT_EQ(dd_flip(front, nullptr, 0), DDERR_SURFACELOST);
  EXPECT_EQ(dd_is_lost(front), DDERR_SURFACELOST);
  EXPECT_EQ(dd_restore(front), DD_OK);  // the front page takes its back buffer with it
  EXPECT_EQ(dd_is_lost(back), DD_OK);
  EXPECT_EQ(dd_flip(front, nullptr, 0), DD_OK);
  // Restoring the front covers its own chain. s is a separate surface and stays lost until it is
  // restored itself.
  EXPECT_EQ(dd_lock(s, nullptr, d, DDLOCK_WAIT), DDERR_SURFACELOST);
  dd_restore(s);
  EXPECT_EQ(dd_lock(s, nullptr, d, DDLOCK_WAIT), DD_OK);
  dd_unlock(s);
  dd_surface_release(back);
  dd_surface_release(front);
}

TEST_F(Display, OnePrimaryPerDeviceAndTheBackBufferGoesWithIt) {
  dd_surface front = flipping_primary();
  dd_surface_desc d{};
  d.flags = DDSD_CAPS;
  d.caps = DDSCAPS_PRIMARYSURFACE;
  dd_surface second = nullptr;
  // Only a refusal is required; which error comes back is left open.
  EXPECT_NE(dd_create_surface(device, d, second), DD_OK);
  dd_surface back = nullptr;
  dd_get_attached_surface(front, DDSCAPS_BACKBUFFER, back);
  // A release returns the references that remain.
  EXPECT_EQ(dd_surface_release(back), 1u);  // the front page holds it
  EXPECT_EQ(dd_surface_release(front), 0u);
  // The last release of the front destroyed the back buffer too, so the old handle is reported as
  // invalid and not as lost.
  EXPECT_EQ(dd_is_lost(back), DDERR_INVALIDOBJECT);
  // With the first primary gone, the device accepts another.
  dd_surface plain = plain_primary();
  EXPECT_NE(plain, nullptr);
  dd_surface_desc desc{};
  dd_get_surface_desc(plain, desc);
  EXPECT_EQ(desc.width, 1024u);  // the desktop
  dd_surface_release(plain);
  EXPECT_EQ(dd_release(device), 0u);
  device = nullptr;
}

TEST_F(Display, FramesKeepOnlyTheMostRecentButCountAll) {
  headless::set_frame_keep(3);
  dd_set_display_mode(device, 320, 200, 32, 0, 0);
  dd_surface front = flipping_primary();
  for (uint32_t i = 0; i < 10; ++i) {
    // At 32 bits the fill value i lands in the blue byte, so rgb() returns i and identifies the
    // frame.
    dd_blt_fx fx{i};
    dd_blt(front, nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  }
  EXPECT_EQ(headless::frame_count(), 10u);
  // Ten fills with colours 0 to 9 leave the last three, 7, 8 and 9, with the oldest at the front.
  ASSERT_EQ(headless::frames().size(), 3u);
  EXPECT_EQ(headless::frames().back().rgb(0, 0), 9u);
  EXPECT_EQ(headless::frames().front().rgb(0, 0), 7u);
  dd_surface_release(front);
}

}  // namespace
