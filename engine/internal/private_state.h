// The resets of the modules' private records, each defined beside its
// record; engine_reset_state calls them all.
#pragma once

void loader_reset_state();        // level.cpp: the working state of a load
void map_reset_state();           // map.cpp: the map file being read
void render_reset_state();        // render.cpp: the camera of the frame
void raster_reset_state();        // raster.cpp: the drawers' scratch
void engine_hooks_reset_state();  // engine_hooks.cpp: the installed hooks
