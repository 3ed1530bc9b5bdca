// Level files: the input continues the [Level] section of a level file whose
// first lines name a fixed table with one element of every kind; the table
// is loaded, played for a few ticks with balls launched, and unloaded. Every
// input starts from the engine's and the game's starting state.
#include <cstdint>
#include <string>

#include "engine/engine_state.h"
#include "game/ball.h"
#include "game/flipper.h"
#include "game/game_rules.h"
#include "game/game_state.h"
#include "game/table.h"
#include "tests/fuzz/core_fuzz_env.h"
#include "tests/support/game_hook_recorder.h"
#include "tools/assets/bytes.h"
#include "tools/assets/fixture_table.h"

namespace {

void write_fixed_table() {
  static bool written = false;
  if (written) return;
  written = true;
  assets::map_description map = empty_table_map();
  const int16_t kinds[] = {10, 20, 30, 40, 50, 70, 150, 151, 190, 200, 210, 220, 230};
  int i = 0;
  for (int16_t k : kinds) add_map_object(map, k, 40.0 + 20 * (i % 10), 0, 60.0 + 40 * (i / 10)), ++i;
  assets::def_text def;
  def.sprite_animation("Right_Flipper", {{"SPR", 1}, {"SPR", 1}});
  def.sprite_animation("Left_Flipper", {{"SPR", 1}, {"SPR", 1}});
  if (!write_engine_files("f", def, map)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_core core(false);
  engine_reset_state();
  game_reset_state();
  write_fixed_table();
  game_set_hooks(game_quiet_hooks());
  std::string text = "[Level]\r\nLevel_def=level\\f.def\r\nLevel_map=level\\f.map\r\n";
  text.append(reinterpret_cast<const char*>(data), size);
  if (!assets::write_file("level\\f.txt", text)) abort();
  table_load("level\\f.txt", 319, 199);
  if (table.table_loaded) {
    for (int b = 0; b < 3; ++b) ball_launch(2.0f + 2 * b);
    for (int t = 0; t < 200; ++t) {
      for (int i = 0; i < table.right_flipper_count; ++i) {
        flipper_press(&table.right_flippers[i]);
        flipper_animate(&table.right_flippers[i]);
      }
      for (int i = 0; i < table.left_flipper_count; ++i) flipper_animate(&table.left_flippers[i]);
      balls_update();
    }
  }
  table_unload();
  return 0;
}
