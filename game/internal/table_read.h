// Reading the loaded level file: the getters on the remembered file name,
// sound paths joined with the table's sound folder, and the loader's boxes.
#pragma once

#include <cstdint>

#include "game/game_hooks.h"

int32_t level_int(const char* section, const char* key);
// A missing key leaves the value as it was.
void level_float(const char* section, const char* key, float* value);
// At most size - 1 characters; empty when missing.
void level_text(const char* section, const char* key, char* out, int size);
// The sound named by the key, created from the sound folder (null when the
// sound module cannot make it).
KO_SOUND* level_sound(const char* section, const char* key);
// The sound module's path for a file of the table's sound folder.
void sound_path(const char* folder, const char* name, char* out, int size);
void level_box(const char* text, const char* caption);
// Reads NoTriggers (at most limit) and the "Trigger_%02d" keys into list.
int32_t level_triggers(const char* section, int16_t* list, int limit);

// The element builders, one per kind of element.
void table_build_elements();
