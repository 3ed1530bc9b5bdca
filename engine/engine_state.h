// The engine's state as a whole: every record of the library back to its
// starting values.
#pragma once

// The program-start state of the settings, the level tables and counts, the
// view, the transparency tables, the editor font, the background, the
// renderer's buffers, the sprite font, the modules' private records and the
// hooks (back to the defaults, so recorders are installed after it). It
// forgets and does not free: whoever owns a block frees it first through
// free_level, free_transparency_tables, free_background, deinit_3d_engine
// or free_editor_font.
void engine_reset_state();
