// The string table, and all resource tables together.
#include <cstring>

#include "resources/resources.h"

namespace {

struct string_resource {
  uint32_t id;
  const char* text;
};

constexpr string_resource strings[] = {
    {KO_RES_ARCHIVE_NAME, "TABLEPAK.DAT"},
};

}  // namespace

// A text that does not fit is cut, and the returned length is the cut one: id 101 with size 5
// gives "TABL" and 4. The whole name needs size 13.
int32_t ko_res_load_string(uint32_t id, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  for (const string_resource& s : strings) {
    if (s.id != id) continue;
    size_t n = std::strlen(s.text);
    if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
    std::memcpy(buffer, s.text, n);
    buffer[n] = '\0';
    return static_cast<int32_t>(n);
  }
  return 0;
}

// The tables are gathered on the first call and kept until the program ends, so callers may hold
// the reference.
const plat::resource_tables& ko_resources() {
  static const plat::resource_tables tables = [] {
    plat::resource_tables t{};
    t.menus = ko_res_menus(&t.menu_count);
    t.dialogs = ko_res_dialogs(&t.dialog_count);
    t.icons = ko_res_icons(&t.icon_count);
    return t;
  }();
  return tables;
}
