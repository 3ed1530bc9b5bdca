// Definition files: every line kind, with two small pictures to name.
#include "engine/level.h"
#include "tests/fuzz/engine/engine_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine_fuzz::enter_scratch_directory();
  engine_fuzz::write_picture("a.pcx", 32, 32);
  engine_fuzz::write_picture("B00.PCX", 8, 8);
  engine_fuzz::write_picture("B01.PCX", 8, 8);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine_fuzz::run(data, size, "t.def", [] { Load_Level("t.def", "none.map", 1); });
  return 0;
}
