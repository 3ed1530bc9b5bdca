// Map files, read after a definition with two tiles and one sprite.
#include "engine/level.h"
#include "tests/fuzz/engine/engine_fuzz.h"
#include "tools/assets/def_text.h"

// Writes one fixed definition, t.def, during set-up, then hands each input to the level loader as
// t.map. The map is thus the part that varies from one input to the next.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine_fuzz::enter_scratch_directory();
  engine_fuzz::write_picture("a.pcx", 32, 32);
  assets::def_text d;
  d.setting('a', 8).setting('b', 6).setting('d', 32).setting('e', 32).setting('f', 256);
  d.floor("A", "a.pcx").sprite_bitmap("S", "a.pcx");
  // Tile 2 names a picture in the first of its six places alone, while tile 1 fills them all.
  d.tile(1, "A", "A", "A", "A", "A", "A").tile(2, "A", "NULL", "NULL", "NULL", "NULL", "NULL");
  d.sprite(0, "S", 4, 4, 0).sprite(1, "S", -100, 12, 0).animated_object(1, {{1, 1, 1, 1, 1}});
  assets::write_file("t.def", d.text);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine_fuzz::run(data, size, "t.map", [] { Load_Level("t.def", "t.map", 1); });
  return 0;
}
