// data\transp.tab.
#include "engine/transp.h"
#include "tests/fuzz/engine/engine_fuzz.h"

// Gives each input to the table loader as transp.tab in a scratch directory, and follows every
// load with a free.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine_fuzz::enter_scratch_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine_fuzz::run(data, size, "transp.tab", [] {
    load_transparency_tables("transp.tab");
    free_transparency_tables();
  });
  return 0;
}
