// The menu bar built in each language, with its resolution and language items.
#include "tests/display/dsp_env.h"

namespace {

using namespace plat;

std::string text_of(menu_handle m, uint32_t item, uint32_t flags) {
  std::string s;
  get_menu_string(m, item, flags, s);
  return s;
}

// The resolution popup as "text[state]" per item: c checked, g greyed.
std::string resolution_items() {
  std::string out;
  uint32_t n = get_menu_item_count(win.dsp_resolution_menu);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t st = get_menu_state(win.dsp_resolution_menu, i, MF_BYPOSITION);
    if (st & MF_SEPARATOR) {
      out += "-|";
      continue;
    }
    out += text_of(win.dsp_resolution_menu, i, MF_BYPOSITION);
    if (st & MF_CHECKED) out += "[c]";
    if (st & (MF_GRAYED | MF_DISABLED)) out += "[g]";
    out += "|";
  }
  return out;
}

TEST(MenuBar, BuiltInEachLanguage) {
  struct {
    int32_t language;
    const char* game;
    const char* fullscreen;
  } cases[] = {{1, "&Game", "&Fullscreen\tF4"}, {2, "&Jeu", "&Plein \xE9" "cran\tF4"},
               {3, "&Juego", "&Pantalla completa\tF4"}};
  for (auto& c : cases) {
    dsp_env env;
    env.language = c.language;
    ASSERT_TRUE(env.init_and_start());
    menu_handle bar = get_menu(win.main_window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(text_of(bar, 0, MF_BYPOSITION), c.game);
    EXPECT_EQ(text_of(bar, 50003, MF_BYCOMMAND), c.fullscreen);
    // The placeholders are gone; languages and presets are in.
    EXPECT_EQ(get_menu_state(bar, 59999, MF_BYCOMMAND), MENU_NO_ITEM);
    EXPECT_EQ(get_menu_item_count(win.dsp_language_menu), 3u);
    EXPECT_EQ(get_menu_state(win.dsp_language_menu, c.language - 1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(win.dsp_preset_items, 4);
  }
}

TEST(MenuBar, PresetsCheckedAndGreyed) {
  {
    // In a window at the desktop size: 320 x 200 is greyed (too small for a
    // window), no preset matches 1024 x 768? It does: the fourth.
    dsp_env env;
    ASSERT_TRUE(env.init_and_start());
    EXPECT_EQ(resolution_items(), "320x200[g]|640x480|800x600|1024x768[c]|");
  }
  {
    // A mode without a preset gets the default item; a preset without a
    // mode of its size is always greyed.
    dsp_env env;
    headless::set_desktop(1280, 1024, 32);
    headless::set_modes({{1280, 1024, 32, 60, 0}, {640, 480, 32, 60, 0}, {320, 200, 8, 60, 0}});
    ASSERT_TRUE(env.init_and_start());
    EXPECT_EQ(resolution_items(), "320x200[g]|640x480|800x600[g]|1024x768[g]|-|1280x1024 (Default)[c]|");
  }
  {
    // Full screen: the small preset is enabled; with the 256-colour option
    // presets are sought at 8 bits.
    dsp_env env;
    dsp_env::settings("[Display]\nFullscreen=1\nResolution=320x200x8\n");
    ASSERT_TRUE(env.init_and_start());
    EXPECT_EQ(resolution_items(), "320x200[c]|640x480|800x600|1024x768|");
    EXPECT_EQ(get_menu_state(get_menu(win.main_window), 50004, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(text_of(get_menu(win.main_window), 50003, MF_BYCOMMAND), "&Window\tF4");
  }
}

TEST(MenuBar, LanguageItemReloadsTheMenuAndMovesTheCheck) {
  dsp_env env;
  ASSERT_TRUE(env.init_and_start());
  int reloads = env.language_reloads;
  ko_dsp_wndproc(win.main_window, WM_COMMAND, 50301, 0);  // French
  EXPECT_EQ(env.language, 2);
  EXPECT_EQ(env.language_reloads, reloads + 1);
  EXPECT_EQ(text_of(get_menu(win.main_window), 0, MF_BYPOSITION), "&Jeu");
  EXPECT_EQ(get_menu_state(win.dsp_language_menu, 1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(get_menu_state(win.dsp_language_menu, 0, MF_BYPOSITION) & MF_CHECKED, 0u);
  ko_dsp_wndproc(win.main_window, WM_COMMAND, 50301, 0);  // already French: nothing
  EXPECT_EQ(env.language_reloads, reloads + 1);
}

TEST(MenuBar, WithoutMultiLanguageTheLanguagePopupGoes) {
  dsp_env env;
  env.app.multi_language = 0;
  ASSERT_EQ(env.init(), 1);
  menu_handle game = get_sub_menu(get_menu(win.main_window), 0);
  EXPECT_EQ(get_menu_item_count(game), 3u);
  EXPECT_EQ(text_of(game, 0, MF_BYPOSITION), "&Back to Game");
}

TEST(MenuBar, UnsupportedLanguageAndMissingResource) {
  {
    dsp_env env;
    env.language = 9;
    ASSERT_EQ(env.init(), 1);
    EXPECT_EQ(dsp_env::box_texts(), (std::vector<std::string>{"Unsupported language"}));
    EXPECT_EQ(env.language_reloads, 0);
  }
  {
    dsp_env env;
    env.language = 4;  // German: a language id without a resource
    ASSERT_EQ(env.init(), 1);
    EXPECT_EQ(dsp_env::box_texts(), (std::vector<std::string>{"Menu not found in the resource"}));
    EXPECT_EQ(env.language_reloads, 0);
  }
}

}  // namespace
