// The start-up check.
#include "display/ko_dx.h"
#include "tests/display/dsp_env.h"

namespace {

using plat::headless::dd_call;

TEST(DxCheck, AcceptsWhenTheDeviceStarts) {
  dsp_env env;
  KO_DX_CHECK check{7, -1, -1};
  EXPECT_EQ(ko_dx_check(&check), 1);
  EXPECT_EQ(check.version, 0x500);
  EXPECT_EQ(check.platform, 1);
  EXPECT_TRUE(plat::headless::boxes().empty());
  // Balances the successful start. The refused cases in the next test make no such call.
  ko_dx_deinit();
}

// Makes one display call fail per case, in the order listed. Version stays 0 in each, while
// platform is already 1 once create has succeeded.
TEST(DxCheck, RefusesWithTheBoxWhenTheDeviceCannotStart) {
  const char* refusal =
      "Sorry, but this program requires Direct/X 5.0 or newer to be installed on a Windows 9x system. Click Ok to "
      "exit.";
  struct {
    dd_call call;
    int32_t version, platform;
    const char* debug;
  } cases[] = {{dd_call::create, 0, 0, "Couldn't create DDraw\r\n"},
               {dd_call::set_cooperative_level, 0, 1, "Couldn't Set coop level\r\n"},
               {dd_call::create_surface, 0, 1, "Couldn't CreateSurface\r\n"}};
  for (auto& c : cases) {
    dsp_env env;
    // Earlier cases leave their lines behind, so the list is emptied to make back() below belong
    // to this case.
    plat::headless::debug_lines().clear();
    plat::headless::fail_next(c.call, plat::DDERR_GENERIC, 1);
    KO_DX_CHECK check{};
    EXPECT_EQ(ko_dx_check(&check), 0);
    EXPECT_EQ(check.version, c.version);
    EXPECT_EQ(check.platform, c.platform);
    ASSERT_EQ(plat::headless::boxes().size(), 1u);
    EXPECT_EQ(plat::headless::boxes()[0].text, refusal);
    EXPECT_EQ(plat::headless::boxes()[0].caption, "");
    // back() needs at least one line, hence the ASSERT before it.
    ASSERT_FALSE(plat::headless::debug_lines().empty());
    EXPECT_EQ(plat::headless::debug_lines().back(), c.debug);
  }
}

}  // namespace
