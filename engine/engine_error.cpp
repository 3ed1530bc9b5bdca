/*
 * Shows formatted errors through the installed message box hook, asks the program to close, and
 * wraps the tracking allocator and a few platform calls. Both error functions share show_error,
 * which returns after the close request; engine_fatal then ends the process itself.
 */
#include "engine/engine_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/core_hooks.h"
#include "core/ko_mem.h"
#include "engine/engine_hooks.h"
#include "platform/plat.h"

namespace {

constexpr int ERROR_TEXT_SIZE = 500;
constexpr char ERROR_PREFIX[] = "Error: ";

void show_error(const char* format, va_list args) {
  char text[ERROR_TEXT_SIZE];
  std::memcpy(text, ERROR_PREFIX, sizeof ERROR_PREFIX);
  // Leaves out the terminator, so the message overwrites it and follows the prefix directly.
  const size_t prefix = sizeof ERROR_PREFIX - 1;
  std::vsnprintf(text + prefix, sizeof text - prefix, format, args);
  core_hook().msgbox(text, nullptr, 0);
  engine_request_close();
}

}  // namespace

void engine_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  show_error(format, args);
  va_end(args);
}

void engine_fatal(int exit_code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  show_error(format, args);
  va_end(args);
  plat::exit_process(exit_code);
}

void engine_request_close() { engine_hook().post_close(); }

void* alloc_tagged(int32_t size, const char* tag) {
  // A size of zero or less takes the same path as a failed allocation, which also keeps the memset
  // size from going negative.
  void* block = size > 0 ? ko_mem_malloc(size) : nullptr;
  if (!block) {
    engine_error("Can't allocate more memory");
    return nullptr;
  }
  ko_mem_set_name(block, tag);
  // The renderer and the tables read these blocks before every byte is set.
  std::memset(block, 0, static_cast<size_t>(size));
  return block;
}

void free_checked(void* block) {
  if (!block) {
    engine_error("Trying to free a NULL pointer");
    return;
  }
  ko_mem_free(block);
}

void engine_console(const char* text) { plat::debug_output(text); }

void engine_pause(uint32_t ms) { plat::sleep_ms(ms); }
