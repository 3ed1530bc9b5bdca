// The splash window.
#include "core/ko_mem.h"
#include "tests/display/dsp_env.h"

namespace {

// A 40 x 20 picture: colour 5 with a colour-9 bar, palette 5 = red, 9 = green.
void write_splash_picture(const char* name) {
  PCX_BITMAP img{};
  KO_RECT r = {0, 0, 40, 20};
  ASSERT_EQ(ko_img_create(&img, &r), 1);
  std::memset(img.pixels, 5, 40 * 20);
  // The bar is row 10 alone, 40 pixels from offset 400, so a pixel at (1, 10) is green and one at
  // (1, 1) is red.
  std::memset(img.pixels + 40 * 10, 9, 40);
  // The palette lives on this stack frame and is lent to the image for the save; the image lets go
  // of it before it is freed.
  KO_PALETTE pal{};
  pal.rgb[5][0] = 255;
  pal.rgb[9][1] = 255;
  img.palette = &pal;
  ASSERT_EQ(ko_img_save_pcx(&img, name, nullptr), 1);
  img.palette = nullptr;
  ko_img_free(&img);
}

// The splash opens before the display is initialised and stays open across its start. Until it
// closes it owns the message boxes; closing it hands them to the main window, which is visible by
// then.
TEST(Splash, OpensCentredOwnsBoxesAndClosesToTheMainWindow) {
  dsp_env env;
  write_splash_picture("SPLASH.PCX");
  temp_dir::write("TEXTS.TXT", "[Splash_eng]\nBitmap=SPLASH.PCX\nText=Loading\nPosX=4\nPosY=6\nColorR=255\n");
  // Counted before the opening, so that a later increase can be put down to the splash's own
  // paint.
  uint64_t frames = plat::headless::frame_count();
  ASSERT_EQ(ko_splash_open("TEXTS.TXT", "Splash_eng", &env.app), 1);
  ASSERT_NE(splash.splash_window, nullptr);
  EXPECT_EQ(win.msgbox_owner, splash.splash_window);
  EXPECT_FALSE(plat::headless::cursor_visible());
  plat::headless::window_state st{};
  ASSERT_TRUE(plat::headless::get_window_state(splash.splash_window, st));
  EXPECT_TRUE(st.visible);
  EXPECT_TRUE(st.topmost);
  // The desktop is 1024 pixels wide, so the middle of a centred window lies at 512.
  EXPECT_EQ((st.window.left + st.window.right) / 2, 512);
  // The picture was painted into the window.
  ASSERT_GT(plat::headless::frame_count(), frames);
  const auto& f = plat::headless::frames().back();
  EXPECT_EQ(f.rgb(1, 1), 0xFF0000u);
  EXPECT_EQ(f.rgb(1, 10), 0x00FF00u);

  ASSERT_TRUE(env.init_and_start());
  // Starting the display does not take the message boxes away from an open splash.
  EXPECT_EQ(win.msgbox_owner, splash.splash_window);
  ko_splash_close();
  EXPECT_EQ(splash.splash_window, nullptr);
  EXPECT_EQ(win.msgbox_owner, win.main_window);
  ASSERT_TRUE(plat::headless::get_window_state(win.main_window, st));
  EXPECT_TRUE(st.visible);
}

// Each paint shows the picture first and then, when the section has a text,
// draws it at PosX, PosY in ColorR/G/B (low 8 bits of each).
TEST(Splash, PaintDrawsTheTextOverThePicture) {
  struct splash_case {
    const char* keys;
    bool has_text;
    const char* text;
    int32_t x, y;
    // Red sits in the low byte, then green, then blue. ColorB=300 keeps its low 8 bits, 300 - 256
    // = 44; missing keys count as 0.
    uint32_t colour;
  } cases[] = {
      {"Text=Loading \xE9t\xE9\nPosX=4\nPosY=6\nColorR=10\nColorG=20\nColorB=300\n", true, "Loading \xE9t\xE9", 4, 6,
       10u + 20u * 256u + 44u * 65536u},
      {"Text=Hi\n", true, "Hi", 0, 0, 0},
      {"PosX=4\nPosY=6\nColorR=255\n", false, "", 0, 0, 0},
  };
  for (const splash_case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new environment for each case: the exact counts of frames and texts below include nothing
    // from the case before.
    dsp_env env;
    write_splash_picture("SPLASH.PCX");
    temp_dir::write("TEXTS.TXT", std::string("[Splash_eng]\nBitmap=SPLASH.PCX\n") + c.keys);
    ASSERT_EQ(ko_splash_open("TEXTS.TXT", "Splash_eng", &env.app), 1);
    // The direct paint at opening, then one through the window procedure.
    plat::redraw_window(splash.splash_window, plat::RDW_INVALIDATE);
    // Invalidating does not paint by itself here; the second paint comes when the queued messages
    // are dispatched.
    plat::message m{};
    while (plat::peek_message(m, plat::PM_REMOVE)) plat::dispatch_message(m);
    auto& log = plat::headless::paints();
    // Two paints give two texts, or none when the section has no Text key; the picture is shown
    // twice either way.
    ASSERT_EQ(log.size(), c.has_text ? 2u : 0u);
    ASSERT_EQ(plat::headless::frame_count(), 2u);
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].window, splash.splash_window);
      EXPECT_EQ(log[i].frames_before, i + 1);  // after that paint's picture
      EXPECT_EQ(log[i].text, c.text);
      EXPECT_EQ(log[i].x, c.x);
      EXPECT_EQ(log[i].y, c.y);
      EXPECT_EQ(log[i].colour, c.colour);
    }
    EXPECT_EQ(plat::headless::frames().back().rgb(1, 1), 0xFF0000u);
    ko_splash_close();
  }
}

// The splash is opened first and the display then starts in full screen, so the picture has to
// reach the screen buffer as well as its own window.
TEST(Splash, FullScreenRedrawShowsThePictureCentred) {
  dsp_env env;
  write_splash_picture("SPLASH.PCX");
  temp_dir::write("TEXTS.TXT", "[Splash_eng]\nBitmap=SPLASH.PCX\n");
  ASSERT_EQ(ko_splash_open("TEXTS.TXT", "Splash_eng", &env.app), 1);
  dsp_env::settings("[Display]\nFullscreen=1\nResolution=320x200x32\n");
  ASSERT_EQ(env.init(), 1);
  // The first box's text, if there is one, is printed when the start fails.
  ASSERT_EQ(env.start(), 1) << (plat::headless::boxes().empty() ? "" : plat::headless::boxes()[0].text);
  // Centred in the 320 x 200 buffer: rows 90..109, columns 140..179.
  EXPECT_EQ(dsp_screen.screen_buffer.pixels[95 * 320 + 150], 5);
  // Buffer row 100 is picture row 100 - 90 = 10, the bar.
  EXPECT_EQ(dsp_screen.screen_buffer.pixels[100 * 320 + 150], 9);
  // Outside the picture the buffer holds colour 0.
  EXPECT_EQ(dsp_screen.screen_buffer.pixels[10 * 320 + 10], 0);
  EXPECT_EQ(plat::headless::frames().back().rgb(150, 95), 0xFF0000u);
  ko_splash_close();
  // Closing the splash wipes the picture from the buffer too.
  EXPECT_EQ(dsp_screen.screen_buffer.pixels[95 * 320 + 150], 0);
}

// Two ways to get no splash: a section without a Bitmap key, and one whose picture file does not
// exist. Both return 0 and leave the window pointer null.
TEST(Splash, NoBitmapOrNoPictureMeansNoSplash) {
  dsp_env env;
  temp_dir::write("TEXTS.TXT", "[Splash_eng]\nText=Hello\n[Other]\nBitmap=MISSING.PCX\n");
  EXPECT_EQ(ko_splash_open("TEXTS.TXT", "Splash_eng", &env.app), 0);
  EXPECT_EQ(ko_splash_open("TEXTS.TXT", "Other", &env.app), 0);
  EXPECT_EQ(splash.splash_window, nullptr);
  ko_splash_close();  // also when none was opened
  EXPECT_EQ(splash.splash_window, nullptr);
}

}  // namespace
