/*
 * Holds the one view record, preset for 320 by 200 pixels.
 */
#include "engine/view.h"

view_state view;
