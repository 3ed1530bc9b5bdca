// The engine's PCX reader, and the background made from its picture.
#include "engine/background.h"
#include "engine/pcx.h"
#include "tests/fuzz/engine/engine_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine_fuzz::enter_scratch_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine_fuzz::run(data, size, "p.pcx", [] {
    load_background("p.pcx");
    resize_background(30, 50);
    free_background();
  });
  return 0;
}
