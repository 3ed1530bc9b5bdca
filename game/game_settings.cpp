/*
 * Reads the [Setup] values into setup and writes them back, replacing a missing or out-of-range
 * ball count or background value with its default. Load and save also frame the editor font's
 * life: load brings it in, save frees it and unloads the table.
 */
#include "game/game_settings.h"

#include "core/ko_ini.h"
#include "core/ko_io.h"
#include "engine/editor_font.h"
#include "game/game_rules.h"
#include "game/table.h"

setup_state setup;

namespace {

constexpr const char* SECTION = "Setup";
constexpr int32_t MAX_BALLS = 5;

}  // namespace

void game_settings_load() {
  load_editor_font("data\\font.dat");
  const char* ini = ko_io_get_ini_path();
  setup.table_camera = 1.0f;
  if (!ini || ko_io_get_float(SECTION, "Camera", &setup.table_camera, ini) == 0) setup.table_camera = 1.0f;
  int32_t value = 0;
  // An out-of-range count is not clamped to the nearer end: 0 and 9 both become 5.
  if (!ini || ko_io_get_int(SECTION, "Balls", &value, ini) == 0 || value < 1 || value > MAX_BALLS)
    value = MAX_BALLS;
  setup.table_balls = value;
  if (!ini || ko_io_get_int(SECTION, "Background", &value, ini) == 0 || (value != 0 && value != 1))
    value = 1;
  setup.table_background = value;
}

void game_settings_save() {
  const char* ini = ko_io_get_ini_path();
  if (ini) {
    ko_io_put_float(SECTION, "Camera", setup.table_camera, ini);
    ko_io_put_int(SECTION, "Balls", setup.table_balls, ini);
    ko_io_put_int(SECTION, "Background", setup.table_background, ini);
  }
  // Runs even without a settings path, since the release does not depend on saving.
  free_editor_font();
  table_unload();
}
