// The headless desktop: its size and work area, help, the program's own
// painting and the priority class.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/plat.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace plat;

// Checks the headless platform by calling the functions a program would use and then reading back,
// through the headless namespace, what was set or recorded. The reset before each test restores
// the defaults that the first checks expect and empties the logs whose lengths are compared. This
// window procedure leaves every message to the default handler.
lresult proc(window_handle w, uint32_t msg, wparam wp, lparam lp) { return def_window_proc(w, msg, wp, lp); }

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }
};

TEST_F(Desktop, ScreenAndWorkAreaFollowTheConfiguredDesktop) {
  int32_t w = 0, h = 0;
  screen_size(w, h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  headless::set_desktop(1280, 1024, 16);
  screen_size(w, h);
  EXPECT_EQ(w, 1280);
  rect work{};
  work_area(work);
  // Until a work area is set explicitly, it ends 40 rows above the bottom of the desktop: 984
  // here.
  EXPECT_EQ(work.bottom, 1024 - 40);
  headless::set_work_area({0, 30, 1280, 1024});
  work_area(work);
  EXPECT_EQ(work.top, 30);
}

TEST_F(Desktop, HelpOpensAnExistingFileWhenAViewerExists) {
  temp_dir dir;
  // Written with other capitals and a forward slash than the name opened below, so the lookup has
  // to bridge both differences.
  temp_dir::write("Data/Pinball.hlp", "help");
  EXPECT_TRUE(help_open("DATA\\PINBALL.HLP", 110));
  EXPECT_FALSE(help_open("DATA\\MISSING.HLP", 110));
  headless::set_help_viewer(false);
  EXPECT_FALSE(help_open("DATA\\PINBALL.HLP", 110));
  help_quit();
  auto& calls = headless::help_calls();
  // Failed attempts are recorded too: three opens and the quit.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].file, "DATA\\PINBALL.HLP");
  EXPECT_EQ(calls[0].topic, 110u);
  EXPECT_TRUE(calls[3].quit);
}

TEST_F(Desktop, PaintingIsRecordedWithThePicturesColours) {
  register_class({"Splash", proc, 0, nullptr, nullptr});
  window_handle w = create_window("Splash", "", WS_POPUP | WS_DLGFRAME, 0, 0, 4, 2);
  uint8_t pixels[8] = {0, 1, 1, 0, 1, 0, 0, 1};
  // Both paintings use these same indices; only palette entry 1 differs.
  palette_entry a[256] = {}, b[256] = {};
  a[1] = {255, 0, 0, 0};
  b[1] = {0, 255, 0, 0};
  ASSERT_TRUE(paint_image(w, 0, 0, 4, 2, pixels, 4, a));
  ASSERT_TRUE(paint_image(w, 0, 0, 4, 2, pixels, 4, b));
  ASSERT_TRUE(paint_text(w, 10, 20, 0x00FFFFFF, "Loading\xE9"));
  // A row step of 3 is less than the width of 4. The call is refused and leaves no record, so the
  // log holds three entries.
  EXPECT_FALSE(paint_image(w, 0, 0, 4, 2, pixels, 3, a));  // rows overlap
  auto& log = headless::paints();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].hash, log[1].hash);  // the palette makes the picture
  EXPECT_EQ(log[2].text, "Loading\xE9");
  EXPECT_EQ(log[2].x, 10);
  EXPECT_EQ(log[2].colour, 0x00FFFFFFu);
}

TEST_F(Desktop, PriorityAndCursorAreRecorded) {
  EXPECT_EQ(headless::priority_class(), NORMAL_PRIORITY_CLASS);
  set_priority_class(HIGH_PRIORITY_CLASS);
  EXPECT_EQ(headless::priority_class(), HIGH_PRIORITY_CLASS);
  set_cursor_visible(false);
  EXPECT_FALSE(headless::cursor_visible());
}

}  // namespace
