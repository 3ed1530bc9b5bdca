// Section/key files: the first byte gives the length of the section name and
// the second that of the key, both taken from the input's start; the rest is
// the file. Every getter reads it, then a putter rewrites it.
#include <cstdint>
#include <string>

#include "core/ko_ini.h"
#include "tests/fuzz/core_fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t section_length = data[0] % 16, key_length = data[1] % 16;
  if (size < 2 + section_length + key_length) return 0;
  std::string section(reinterpret_cast<const char*>(data + 2), section_length);
  std::string key(reinterpret_cast<const char*>(data + 2 + section_length), key_length);
  size_t head = 2 + section_length + key_length;
  fuzz_core core(false);
  fuzz_write("t.ini", data + head, size - head);

  char buffer[300];
  for (int buffer_size : {1, 2, 16, 300}) {
    ko_io_get_string(section.c_str(), key.c_str(), buffer, buffer_size, "t.ini");
  }
  int32_t number = 0;
  float real = 0;
  ko_io_get_int(section.c_str(), key.c_str(), &number, "t.ini");
  ko_io_get_float(section.c_str(), key.c_str(), &real, "t.ini");
  ko_io_put_string(section.c_str(), key.c_str(), "value", "t.ini");
  ko_io_get_string(section.c_str(), key.c_str(), buffer, sizeof buffer, "t.ini");
  return 0;
}
