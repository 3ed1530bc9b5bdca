/*
 * Reads settings from the level file named in table.level_file, which must be set before these
 * readers run. Numbers and texts go through the ko_io getters with a section and key; the sound
 * and trigger readers are built on the simple ones.
 */
#include "game/internal/table_read.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/ko_ini.h"
#include "display/ko_dsp.h"
#include "game/table.h"

namespace {

constexpr int VALUE_SIZE = 80;  // 79 characters of a text or line value

}  // namespace

int32_t level_int(const char* section, const char* key) {
  int32_t v = 0;
  ko_io_get_int(section, key, &v, table.level_file);
  return v;
}

// value is input as well as output: what it holds on entry survives a number that is not finite.
void level_float(const char* section, const char* key, float* value) {
  // "nan" and "inf" scan as numbers; the table takes finite values only.
  float v = *value;
  ko_io_get_float(section, key, &v, table.level_file);
  if (std::isfinite(v)) *value = v;
}

void level_text(const char* section, const char* key, char* out, int size) {
  out[0] = '\0';
  ko_io_get_string(section, key, out, size, table.level_file);
}

void sound_path(const char* folder, const char* name, char* out, int size) {
  size_t n = std::strlen(folder);
  // A folder that already ends in a backslash gets no second one.
  const char* join = n > 0 && folder[n - 1] == '\\' ? "" : "\\";
  std::snprintf(out, static_cast<size_t>(size), "%s%s%s", folder, join, name);
}

KO_SOUND* level_sound(const char* section, const char* key) {
  // Two values of 79 characters, the joining backslash and the terminator fill the 160 bytes
  // exactly.
  char folder[VALUE_SIZE], name[VALUE_SIZE], path[2 * VALUE_SIZE];
  level_text("Level", "Snd", folder, sizeof folder);
  level_text(section, key, name, sizeof name);
  sound_path(folder, name, path, sizeof path);
  return game_hook().sound_create(path);
}

void level_box(const char* text, const char* caption) { ko_win_msgbox(text, caption, 0); }

// Keys count from 1: NoTriggers = 3 fills list[0..2] from Trigger_01 to Trigger_03. The return
// value is the clamped count.
int32_t level_triggers(const char* section, int16_t* list, int limit) {
  int32_t n = level_int(section, "NoTriggers");
  if (n > limit) n = limit;
  if (n < 0) n = 0;
  for (int k = 0; k < n; ++k) {
    char key[24];
    std::snprintf(key, sizeof key, "Trigger_%02d", k + 1);
    list[k] = static_cast<int16_t>(level_int(section, key));
  }
  return n;
}
