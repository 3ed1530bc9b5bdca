#include <cstdio>

#include "plat.h"

namespace plat {

// Until the window exists the box is written to standard error and answered
// with its default button.
int message_box(window_handle, const char* text, const char* caption, uint32_t flags) {
  std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
  uint32_t kind = flags & 0x0F;
  return kind == MB_YESNO ? IDYES : IDOK;
}

}  // namespace plat
