/*
 * Holds the settings, preset to defaults, and the level's tables, initially null.
 */
#include "engine/world.h"

settings_state settings;
level_state level;
