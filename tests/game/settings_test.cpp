// The [Setup] settings: defaults, validation, and the values written back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/ko_core.h"
#include "engine/editor_font.h"
#include "engine/internal/editor_font_state.h"
#include "game/game_rules.h"
#include "game/game_settings.h"
#include "platform/headless/headless.h"
#include "tests/support/temp_dir.h"
#include "tools/assets/bytes.h"
#include "tools/assets/font_dat.h"

namespace {

// Starts the core on a settings file of its own for each test, with a font file in place, because
// loading the settings loads the editor font too.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core_setup_.io.settings_name = settings_name_;
    ko_core_start(&core_setup_);
    ASSERT_TRUE(assets::write_file("data\\font.dat", assets::font_dat_bytes({})));
    // None of these three is a value the load accepts, so a setting that the load left alone shows
    // up as a wrong result.
    setup.table_balls = 0;
    setup.table_camera = -1.0f;
    setup.table_background = -1;
  }
  void TearDown() override {
    // A test that saved has already freed the font, hence the check. The font goes before the core
    // stops.
    if (editor.editor_font) free_editor_font();
    ko_core_stop();
  }
  static std::string read_ini() {
    // Binary mode keeps the line ends as they were written. If the file is missing the string is
    // empty, and the searches in it fail.
    std::ifstream in("SETUP.INI", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  temp_dir dir;
  char settings_name_[55] = "SETUP.INI";
  KO_CORE_SETUP core_setup_;
};

// One settings file and the three values expected after loading it.
struct setup_case {
  const char* name;
  const char* file;  // the [Setup] lines, or null for no settings file
  float camera;
  int32_t balls;
  int32_t background;
};

class SetupKeys : public SettingsTest, public ::testing::WithParamInterface<setup_case> {};

TEST_P(SetupKeys, LoadGivesValidValues) {
  const setup_case& c = GetParam();
  // Null leaves the file out altogether, while an empty string still writes the section line, so
  // the two cases differ.
  if (c.file) {
    ASSERT_TRUE(assets::write_file("SETUP.INI", std::string("[Setup]\r\n") + c.file));
  }
  game_settings_load();
  EXPECT_NE(editor.editor_font, nullptr);
  EXPECT_FLOAT_EQ(setup.table_camera, c.camera);
  EXPECT_EQ(setup.table_balls, c.balls);
  EXPECT_EQ(setup.table_background, c.background);
}

// Missing keys give camera 1.0, 5 balls and background 1. A number out of range falls back to the
// same default instead of the nearest limit: 9 balls and 0 balls both give 5, and background 2 or
// -1 gives 1. Camera 0.0 and 1 ball are valid and stay.
INSTANTIATE_TEST_SUITE_P(
    Settings, SetupKeys,
    ::testing::Values(setup_case{"no_file", nullptr, 1.0f, 5, 1},
                      setup_case{"empty_section", "", 1.0f, 5, 1},
                      setup_case{"all_given", "Camera=0.25\r\nBalls=3\r\nBackground=0\r\n", 0.25f, 3, 0},
                      setup_case{"camera_off", "Camera=0.0\r\n", 0.0f, 5, 1},
                      setup_case{"balls_9", "Balls=9\r\n", 1.0f, 5, 1},
                      setup_case{"balls_0", "Balls=0\r\n", 1.0f, 5, 1},
                      setup_case{"balls_1", "Balls=1\r\n", 1.0f, 1, 1},
                      setup_case{"background_2", "Background=2\r\n", 1.0f, 5, 1},
                      setup_case{"background_minus_1", "Background=-1\r\n", 1.0f, 5, 1}),
    [](const ::testing::TestParamInfo<setup_case>& i) { return std::string(i.param.name); });

TEST_F(SettingsTest, SaveWritesTheThreeKeysAndFreesTheFont) {
  game_settings_load();
  setup.table_camera = 0.5f;
  setup.table_balls = 3;
  setup.table_background = 0;
  game_settings_save();
  EXPECT_EQ(editor.editor_font, nullptr);
  const std::string ini = read_ini();
  EXPECT_NE(ini.find("[Setup]"), std::string::npos);
  EXPECT_NE(ini.find("Camera=0.500000"), std::string::npos);
  EXPECT_NE(ini.find("Balls=3"), std::string::npos);
  EXPECT_NE(ini.find("Background=0"), std::string::npos);
  // Other values in memory prove that the ones checked below come from the file. This load also
  // makes the font again, which TearDown then frees.
  setup.table_camera = 9.0f;
  setup.table_balls = 9;
  setup.table_background = 9;
  game_settings_load();
  EXPECT_FLOAT_EQ(setup.table_camera, 0.5f);
  EXPECT_EQ(setup.table_balls, 3);
  EXPECT_EQ(setup.table_background, 0);
}

}  // namespace
