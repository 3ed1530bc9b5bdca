// The program's resource tables (menus, dialogs, icons), handed over once.

#include <cstring>

#include "platform/internal/common.h"

namespace plat {

namespace {
// Keeps the program's resource tables and finds menus, dialogs and icons in them by exact name,
// case included. Only the table record is copied, so the arrays and strings behind it must outlive
// their use: the finders return pointers into those arrays. They scan from the front, so the first
// match wins, and a missing table finds nothing. Apart from this, utf8_from_1252 converts text for
// display code points beyond ASCII.
struct resource_state {
  resource_tables tables{};
};
resource_state resources;

bool same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
}  // namespace

void set_resources(const resource_tables& t) { resources.tables = t; }

namespace detail {
void reset_resources() { resources = {}; }
}  // namespace detail

namespace detail {

const menu_template* find_menu_template(const char* name, uint16_t language) {
  const resource_tables& tables = resources.tables;
  for (uint32_t i = 0; tables.menus && i < tables.menu_count; ++i) {
    if (same(tables.menus[i].name, name) && tables.menus[i].language == language) return &tables.menus[i];
  }
  return nullptr;
}

// Serves callers without a language: create_window takes the one found here and hands it to
// load_menu.
const menu_template* first_menu_template(const char* name) {
  const resource_tables& tables = resources.tables;
  for (uint32_t i = 0; tables.menus && i < tables.menu_count; ++i) {
    if (same(tables.menus[i].name, name)) return &tables.menus[i];
  }
  return nullptr;
}

const dialog_template* find_dialog_template(const char* name) {
  const resource_tables& tables = resources.tables;
  for (uint32_t i = 0; tables.dialogs && i < tables.dialog_count; ++i) {
    if (same(tables.dialogs[i].name, name)) return &tables.dialogs[i];
  }
  return nullptr;
}

const icon_template* find_icon(const char* name) {
  const resource_tables& tables = resources.tables;
  for (uint32_t i = 0; tables.icons && i < tables.icon_count; ++i) {
    if (same(tables.icons[i].name, name)) return &tables.icons[i];
  }
  return nullptr;
}

std::string utf8_from_1252(const char* text) {
  // 0x80..0x9F of Windows-1252; 0 where the code page leaves a hole.
  static const uint16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x2026, 0x2020, 0x2021, 0x02C6,
                                    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0,
                                    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    uint32_t c = *p;
    // Bytes from 0xA0 up equal their code points and need no table; a hole becomes U+FFFD.
    if (c >= 0x80 && c < 0xA0) c = high[c - 0x80] ? high[c - 0x80] : 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // 0xE9 gives C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes are enough, as no value exceeds 0xFFFD. 0x80 maps to 0x20AC and gives E2 82
      // AC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace detail

}  // namespace plat
