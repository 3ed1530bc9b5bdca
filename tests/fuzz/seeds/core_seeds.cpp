// Section/key files and resource archives.
#include <vector>

#include "tests/fuzz/seeds/seeds.h"
#include "tools/assets/archive_writer.h"

namespace {

// The key file target reads the lengths of the section and key names from
// the first two bytes, then the names, then the file.
std::string ini_input(const std::string& section, const std::string& key, const std::string& file) {
  return std::string{static_cast<char>(section.size()), static_cast<char>(key.size())} + section + key + file;
}

void ini_seeds() {
  const std::string level = "[Level]\r\nName=table\r\nRadius=3.5\r\n\r\n[Ball]\r\nRadius=2\r\nCount=-7\r\n";
  struct ini_case {
    const char* name;
    const char* section;
    const char* key;
    std::string file;
  };
  const ini_case cases[] = {
      {"first-section", "Level", "Radius", level},
      {"later-section", "Ball", "Count", level},
      {"section-missing", "Lights", "NoLights", level},
      {"key-missing", "Level", "Music", level},
      {"section-by-prefix", "Lev", "", level},
      {"key-after-blank-line", "Level", "Delay", "[Level]\r\nA=1\r\n\r\nDelay=7\r\n[B]\r\n"},
      {"value-longer-than-buffers", "S", "K", "[S]\r\nK=" + std::string(290, 'v') + "\r\n"},
      {"line-without-end", "S", "K", "[S]\r\n" + std::string(600, 'K')},
      {"numbers-out-of-range", "N", "I", "[N]\nI=99999999999999999999\nF=1e9999\n"},
      {"not-a-number", "N", "F", "[N]\nF=nan\nI=-\n"},
      {"lone-carriage-returns", "S", "K", "[S]\rK=v\r\r[T]\rK=w"},
      {"last-line-without-end", "S", "K", "[S]\r\nA=1\r\nK=v"},
      {"header-unclosed", "Level", "Radius", "[Level\r\nRadius=1\r\n"},
      {"nul-in-value", "S", "K", std::string("[S]\r\nK=a\0b\r\n", 12)},
      {"empty-file", "S", "K", ""},
  };
  for (const ini_case& c : cases) seed("fuzz_core_ini", c.name, ini_input(c.section, c.key, c.file));
  seed("fuzz_core_ini", "names-longer-than-input", std::string("\x0F\x0F") + "abc");
}

// The members the archive target opens, with a few keys and an alias.
std::vector<assets::archive_member> members() {
  return {
      {"A", "", "first member\r\nsecond line\r\n", 0},
      {"B", "DATA\\B.BIN", std::string("\x00\x01\xFF\xC0 binary", 10), 0x5A},
      {"DATA\\TEXTS.TXT", "", "[Texts]\r\nHello=world\r\n" + std::string(300, 'x') + "\n", 0x21},
  };
}

// Where the member fields of entry i lie: after its name and alias.
size_t fields_of(const assets::archive_layout& layout, size_t i) {
  const assets::archive_member m = members()[i];
  return layout.entry_offsets[i] + m.name.size() + 1 + m.alias.size() + 1;
}

void archive_seeds() {
  assets::archive_layout layout;
  // A table key of 0 leaves the table readable, so its fields can be patched.
  const std::string good = assets::archive_bytes(members(), 0, &layout);
  const size_t trailer = good.size() - 13;
  seed("fuzz_core_archive", "three-members", assets::archive_bytes(members(), 0x77));
  seed("fuzz_core_archive", "no-members", assets::archive_bytes({}, 3));

  struct damage {
    const char* name;
    size_t at;
    uint32_t value;
  };
  const damage patches[] = {
      {"bad-magic", trailer, 0xFACEBABE},
      {"table-offset-past-end", trailer + 4, uint32_t(good.size())},
      {"table-offset-in-trailer", trailer + 4, uint32_t(trailer + 2)},
      {"count-one-too-many", trailer + 8, 4},
      {"count-huge", trailer + 8, 0xFFFFFFFF},
      {"member-offset-past-end", fields_of(layout, 1), uint32_t(good.size())},
      {"member-size-past-end", fields_of(layout, 2) + 4, 0x7FFFFFF0},
      {"member-offset-wraps", fields_of(layout, 0), 0xFFFFFFF0},
  };
  for (const damage& d : patches) {
    std::string bytes = good;
    patch_u32(bytes, d.at, d.value);
    seed("fuzz_core_archive", d.name, bytes);
  }
  // The last entry's name runs on to the trailer.
  std::string unended = good;
  unended.replace(layout.entry_offsets[2], trailer - layout.entry_offsets[2],
                  trailer - layout.entry_offsets[2], 'N');
  seed("fuzz_core_archive", "name-without-end", unended);
  seed("fuzz_core_archive", "trailer-cut", cut(good, 5));
  seed("fuzz_core_archive", "trailer-only", good.substr(trailer));
  seed("fuzz_core_archive", "empty", "");
}

}  // namespace

void core_seeds() {
  ini_seeds();
  archive_seeds();
}
