// The resource archive reader: the input is the archive file. When its table
// of contents loads, a few members are opened and read every way.
#include <cstdint>

#include "tests/fuzz/core_fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_enter_scratch_dir();
  fuzz_write("TABLEPAK.DAT", data, size);
  fuzz_core core(true);
  if (core.io_result != 1) return 0;
  for (const char* name : {"A", "B", "DATA\\TEXTS.TXT"}) {
    KO_FILE* file = ko_io_fopen(name, "rb");
    if (!file) continue;
    char line[255];
    while (ko_io_fgets(line, sizeof line, file)) {
    }
    ko_io_fseek(file, -4, SEEK_END);
    uint8_t bytes[64];
    ko_io_fread(bytes, 1, sizeof bytes, file);
    ko_io_feof(file);
    ko_io_rewind(file);
    ko_io_fgetc(file);
    ko_io_fclose(file);
  }
  return 0;
}
